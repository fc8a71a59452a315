// The customer entry points of the main window: editing a stored customer and starting a new
// one from its CPF or CNPJ.

#include "data/uCliente.h"
#include "data/uDMSincronia.h"
#include "data/udmGlobal.h"
#include "library/uDialogs.h"
#include "library/uFuncoes.h"
#include "library/uFuncoesTela.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Rectangle.h"
#include "shell/uPrincipal.h"
#include "shell/uTelasPrincipal.h"

#include <QDate>

// Opens the registration screen on a stored customer. The picker delivers the chosen code to the
// callback, which closes it only once a code has arrived; an empty answer just warns.
void TfrmPrincipal::acClienteEditarExecute() {
    if (!ValidarInfoRepres() || !ValidarVersao())
        return;
    TOpcoesPesquisaCliente opcoes;
    opcoes.ListarBloqueados = true;
    AbrirPesquisaCliente(opcoes, [](const QString& codigo) {
        if (codigo.isEmpty()) {
            MessageBoxSys("É necessário selecionar um cliente para continuar.", TMsgDlgType::mtWarning, mbOK);
            return;
        }
        FecharPesquisaCliente();
        AbrirTela(TelasPrincipal().AbrirCadastroCliente, TTipoCadastroCliente::tccAlterarCliente,
                  dmSincronia->CarregarCliente(codigo.toInt()));
    });
}

// Asks for the document before any record exists. Dialog and field are created together on first
// use and then kept, so a null FPopValidaCNPJ also means that FEdtCnpj is not there yet.
void TfrmPrincipal::acClienteNovoExecute() {
    if (!ValidarInfoRepres() || !ValidarVersao())
        return;
    if (!FPopValidaCNPJ) {
        FPopValidaCNPJ = new TPopDialog(MainLayout());
        FPopValidaCNPJ->setObjectName("PopValidaCNPJ");
        FPopValidaCNPJ->Title()->SetText("Informe o CPF/CNPJ");
        FPopValidaCNPJ->Title()->SetVisible(true);
        FPopValidaCNPJ->RectJanela()->SetSize(420, 110);
        FEdtCnpj = new TEdit(FPopValidaCNPJ->RectContents());
        FEdtCnpj->setObjectName("edtCPFCNPJ");
        FEdtCnpj->SetStyleName("edtCPFCNPJ");
        FEdtCnpj->SetAlign(TAlignLayout::Client);
        FEdtCnpj->Margins()->Set(16, 12, 16, 12);
        FEdtCnpj->SetFontSize(20);
        FEdtCnpj->SetFilterChar("0123456789");
        FPopValidaCNPJ->ButtonOK()->SetOnClick([this](QObject*) { ValidarCNPJClick(); });
        FPopValidaCNPJ->ButtonCancel()->SetOnClick([this](QObject*) { CancelarCNPJClick(); });
    }
    // Runs at every opening, not just the first, so a reused dialog is attached to the main layout
    // again.
    FPopValidaCNPJ->setLayout(MainLayout());
    FPopValidaCNPJ->Popup();
    FEdtCnpj->SetFocus();
}

// Checks for empty, then duplicate, then invalid input. Each failure returns before the field is
// cleared, so the typed text stays for correction.
void TfrmPrincipal::ValidarCNPJClick() {
    const QString documento = FEdtCnpj->Text();
    if (documento.isEmpty()) {
        MessageBoxSys("Informe um valor para o CPF/CNPJ.", TMsgDlgType::mtWarning, mbOK);
        return;
    }
    // The lookup comes before the validity check, so a document already on file is reported with
    // its owner's name whatever ValidaCNPJ would say about it.
    if (const TQuery& existente = dmGlobal->buscaClienteCNPJ(documento); !existente.IsEmpty()) {
        MessageBoxSys("Já exite um cliente cadastrado com este CPF/CNPJ.\nCliente: " +
                          existente.FieldByName("nome").AsString(),
                      TMsgDlgType::mtWarning, mbOK);
        return;
    }
    if (!ValidaCNPJ(documento)) {
        MessageBoxSys("O valor informado não é um CPF/CNPJ válido.", TMsgDlgType::mtError, mbOK);
        return;
    }
    const TConfig& config = dmSincronia->FConfig;
    auto cliente = std::make_unique<TCliente>(dmSincronia);
    cliente->FBloqueado = true;
    cliente->FTipo.clear();
    cliente->FTipoFrete.clear();
    cliente->FRepresentante = config.FRepresentante.FCodigo;
    cliente->setPreposto(config.FPreposto.FCodigo);
    cliente->FDataFundacao = QDate::currentDate();
    cliente->FDataCadastro = QDate::currentDate();
    cliente->FSuframaValidade = QDate::currentDate();
    // Relies on a newly built TCliente already holding an address at index 0.
    cliente->FEnderecos->getItem(0)->setPais({QString(), "030"});
    cliente->FCNPJ = documento;
    // The text was copied into documento above, so clearing the field leaves the record intact and
    // lets the reused dialog start empty next time.
    FEdtCnpj->SetText(QString());
    FEdtCnpj->ClearFocus();
    HideKeyboard();
    FPopValidaCNPJ->setIsOpen(false);
    // Ownership of the record moves to the screen; cliente must not be used after this.
    AbrirTela(TelasPrincipal().AbrirCadastroCliente, TTipoCadastroCliente::tccCliente, std::move(cliente));
}

// Leaves the dialog as a successful check does, closed and empty, but builds no customer.
void TfrmPrincipal::CancelarCNPJClick() {
    FEdtCnpj->SetText(QString());
    FEdtCnpj->ClearFocus();
    HideKeyboard();
    FPopValidaCNPJ->setIsOpen(false);
}
