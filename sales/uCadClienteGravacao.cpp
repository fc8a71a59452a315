// The customer window's conclusion: the company's rules, in their order, then the save.

#include "data/uCliente.h"
#include "data/uDMSincronia.h"
#include "data/udmGlobal.h"
#include "library/uFuncoes.h"
#include "library/uFuncoesTela.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Edit.h"
#include "platform/ui/TabControl.h"
#include "sales/uCadCliente.h"
#include "shell/uCampoEscolha.h"

#include <QApplication>

namespace {

// A minimum length of the configuration: none when empty, else a whole number.
int Minimo(const QString& chave) {
    // Read with an empty default, so that a missing setting means no minimum instead of an error.
    const QString lido = dmGlobal->getConfiguracao("CADASTRO_CLIENTE", chave, QString());
    if (lido.isEmpty())
        return 0;
    bool inteiro = false;
    // Blanks around the number are accepted, so " 5 " gives 5, while "5a" or a value of blanks
    // only is rejected below. A negative number passes, but the rules apply a minimum only from 1
    // up.
    const int valor = dmGlobal->getConfiguracao("CADASTRO_CLIENTE", chave, "0").trimmed().toInt(&inteiro);
    if (!inteiro)
        throw Exception("A configuração " + chave + " deve ser um número inteiro.");
    return valor;
}

bool Ligado(const QString& chave, const QString& padrao) {
    return StringToBoolean(dmGlobal->getConfiguracao("CADASTRO_CLIENTE", chave, padrao));
}

// Indexed by slot and placed inside the messages, as in "no endereço de cobrança do cliente",
// which is why two entries carry their preposition.
const char* const NomesEndereco[] = {"principal", "comercial", "de cobrança", "de entrega"};

} // namespace

// The tab is activated before focusing because a field on a hidden page cannot take the focus. The
// field is also kept in FFocoValidacao, which is null when the rule has no single field, as with
// contacts.
void TfrmCadCliente::Falhar(TTabItem* aba, QWidget* foco, const QString& mensagem) {
    FtabCliente->SetActiveTab(aba);
    FFocoValidacao = foco;
    if (foco)
        foco->setFocus(Qt::OtherFocusReason);
    MessageBoxSys(mensagem, TMsgDlgType::mtWarning, mbOK);
}

// Stops at the first broken rule, so the user sees one message at a time, in the order of the
// checks. False means Falhar has already told the user, and the caller should just return.
bool TfrmCadCliente::ValidarCliente() {
    FFocoValidacao = nullptr;
    const bool inscricao = Ligado("VALIDAR_INSCRICAO", QString());
    const bool fone = Ligado("VALIDAR_FONE", "N");
    const bool celular = Ligado("VALIDAR_CELULAR", "N");
    const bool regiao = Ligado("VALIDAR_REGIAO", "N");
    const bool email = Ligado("VALIDAR_EMAIL", "N");
    const bool contatoObrigatorio = Ligado("CONTATO_OBRIGATORIO", "N");
    const bool redeSocial = Ligado("VALIDAR_REDE_SOCIAL", "N");
    // Both minimums are read before any rule runs, so a malformed setting throws at once, even for
    // a customer whose data is complete.
    const int minimoRua = Minimo("TAM_CAMPO_ENDERECO");
    const int minimoBairro = Minimo("TAM_CAMPO_BAIRRO");
    const TCliente& c = *FCliente;

    // A name of blanks only is no name.
    if (c.FNome.trimmed().isEmpty()) {
        Falhar(FtabDadosGerais, FedtNome, "É necessário informar o nome do cliente.");
        return false;
    }
    if (inscricao && c.FIE.isEmpty()) {
        Falhar(FtabDadosGerais, FedtIE, "É necessário informar IE/RG do cliente.");
        return false;
    }
    if (fone && c.FFone.isEmpty()) {
        Falhar(FtabDadosGerais, FedtFone, "É necessário informar o telefone do cliente.");
        return false;
    }
    if (celular && c.FCelular.isEmpty()) {
        Falhar(FtabDadosGerais, FedtCelular, "É necessário informar o celular do cliente.");
        return false;
    }
    if (regiao && c.Regiao().isEmpty()) {
        Falhar(FtabDadosGerais, FedtRegiao, "É necessário informar a região do cliente.");
        return false;
    }
    if (c.FTipo.isEmpty()) {
        Falhar(FtabDadosGerais, FcbTipoCliente, "É necessário informar o tipo do cliente.");
        return false;
    }
    if (email && c.FEmail.isEmpty()) {
        Falhar(FtabDadosGerais, FedtEmail, "É necessário informar o e-mail do cliente.");
        return false;
    }
    // The addresses are checked in slot order, each one completely before the next, so the
    // principal's problems are reported first.
    for (int slot = 0; slot < 4 && slot < c.FEnderecos->Count(); ++slot) {
        const TEndereco& e = *c.FEnderecos->getItem(slot);
        // An unedited address repeats the principal, already checked in the first round; checking
        // it again could only report the same problem under another name.
        if (slot > 0 && !e.FAlterado)
            continue;
        const TBlocoEndereco& b = FBlocos[size_t(slot)];
        const QString qual = QString::fromUtf8(NomesEndereco[slot]);
        // Returns false so that a check can report and leave in one statement. It captures by
        // reference, which holds because it is only called within this round of the loop.
        const auto falta = [&](TEdit* edit, const QString& oque) {
            Falhar(FtabEnderecos, edit,
                   "É necessário informar " + oque + " no endereço " + qual + " do cliente.");
            return false;
        };
        if (e.FCEP.isEmpty())
            return falta(b.Cep, "o CEP");
        if (e.FRua.trimmed().isEmpty())
            return falta(b.Rua, "a rua");
        // Counts the characters as typed, blanks included: with a minimum of 5, "Rua" has 3 and is
        // refused. A minimum of 0 turns the rule off.
        if (minimoRua >= 1 && e.FRua.size() < minimoRua) {
            Falhar(FtabEnderecos, b.Rua,
                   "É necessário informar uma rua com no mínimo " + QString::number(minimoRua) + " caracteres.");
            return false;
        }
        if (e.FNumero.isEmpty())
            return falta(b.Numero, "o número");
        if (e.FBairro.isEmpty())
            return falta(b.Bairro, "o bairro");
        if (minimoBairro >= 1 && e.FBairro.size() < minimoBairro) {
            Falhar(FtabEnderecos, b.Bairro,
                   "É necessário informar um bairro com no mínimo " + QString::number(minimoBairro) +
                       " caracteres.");
            return false;
        }
        if (e.FCidade.isEmpty())
            return falta(b.Cidade, "a cidade");
        if (e.Pais().Nome.isEmpty())
            return falta(b.Pais, "o país");
    }
    if (contatoObrigatorio && c.FContatos->Count() == 0) {
        Falhar(FtabContatos, nullptr, "É necessário informar um contato para o cliente.");
        return false;
    }
    // With no contacts this rule passes; demanding at least one is the task of the rule above.
    if (redeSocial && c.FContatos->Count() > 0) {
        for (const auto& contato : *c.FContatos)
            if (contato->RedeSocial().Codigo.isEmpty()) {
                Falhar(FtabContatos, nullptr, "É necessário informar uma rede social para os contatos do cliente.");
                return false;
            }
    }
    return true;
}

void TfrmCadCliente::ConcluirClickExecute() {
    // A field being edited hands its text over first.
    if (QWidget* foco = QApplication::focusWidget(); foco && isAncestorOf(foco))
        foco->clearFocus();
    // Validation is inside the try as well, because Minimo throws when a setting is not a whole
    // number, and that must end in a message just like a failed save.
    try {
        if (!ValidarCliente())
            return;
        // The default freight type is filled in only after validation and only when none was
        // chosen. It is written to the customer itself, so it remains there if the save then
        // fails.
        if (FCliente->FTipoFrete.isEmpty())
            FCliente->FTipoFrete = dmGlobal->getConfiguracao("CADASTRO_CLIENTE", "TIPO_FRETE_PADRAO", "1");
        dmSincronia->GravarCliente(*FCliente);
    } catch (const Exception& e) {
        // Nothing is lost: the window keeps the customer, its cards and its fields.
        MessageBoxSys(e.Message(), TMsgDlgType::mtError, mbOK);
        return;
    }
    // Reached only after the save went through, since a broken rule or an exception has already
    // returned.
    LimparTudo();
    // The window may be destroyed before the message is answered; the guarded pointer then turns
    // null and Close is not called.
    QPointer<TfrmCadCliente> self(this);
    MessageBoxSys("Cliente gravado.", TMsgDlgType::mtInformation, mbOK, [self](TModalResult) {
        if (self)
            self->Close();
    });
}
