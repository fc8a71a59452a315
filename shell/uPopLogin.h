#pragma once
// The pop-ups of the log-in window: machine settings (proxy, log-in history, maintenance), the
// proxy's credentials, the maintenance code, and the choice of the represented company. Each only holds its
// controls; the log-in window fills them and acts on their buttons. User-interface thread only.

#include "library/uDialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Rectangle.h"

class TCaixaMarcacao;
class TEdit;
class TQKSpeedButton;

// Settings of this machine: 350 by 520, "Configurações".
class TPopProxy final : public TPopDialog {
    Q_OBJECT

public:
    explicit TPopProxy(TControl* AOwner);

    TEdit* edtServidorProxy;
    TEdit* edtPortaProxy;
    TEdit* edtUsuarioProxy;
    TEdit* edtSenhaProxy;
    TCaixaMarcacao* chkAtivarProxy;
    TCaixaMarcacao* chkSalvarHistorico;
    TCaixaMarcacao* chkSalvarSenha;
    TControl* grpProxy;
    TQKSpeedButton* btManutencao;
    TQKSpeedButton* btScripts;
};

// The proxy's user and password when it asks for them: 400 by 200, "Autenticação Obrigatória".
class TPopAutenticacao final : public TPopDialog {
    Q_OBJECT

public:
    explicit TPopAutenticacao(TControl* AOwner);

    TEdit* edtUsuarioProxy;
    TEdit* edtSenhaProxy;
};

// The code of a maintenance script: 350 by 150, "Scripts".
class TPopManutencao final : public TPopDialog {
    Q_OBJECT

public:
    explicit TPopManutencao(TControl* AOwner);

    TEdit* edtNumManutencao;
};

// The choice of the represented company: one picture a row, the system's logo above the window.
class TPopFabricas final : public TImageItemListDialog {
    Q_OBJECT

public:
    explicit TPopFabricas(TControl* AOwner, const QImage& logo);

    TControl* Logo() const { return FLogo; }

protected:
    void DoResize() override;
    void DoPopup() override;

private:
    // The window as high as its rows, as far as the host leaves room under the logo; more rows scroll.
    void AjustarAltura();

    TControl* FLogo;
};

// A dialog's window size and title, shown.
void PrepararJanela(TPopDialog& dialogo, float largura, float altura, const QString& titulo);
