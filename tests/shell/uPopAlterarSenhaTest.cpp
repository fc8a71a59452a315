/*
 * Tests the password change pop-up of the main window, from the checks on its fields to the stored
 * offline password. SetUp points the gateway to a simulated server, stores a representative and
 * opens the pop-up through its menu action. Each test then fills the fields, confirms, and
 * compares the messages, the requests the server received and the password kept in the database.
 */
#include "shell/uPopAlterarSenha.h"
#include "data/uVerificadorSenha.h"
#include "library/uFuncoes.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "platform/ui/Action.h"
#include "platform/ui/Edit.h"
#include "server/uDmServices.h"
#include "tests/shell/PrincipalFixture.h"
#include "tests/support/Shots.h"
#include "tools/simulated_servers/SimulatedServer.h"

namespace {

// Serves both as the user signed in and as the key of the representative row, so the pop-up and
// SenhaGuardada work on the same record.
constexpr const char* Agencia = "47657481000176";

// The password change over real HTTP against the simulated central service.
class AlterarSenhaTest : public PrincipalFixture {
protected:
    // The gateway address, the user, the row and the login answer are all in place before the
    // action runs, and the pop-up is fetched only after it.
    void SetUp() override {
        PrincipalFixture::SetUp();
        FDM->FConfig.FZundorGateway = FCentral.URL("services/index.php/");
        FGlobal->setUsuario(Agencia);
        // The stored value is a verifier made from the MD5 of the password, not from the password
        // itself, so checks against it must hash first.
        FGlobal->sqlGerenciador().Connection().ExecSQL(
            "insert into representante (codigo, nome, cnpj, senha) values (15, 'Agência', :cnpj, :senha)",
            {{"cnpj", Agencia}, {"senha", GerarVerificadorSenha(MD5("velha"))}});
        FCentral.Answer("login/validateuser", R"({"TOKEN":"tk-15","COD_RE":15})");
        FPrincipal->SetClientSize(1281, 721);
        FPrincipal->show();
        FPrincipal->Acao("acSistemaAlterarSenha")->Execute(nullptr);
        FPop = FPrincipal->popAlterarSenha();
    }
    void Preencher(const QString& atual, const QString& nova, const QString& confirmacao) {
        FPop->edtSenhaAtual()->SetText(atual);
        FPop->edtNovaSenha()->SetText(nova);
        FPop->edtConfirmarSenha()->SetText(confirmacao);
    }
    QString SenhaGuardada() {
        return FGlobal->sqlGerenciador()
            .Connection()
            .ExecSQLScalar("select senha from representante where cnpj = :cnpj", {{"cnpj", Agencia}})
            .toString();
    }

    TdmServices FServicos;
    TSimulatedServer FCentral{TSimulatedServer::TService::CentralService};
    // Belongs to the main window's side and is not deleted here; it is null until SetUp has run
    // the action.
    TPopAlterarSenha* FPop = nullptr;
};

} // namespace

TEST_F(AlterarSenhaTest, TheFieldsAreCheckedInOrderBeforeAnythingIsSent) {
    ASSERT_NE(FPop, nullptr);
    EXPECT_TRUE(FPop->isOpen());
    EXPECT_TRUE(FPop->edtNovaSenha()->Password());
    EXPECT_EQ(CutTexts(*FPop).join(" | ").toStdString(), "");
    for (qreal ratio : {1.0, 2.0}) {
        FPrincipal->SetDisplayScale(ratio);
        EXPECT_TRUE(KeepShot(RenderAt(*FPrincipal, ratio), QString("alterar-senha@%1.png").arg(ratio)));
    }
    FPrincipal->SetDisplayScale(1);
    // Each case passes the checks before the one it targets. In the second, the new password and
    // its confirmation are equal but empty, so emptiness has to be tested before equality.
    const struct {
        QString Atual, Nova, Confirmacao, Aviso;
    } casos[] = {{"", "nova", "nova", "Informe a senha atual."},
                 {"velha", "", "", "Informe a nova senha."},
                 {"velha", "nova", "outra", "A nova senha e a confirmação de senha estão diferentes."}};
    for (const auto& c : casos) {
        Preencher(c.Atual, c.Nova, c.Confirmacao);
        FPop->ButtonOKAlterarSenhaClick();
        EXPECT_EQ(Mensagens(), QStringList{c.Aviso});
    }
    // Not even the login request may go out while a field is wrong.
    EXPECT_TRUE(FCentral.Requests().isEmpty());
    EXPECT_TRUE(FPop->isOpen());
}

TEST_F(AlterarSenhaTest, AnAcceptedChangeReachesTheServerIntactAndUpdatesTheOfflineVerifier) {
    // Characters with a meaning in a query string: left unescaped, & would start another
    // parameter, # would cut off the rest and + would be read as a space.
    const QString nova = "a&b+c#d e";
    FCentral.Answer("gerencia/alterarsenharepres",
                    R"({"success":true,"message":"Senha alterada com sucesso."})");
    // The current password typed is not the stored "velha", and the change still succeeds: the
    // server's answer decides, not the local verifier.
    Preencher("v&lh+a #1", nova, nova);
    FPop->ButtonOKAlterarSenhaClick();
    EXPECT_EQ(Mensagens(), QStringList{"Senha alterada com sucesso."});
    const QList<TReceivedRequest> pedidos = FCentral.Requests("gerencia/alterarsenharepres");
    ASSERT_EQ(pedidos.size(), 1);
    // The token comes from the login answer prepared in SetUp, so a login has to precede the
    // change.
    EXPECT_EQ(pedidos[0].QueryValue("pid"), "tk-15");
    EXPECT_EQ(pedidos[0].QueryValue("cnpj"), Agencia);
    EXPECT_EQ(pedidos[0].QueryValue("senha"), "v&lh+a #1");
    EXPECT_EQ(pedidos[0].QueryValue("novasenha"), nova);
    EXPECT_EQ(FCentral.Requests("login/validateuser").value(0).QueryValue("senha"), MD5("v&lh+a #1"));
    EXPECT_TRUE(ConferirSenha(SenhaGuardada(), MD5(nova)));
    EXPECT_FALSE(SenhaSemVerificador(SenhaGuardada()));
    EXPECT_FALSE(FPop->isOpen());
}

// Four failed attempts in a row reuse the fields filled once, since a failure leaves the pop-up
// open with its contents.
TEST_F(AlterarSenhaTest, ARefusalOrABrokenAnswerLeavesThePasswordAndThePopUpAsTheyWere) {
    const QString antes = SenhaGuardada();
    FCentral.Answer("gerencia/alterarsenharepres", R"({"success":false,"message":"Senha atual incorreta."})");
    Preencher("velha", "nova", "nova");
    FPop->ButtonOKAlterarSenhaClick();
    EXPECT_EQ(Mensagens(), QStringList{"Senha atual incorreta."});
    // Never silent: the user learns that nothing was changed.
    for (const QByteArray& resposta : {QByteArray("<html>erro</html>"), QByteArray(R"({"message":"?"})")}) {
        FCentral.Answer("gerencia/alterarsenharepres", resposta);
        FPop->ButtonOKAlterarSenhaClick();
        EXPECT_EQ(Mensagens(), QStringList{"O servidor não confirmou a alteração da senha. A senha não foi alterada."});
    }
    // Now the request itself fails, which gives a message about the connection rather than about
    // the server's answer.
    FCentral.Refuse("gerencia/alterarsenharepres");
    FPop->ButtonOKAlterarSenhaClick();
    EXPECT_EQ(Mensagens(), QStringList{"Não foi possível alterar a senha. Verifique sua conexão com a internet."});
    EXPECT_EQ(SenhaGuardada(), antes);
    EXPECT_TRUE(FPop->isOpen());
    // Opening it again starts from empty fields.
    FPop->ButtonCancelAlterarSenhaClick();
    EXPECT_FALSE(FPop->isOpen());
    FPrincipal->Acao("acSistemaAlterarSenha")->Execute(nullptr);
    EXPECT_TRUE(FPop->edtSenhaAtual()->Text().isEmpty());
}
