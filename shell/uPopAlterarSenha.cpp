/*
 * Builds the password dialog, checks what was typed and sends the change to the service. The
 * constructor creates the content through CriarLayAlterarSenha and then looks the three fields up
 * by style name, so the names must agree in both places. OK closes the dialog only after the
 * service reports success; Cancel closes it without a request.
 */
#include "shell/uPopAlterarSenha.h"

#include "data/udmGlobal.h"
#include "library/uFuncoesComponentes.h"
#include "library/uFuncoesTela.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/Text.h"
#include "server/uDmServices.h"

namespace {

// Adds one row. The field starts at 172 and is 212 wide, so it ends at 384 and leaves 16 free of a
// content width of 400.
TEdit* Campo(TLayout* conteudo, const char* legenda, const char* nome, float y, bool mascarado) {
    auto* texto = new TLabel(conteudo);
    texto->SetText(QString::fromUtf8(legenda));
    texto->SetBounds(16, y, 150, 36);
    texto->SetFontSize(16);
    texto->SetFontColor(QColor(0x5F, 0x60, 0x62));
    auto* campo = new TEdit(conteudo);
    campo->setObjectName(nome);
    campo->SetStyleName(nome);
    campo->SetBounds(172, y, 212, 36);
    campo->SetAnchors(Ui::akLeft | Ui::akTop | Ui::akRight);
    campo->SetFontSize(16);
    campo->SetPassword(mascarado);
    return campo;
}

} // namespace

TLayout* CriarLayAlterarSenha(QWidget* parent) {
    auto* conteudo = new TLayout(parent);
    conteudo->setObjectName("layAlterarSenha");
    conteudo->SetAlign(TAlignLayout::Client);
    // The rows start at 8, 52 and 96 and are 36 high; the last ends at 132, which leaves 12 below
    // it.
    conteudo->SetSize(400, 144);
    Campo(conteudo, "Senha Atual:", "edtSenhaAtual", 8, true);
    Campo(conteudo, "Nova Senha:", "edtNovaSenha", 52, true);
    Campo(conteudo, "Confirmar Senha:", "edtConfirmarSenha", 96, true);
    return conteudo;
}

TPopAlterarSenha::TPopAlterarSenha(TControl* AOwner) : TPopDialog(AOwner) {
    setObjectName("popAlterarSenha");
    Title()->SetText("Alterar Senha");
    Title()->SetVisible(true);
    RectJanela()->SetSize(400, 200);
    CriarLayAlterarSenha(RectContents());
    FedtSenhaAtual = FindComponentByStyle<TEdit>(RectContents(), "edtSenhaAtual");
    FedtNovaSenha = FindComponentByStyle<TEdit>(RectContents(), "edtNovaSenha");
    FedtConfirmarSenha = FindComponentByStyle<TEdit>(RectContents(), "edtConfirmarSenha");
    ButtonOK()->SetOnClick([this](QObject*) { ButtonOKAlterarSenhaClick(); });
    ButtonCancel()->SetOnClick([this](QObject*) { ButtonCancelAlterarSenhaClick(); });
}

void TPopAlterarSenha::Limpar() {
    for (TEdit* campo : {FedtSenhaAtual, FedtNovaSenha, FedtConfirmarSenha})
        campo->SetText(QString());
}

void TPopAlterarSenha::ButtonOKAlterarSenhaClick() {
    const QString atual = FedtSenhaAtual->Text();
    const QString nova = FedtNovaSenha->Text();
    // The checks stop at the first failure, so one message shows at a time and no request goes out
    // before all three hold.
    if (atual.isEmpty()) {
        MessageBoxSys("Informe a senha atual.", TMsgDlgType::mtWarning, mbOK);
        return;
    }
    if (nova.isEmpty()) {
        MessageBoxSys("Informe a nova senha.", TMsgDlgType::mtWarning, mbOK);
        return;
    }
    if (nova != FedtConfirmarSenha->Text()) {
        MessageBoxSys("A nova senha e a confirmação de senha estão diferentes.", TMsgDlgType::mtWarning,
                      mbOK);
        return;
    }
    // After a failed change the dialog stays open with its texts, ready for another try.
    if (dmServices->AlterarSenha(dmGlobal->Usuario(), atual, nova))
        Fechar();
}

void TPopAlterarSenha::ButtonCancelAlterarSenhaClick() {
    Fechar();
}

void TPopAlterarSenha::Fechar() {
    // The focus leaves the fields before they disappear, so none of them keeps the keyboard.
    for (TEdit* campo : {FedtSenhaAtual, FedtNovaSenha, FedtConfirmarSenha})
        campo->ClearFocus();
    setIsOpen(false);
}
