// The log-in window's choice of the represented company, and the main window dressed for it.

#include "data/uListaImagens.h"
#include "data/udmGlobal.h"
#include "library/fmx/Image.h"
#include "library/fmx/ListBox.h"
#include "library/uDialogs.h"
#include "library/uFuncoesTela.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/StyleBook.h"
#include "server/uDmServices.h"
#include "shell/uLogin.h"
#include "shell/uPopLogin.h"
#include "shell/uPrincipal.h"

#include <QBuffer>
#include <QProcessEnvironment>

namespace {

// The text that opens a serialised style container, in upper-case hexadecimal.
const QByteArray MarcaEstilo = "6F626A65637420545374796C65436F6E7461696E6572";

// Where the no-company message sends the user; the installation may name its own.
QString ContatoSuporte() {
    // The default applies only when the variable is not set at all; a variable set to an empty
    // text yields that empty text.
    return QProcessEnvironment::systemEnvironment().value("SARVELINKO_SUPORTE", "sarvelinko.suporte");
}

// The main window's background: a picture, or a style container that the styled layer draws.
void VestirFundo(TfrmPrincipal& principal, const QByteArray& background) {
    // Both branches settle the picture and the styled layer alike, so dressing the window again
    // leaves nothing of the earlier background showing.
    if (BackgroundEstilo(background)) {
        // A small see-through bitmap takes the place of the picture, which would otherwise stay
        // visible together with the style.
        QImage vazio(5, 5, QImage::Format_ARGB32_Premultiplied);
        vazio.fill(Qt::transparent);
        principal.imgBackground()->setBitmap(vazio);
        // QBuffer needs a modifiable array and keeps only a pointer to it, so this copy has to
        // live until the load has finished.
        QByteArray estilo = background;
        QBuffer leitura(&estilo);
        leitura.open(QIODevice::ReadOnly);
        principal.estilos()->LoadFromStream(leitura);
        principal.layDynbg()->SetStyleLookup("background");
        principal.layDynbg()->ApplyStyleLookup();
        principal.layDynbg()->SetVisible(true);
        return;
    }
    // Bytes that Qt cannot decode, or no bytes at all, give a null image here rather than an
    // error.
    principal.imgBackground()->setBitmap(QImage::fromData(background));
    principal.layDynbg()->SetStyleLookup(QString());
    principal.layDynbg()->SetVisible(false);
}

} // namespace

bool BackgroundEstilo(const QByteArray& background) {
    // Two hexadecimal digits stand for one byte, so the 44-character mark is compared with the
    // first 22 bytes. A shorter background yields a shorter text and simply does not match. toHex
    // writes lower case, hence toUpper.
    return background.left(MarcaEstilo.size() / 2).toHex().toUpper() == MarcaEstilo;
}

quint32 CorFundoFabrica(const QString& cor) {
    // At most seven characters go on, so a text such as "#11223344" is converted as "#112233"; a
    // shorter one passes whole.
    return CorFabrica(cor.left(7), 0xFFFFFFFFu, false);
}

void TfrmLogin::ExibirFabricas(TControl* DialogParent) {
    FlayLogin->SetVisible(false);
    if (FpopFabricas) {
        // The popup is built once and kept, so the rows of the previous log-in must go before the
        // new ones are added. DialogParent counts only at the first call.
        FpopFabricas->RemoveItems();
    } else {
        FpopFabricas =
            new TPopFabricas(DialogParent, dmGlobal->imgDiversos->Pixmap("logo_titulo", 120, 2).toImage());
        FpopFabricas->ButtonOK()->SetOnClick([this](QObject*) { ButtonOKFabricasClick(); });
        FpopFabricas->ButtonCancel()->SetOnClick([this](QObject*) { ButtonCancelFabricasClick(); });
    }

    TQuery& fabricas = dmGlobal->sqlFabricas;
    // This dataset is shared through dmGlobal: it is closed before it changes connection, then
    // left open because ButtonOKFabricasClick looks the chosen company up in it.
    fabricas.Close();
    fabricas.SetConnection(&dmGlobal->sqlGerenciador().Connection());
    fabricas.ParamByName("repres", dmGlobal->RepresLogin()).Open();
    FpopFabricas->AddItems(fabricas, dmGlobal->SelectedDB());
    const int quantidade = FpopFabricas->List()->Count();
    if (quantidade == 0) {
        // The panel was hidden on entry and no popup opens in this branch, so without this line
        // the user would have nothing to go on with.
        FlayLogin->SetVisible(true);
        // The next log-in asks the central service for the user's companies again.
        dmGlobal->sqlGerenciador().Connection().ExecSQL(
            "update representante set vupdate = null where codigo = :codigo",
            {{"codigo", dmGlobal->RepresLogin()}});
        MessageBoxSys(
            "Erro ao listar as empresas representadas.\nEntre em contato com o suporte através do Skype: " +
                ContatoSuporte(),
            TMsgDlgType::mtError, mbOK);
    } else if (quantidade == 1) {
        // Filling the list may have moved the cursor, so it goes back to the only row before the
        // flag is read. A blocked company is shown in the popup; an unblocked one is entered
        // without asking.
        fabricas.First();
        if (fabricas.FieldByName("bloqueado").AsBoolean())
            FpopFabricas->Popup();
        else
            ButtonOKFabricasClick();
    } else {
        FpopFabricas->Popup();
    }
    // Runs after each of the outcomes above, including a direct entry through
    // ButtonOKFabricasClick.
    UpdateLoginHist();
}

void TfrmLogin::ButtonCancelFabricasClick() {
    MostrarPainel();
}

void TfrmLogin::MostrarPainel() {
    FlayLogin->SetVisible(true);
    if (FpopFabricas)
        FpopFabricas->setIsOpen(false);
    // The keys come back to the panel: the field that had them is gone with the main window.
    FocarCampo();
}

// Runs from the popup's OK button and also directly from ExibirFabricas when there is a single
// unblocked company.
void TfrmLogin::ButtonOKFabricasClick() {
    dmServices->ExibirRepresentantes = false;
    const QString codigo = FpopFabricas->CheckedValue();
    TfrmPrincipal* principal = CriarPrincipal();
    TQuery& fabricas = dmGlobal->sqlFabricas;
    if (!fabricas.Active() || !fabricas.Locate("codigo", codigo))
        return;
    // Locate has placed the cursor on the chosen row. Both values are copied out before
    // SelecionarFabrica, so what is drawn later does not depend on where that call leaves the
    // shared dataset.
    const QByteArray background = fabricas.FieldByName("background").AsBytes();
    const QString cor = fabricas.FieldByName("cor").AsString();
    try {
        // The window is dressed and loaded only after the selection succeeds; a false result ends
        // here without a message, an exception with one.
        if (!dmGlobal->SelecionarFabrica(principal->MainLayout(), codigo))
            return;
    } catch (const Exception& e) {
        MessageBoxSys(e.Message(), TMsgDlgType::mtError, mbOK);
        return;
    }
    VestirFundo(*principal, background);
    principal->setResolucao(DispRes());
    // Raised after VestirFundo, which may just have made the styled background layer visible.
    principal->layMenu()->BringToFront();
    principal->setBackgroundColor(CorFundoFabrica(cor));
    FpopFabricas->setIsOpen(false);
    LoadForm(principal);
}
