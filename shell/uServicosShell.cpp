/*
 * Connects the data and server modules to the windows by way of registered callbacks.
 * LigarServicosShell hands the service object to dmGlobal and installs the functions that show
 * progress, waiting notices and the log-in window. Requests also run the other way, as log-in and
 * import calls on the service object are passed to dmServices. The registrations do not own the
 * service object, so it has to outlive them until DesligarServicosShell has run.
 */
#include "shell/uServicosShell.h"

#include "data/udmGlobal.h"
#include "library/fmx/JSON.h"
#include "library/uDialogs.h"
#include "platform/ui/ProgressBar.h"
#include "server/uAvisoOcupado.h"
#include "server/uDmServices.h"
#include "server/uProgresso.h"
#include "shell/uLogin.h"
#include "shell/uPopLogin.h"
#include "shell/uPrincipal.h"
#include "shell/uTelasPrincipal.h"

namespace {

// The server link's progress drawn in the screens' progress dialog; the dialog goes when closed.
class TProgressoTela final : public TProgressView {
public:
    // The dialog is a child of the given parent and is shown at once, so creating this object is
    // enough to make the progress visible.
    TProgressoTela(TControl* parent, const TProgressSetup& setup) : FDialogo(new TProgressDialog(parent)) {
        PrepararJanela(*FDialogo, float(setup.Width), float(setup.Height), setup.Title);
        // A long task ends by itself; there is nothing to confirm or cancel.
        FDialogo->ButtonOK()->SetVisible(false);
        FDialogo->ButtonCancel()->SetVisible(false);
        FDialogo->Popup();
        FDialogo->Description()->SetText(setup.Description);
    }
    // Letting go of the progress object removes its dialog, even if nobody called Close.
    ~TProgressoTela() override { Close(); }

    void setDescription(const QString& text) override {
        if (FDialogo)
            FDialogo->Description()->SetText(text);
    }
    void setProgress(const QString& text) override {
        if (FDialogo)
            FDialogo->Progress()->SetText(text);
    }
    void setPercent(const QString& text) override {
        if (FDialogo)
            FDialogo->Percent()->SetText(text);
    }
    // Without a dialog the bar reads as 0, for the maximum as well as the value, so callers should
    // not divide by it unchecked.
    double BarMax() const override { return FDialogo ? FDialogo->Bar()->Max() : 0; }
    void setBarMax(double value) override {
        if (FDialogo)
            FDialogo->Bar()->SetMax(value);
    }
    double BarValue() const override { return FDialogo ? FDialogo->Bar()->Value() : 0; }
    void setBarValue(double value) override {
        if (FDialogo)
            FDialogo->Bar()->SetValue(value);
    }
    void Close() override {
        if (!FDialogo)
            return;
        // The dialog is deleted later rather than at once, so events of its own still being
        // handled can finish. Clearing the pointer now makes a second Close, such as the
        // destructor's, do nothing.
        FDialogo->setIsOpen(false);
        FDialogo->deleteLater();
        FDialogo = nullptr;
    }

private:
    // A QPointer turns null by itself if the parent destroys the dialog first; that is why each
    // method tests it before use.
    QPointer<TProgressDialog> FDialogo;
};

// Gives null for a null widget and for one that is not a TControl, so the dialogs may receive no
// parent.
TControl* Controle(QWidget* widget) {
    return qobject_cast<TControl*>(widget);
}

} // namespace

TServicosShell::~TServicosShell() {
    delete FpopRepresentantes;
}

TItemListDialog* TServicosShell::popRepresentantes() const {
    return FpopRepresentantes;
}

QString TServicosShell::CheckLogin(const QString& usuario, const QString& senha) {
    return dmServices->CheckLogin(usuario, senha);
}

bool TServicosShell::CheckLocal() {
    return dmServices->CheckLocal();
}

void TServicosShell::ImportarRepres(int represLogado, const QString& tipo, QWidget* progressParent) {
    dmServices->ImportarRepres(represLogado, tipo, progressParent);
}

// Takes the main window from CriarPrincipal, while the log-out callback further down acts only if
// frmPrincipal is already set.
void TServicosShell::AplicarCores(quint32 corTexto, quint32 corMenu, quint32 corIcone) {
    TfrmPrincipal* principal = CriarPrincipal();
    principal->UpdateStyleColor(corTexto);
    principal->UpdateMenuColor(corMenu);
    principal->UpdateIconColor(corIcone);
}

// Returns once the picker is shown; the outcome arrives through exactly one kind of callback,
// escolhido with the code or cancelado.
void TServicosShell::EscolherRepresentante(QWidget* parent, const QList<TItemRepresentante>& itens,
                                           std::function<void(int codigo)> escolhido,
                                           std::function<void()> cancelado) {
    // At most one picker is kept, so the previous one goes before its pointer is overwritten.
    // Deleting null on the first call does nothing.
    delete FpopRepresentantes;
    FpopRepresentantes = new TItemListDialog(Controle(parent));
    TItemListDialog& picker = *FpopRepresentantes;
    picker.setObjectName("popRepresentantes");
    PrepararJanela(picker, 476, 280, "Selecione o representante");
    for (const TItemRepresentante& item : itens)
        picker.AddItem(item.Nome, QString::number(item.Codigo));
    // The callbacks are captured by value because they run after this method has returned.
    picker.ButtonOK()->SetOnClick([this, escolhido](QObject*) {
        // Each code was added as text, so a Codigo of 7 comes back as "7" and is converted below.
        // With nothing checked the picker simply stays open.
        const QString codigo = FpopRepresentantes->CheckedValue();
        if (codigo.isEmpty())
            return;
        FpopRepresentantes->setIsOpen(false);
        escolhido(codigo.toInt());
    });
    picker.ButtonCancel()->SetOnClick([this, cancelado](QObject*) {
        FpopRepresentantes->setIsOpen(false);
        cancelado();
    });
    picker.Popup();
}

void TServicosShell::ExibirFabricas() {
    if (frmLogin)
        frmLogin->ExibirFabricas(frmLogin->MainLayout());
}

void TServicosShell::MostrarAguarde(QWidget* parent, const QString& texto) {
    ShowInterminatedDialog(Controle(parent), texto);
}

void TServicosShell::OcultarAguarde() {
    HideInterminatedDialog();
}

void LigarServicosShell(TServicosShell& servicos) {
    dmGlobal->setServicos(&servicos);
    // The caller owns the returned view and thereby decides how long the dialog stays.
    RegisterProgressFactory(
        [](QWidget* parent, const TProgressSetup& setup) -> std::unique_ptr<TProgressView> {
            return std::make_unique<TProgressoTela>(Controle(parent), setup);
        });
    RegisterAvisoOcupado(
        {[](QWidget* dono, const QString& texto) { ShowInterminatedDialog(Controle(dono), texto); },
         [] { HideInterminatedDialog(); }});
    TImportadoresLogin& importadores = dmServices->Importadores;
    importadores.ImportarRepresentanteGerencia = [](const TJSONObject& json, const QString& senha) {
        dmGlobal->ImportarRepresentanteGerencia(json, senha);
    };
    importadores.ImportarFabricas = [](const TJSONArray& fabricas) { dmGlobal->ImportarFabricas(fabricas); };
    // The page handlers move the bar themselves.
    importadores.ImportarRepresentante = [](const TJSONArray& pagina) {
        dmGlobal->ImportarRepresentante(pagina, false);
    };
    importadores.ImportarPreposto = [](const TJSONArray& pagina) {
        dmGlobal->ImportarPreposto(pagina, false);
    };
    // The main window's log-out and change of company come back to the log-in window.
    TelasPrincipal().MostrarLogin = [] {
        if (frmLogin)
            frmLogin->MostrarPainel();
    };
    // Holds a reference to the service object, so this entry must be cleared before that object is
    // destroyed.
    TelasPrincipal().ExibirFabricas = [&servicos] { servicos.ExibirFabricas(); };
    // A failed full download logs out, so that the next log-in resumes the download.
    dmServices->LogoutPrincipal = [] {
        if (frmPrincipal)
            frmPrincipal->Logout();
    };
}

// Call this before the service object goes away. The module pointers are tested because either
// module may already be gone by then. The import handlers stay registered, but they capture
// nothing and so do not depend on the service object.
void DesligarServicosShell() {
    if (dmServices)
        dmServices->LogoutPrincipal = {};
    TelasPrincipal().MostrarLogin = {};
    TelasPrincipal().ExibirFabricas = {};
    RegisterProgressFactory({});
    RegisterAvisoOcupado({});
    if (dmGlobal)
        dmGlobal->setServicos(nullptr);
}
