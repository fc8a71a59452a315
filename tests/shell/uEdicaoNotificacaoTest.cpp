/*
 * Checks who may reopen a failed order or customer from the notifications, and with what words
 * everyone else is turned away. Each test walks a table: it sets the logged-in user in the shared
 * configuration, builds a record owned by some representative and agent, and compares the refusal,
 * or its absence, with the expected text. The names in those texts come from the company database
 * that the base fixture opens, so a code without a row there exercises the wording without a name.
 */
#include "shell/uEdicaoNotificacao.h"

#include "data/uCliente.h"
#include "data/uPedido.h"
#include "data/uPedidoRefs.h"
#include "platform/db/Connection.h"
#include "tests/shell/TelasFilaTest.h"

namespace {

class EdicaoNotificacaoTest : public TelasFilaTest {
protected:
    // The base SetUp must run first, because Empresa() needs the open company database. Agents 21
    // and 22 both belong to representative 7, so the tables can tell the user's own record from a
    // colleague's.
    void SetUp() override {
        TelasFilaTest::SetUp();
        Empresa().ExecSQL(
            "INSERT INTO preposto (codigo, nome, representante) VALUES (21, 'PREPOSTO VINTE E UM', "
            "7), (22, 'PREPOSTO VINTE E DOIS', 7)");
    }
    // Logs in as the representative 7, or as the agent of that code.
    void Logar(const QString& tipo, int preposto = 0) {
        // A reference, so the changes reach the configuration that the functions under test read.
        // A call without an agent writes 0 and thereby clears the agent of the previous case.
        TConfig& config = FSincronia->FConfig;
        config.FTipoRepres = tipo;
        config.FPreposto.FCodigo = preposto;
    }
    // Turns an empty optional into "permitido", so that permission and refusal fit in the same
    // column of expected texts.
    QString Recusa(const std::optional<TRecusaEdicao>& recusa) {
        return recusa ? recusa->Mensagem : QString("permitido");
    }
};

} // namespace

TEST_F(EdicaoNotificacaoTest, AFailedOrderIsEditedOnlyByWhoeverMayTakeIt) {
    const QString porRepresentante =
        "Não foi possível alterar o pedido. Este pedido foi cadastrado pelo representante REPRESENTANTE OITO";
    // With agent 21 logged in and an order of representative 8 and agent 0, the text names the
    // representative: that check wins over the one on the agent. An order already synchronised is
    // refused even to its own representative.
    const struct {
        QString tipo;
        int logado;
        QString situacao;
        int representante, preposto;
        QString feira;
        QString esperado;
    } casos[] = {
        {"R", 0, "A", 7, 0, "", "permitido"},
        {"R", 0, "R", 7, 0, "", "Não é possível alterar o pedido. Este pedido já foi sincronizado"},
        {"R", 0, "A", 8, 0, "", porRepresentante},
        {"R", 0, "A", 8, 0, "7", "permitido"}, // the fair representative takes any order
        {"P", 21, "A", 7, 21, "", "permitido"},
        {"P", 21, "A", 7, 22, "",
         "Não foi possível alterar o pedido. Este pedido foi cadastrado pelo preposto PREPOSTO VINTE E DOIS"},
        {"P", 21, "A", 8, 0, "", porRepresentante},
        // A representative the company database does not know is not named as an empty name.
        {"R", 0, "A", 99, 0, "", "Não foi possível alterar o pedido. Este pedido pertence a outro representante."},
    };
    for (const auto& caso : casos) {
        Logar(caso.tipo, caso.logado);
        // Written for each case, also when empty, so the fair representative 7 of one row does not
        // carry over and permit the rows after it.
        FGlobal->setConfiguracao("PEDVENDA", "REPRESENTANTE_FEIRA", caso.feira);
        TPedido pedido(FSincronia.get());
        pedido.FSituacao = caso.situacao;
        pedido.FRepresentante->setCodigo(caso.representante);
        pedido.FPreposto->setCodigo(caso.preposto);
        EXPECT_EQ(Recusa(RecusaEdicaoPedido(pedido, *FSincronia)), caso.esperado)
            << caso.tipo.toStdString() << caso.representante << "/" << caso.preposto;
    }
}

TEST_F(EdicaoNotificacaoTest, AFailedCustomerIsEditedOnlyByItsOwnRepresentativeOrAgent) {
    // Agent 22 has a row in preposto and is named in the refusal; agent 40 is not among those
    // inserted and gets the general wording. The dialog type differs too: mtError for the first,
    // mtWarning for the second.
    const struct {
        QString tipo;
        int logado;
        QString situacao;
        int representante, preposto;
        QString esperado;
        TMsgDlgType kind;
    } casos[] = {
        {"R", 0, "A", 7, 0, "permitido", TMsgDlgType::mtError},
        {"R", 0, "R", 7, 0, "Não é possível alterar o cliente. Este cliente já foi sincronizado",
         TMsgDlgType::mtError},
        {"R", 0, "A", 8, 0,
         "Não foi possível alterar o cliente. Este cliente foi cadastrado pelo representante REPRESENTANTE "
         "OITO",
         TMsgDlgType::mtWarning},
        {"R", 0, "A", 99, 0,
         "Não foi possível alterar o cliente. Este cliente pertence a outro representante.",
         TMsgDlgType::mtWarning},
        {"P", 21, "A", 7, 21, "permitido", TMsgDlgType::mtError},
        {"P", 21, "A", 7, 22,
         "Não foi possível alterar o cliente. Este cliente foi cadastrado pelo preposto PREPOSTO VINTE E "
         "DOIS",
         TMsgDlgType::mtError},
        {"P", 21, "A", 7, 40,
         "Não foi possível alterar o cliente. Este cliente foi cadastrado por outro preposto.",
         TMsgDlgType::mtWarning},
    };
    for (const auto& caso : casos) {
        Logar(caso.tipo, caso.logado);
        TCliente cliente(FSincronia.get());
        cliente.FSituacao = caso.situacao;
        cliente.FRepresentante = caso.representante;
        cliente.setPreposto(caso.preposto);
        const std::optional<TRecusaEdicao> recusa = RecusaEdicaoCliente(cliente, *FSincronia);
        EXPECT_EQ(Recusa(recusa), caso.esperado) << caso.tipo.toStdString() << caso.representante;
        // Only a refusal carries a type, so the kind given in the "permitido" rows is a filler
        // that is not compared.
        if (recusa) {
            EXPECT_EQ(recusa->Tipo, caso.kind) << caso.esperado.toStdString();
        }
    }
}
