#pragma once
// The password change dialog of the main window's system menu: the current password, the new
// one and its confirmation (both masked); OK asks the central service to change it and closes
// once it did. User-interface thread only.

#include "library/uDialogs.h"

class TEdit;

class TPopAlterarSenha final : public TPopDialog {
    Q_OBJECT

public:
    explicit TPopAlterarSenha(TControl* AOwner);

    TEdit* edtSenhaAtual() const { return FedtSenhaAtual; }
    TEdit* edtNovaSenha() const { return FedtNovaSenha; }
    TEdit* edtConfirmarSenha() const { return FedtConfirmarSenha; }
    // Empties the three fields.
    void Limpar();

    void ButtonOKAlterarSenhaClick();
    void ButtonCancelAlterarSenhaClick();

private:
    void Fechar();

    TEdit* FedtSenhaAtual;
    TEdit* FedtNovaSenha;
    TEdit* FedtConfirmarSenha;
};

// The content of the dialog, as the screens' templates are made: three captions with their
// fields, found by the style names "edtSenhaAtual", "edtNovaSenha" and "edtConfirmarSenha".
TLayout* CriarLayAlterarSenha(QWidget* parent);
