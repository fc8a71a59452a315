/*
 * Checks the simulator window that hosts the app's forms inside a drawn tablet frame. The geometry
 * functions are tested by numbers alone, then through a live host that must hand the same
 * rectangles on to the forms it hosts. The other tests follow a form from Load to Unload, the
 * splash on the first show, the path of an exception from an event handler to a message box and
 * the log_erros table, and the switch to full screen and back.
 */
#include "shell/uSimulador.h"

#include "data/udmGlobal.h"
#include "library/uLoading.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "platform/sys/Exception.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Form.h"
#include "shell/uInicio.h"
#include "tests/support/TempHome.h"

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPointer>
#include <gtest/gtest.h>

TEST(Simulador, The720pProfileGivesThePartsGeometryAndPortraitSwapsIt) {
    // The button's place follows from the bezel: (143 - 81) / 2 = 31 across and (830 - 76) / 2 =
    // 377 down.
    const TGeometriaHost paisagem = GeometriaPerfil(2, TOrientacaoHost::Horizontal, QSize(100, 100));
    EXPECT_EQ(paisagem.Cliente, QSize(1565, 830));
    EXPECT_EQ(paisagem.PainelForm, QRect(143, 55, 1281, 721));
    EXPECT_EQ(paisagem.Botao, QRect(31, 377, 81, 76)); // centred in the left bezel
    // Portrait swaps width and height and moves the button from the left to the bottom. There 1565
    // - 1457 - 76 leaves 32 pixels under it, and 33 above, since the panel ends at 143 + 1281 =
    // 1424.
    const TGeometriaHost retrato = GeometriaPerfil(2, TOrientacaoHost::Vertical, QSize(100, 100));
    EXPECT_EQ(retrato.Cliente, QSize(830, 1565));
    EXPECT_EQ(retrato.PainelForm, QRect(55, 143, 721, 1281));
    EXPECT_EQ(retrato.Botao, QRect(374, 1457, 81, 76)); // centred in the bottom bezel
    // The IPAD keeps the button picture's own size.
    EXPECT_EQ(GeometriaPerfil(0, TOrientacaoHost::Horizontal, QSize(100, 100)).Botao.size(), QSize(100, 100));
    // Full screen has no bezel, only a strip of 20 pixels on top, so the form gets 1080 - 20 =
    // 1060 of the height.
    const TGeometriaHost cheia = GeometriaTelaCheia(QSize(1920, 1080));
    EXPECT_EQ(cheia.PainelForm, QRect(0, 20, 1920, 1060));
}

TEST(Simulador, HostsScreensOnTopAndResizesHiddenOnesToo) {
    TfrmSimulador host;
    auto* primeira = new TForm;
    auto* segunda = new TForm;
    host.Load(primeira);
    host.Load(segunda);
    primeira->hide();
    host.SetPerfil(2, TOrientacaoHost::Vertical);
    EXPECT_EQ(host.size(), QSize(830, 1565));
    EXPECT_EQ(host.panelForm()->geometry(), QRect(55, 143, 721, 1281));
    // Hosted forms fill the panel in its own coordinates, hence the origin 0,0 and not 55,143. The
    // hidden first form must have the new size too, or it would come back with the old one.
    for (TForm* form : {primeira, segunda})
        EXPECT_EQ(form->BoundsRect(), QRectF(0, 0, 721, 1281));
    EXPECT_EQ(host.Hosted(), QList<QWidget*>({primeira, segunda}));
    EXPECT_EQ(host.LayoutLeft(), 55);
    EXPECT_EQ(host.DisplayResolution(), 1281);
}

TEST(Simulador, HostingAScreenTwiceAndUnloadingItOnceLeavesItUnhosted) {
    TfrmSimulador host;
    QPointer<TForm> form = new TForm;
    form->SetOnClose([](QObject*, TForm::TCloseAction& action) { action = TForm::TCloseAction::Free; });
    host.Load(form);
    host.Load(form);
    EXPECT_EQ(host.Hosted().size(), 1);
    host.Unload(form);
    EXPECT_TRUE(host.Hosted().isEmpty());
    // A deferred delete waits for an event loop, which a plain test never enters, so it is
    // delivered by hand before the pointer is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    TForm stranger;
    host.Unload(&stranger); // not hosted: left alone
    EXPECT_TRUE(stranger.parentWidget() == nullptr);
}

TEST(Simulador, TheFirstShowHostsTheSplashOnce) {
    TfrmSimulador host;
    host.show();
    host.hide();
    host.show();
    ASSERT_EQ(host.Hosted().size(), 1);
    EXPECT_NE(qobject_cast<TfrmLoading*>(host.Hosted().first()), nullptr);
    const QString arquivo = TestHome() + "tela.jpg";
    ASSERT_TRUE(host.SalvarScreenshot(arquivo));
    EXPECT_EQ(QImage(arquivo).size(), host.size());
}

TEST(Simulador, AnErrorInAnEventHandlerIsShownAndLogged) {
    TdmGlobal global;
    // The TdmGlobal made above supplies the database the logged error is counted in, so it has to
    // outlive the handler's use.
    InstalarTratamentoErros();
    Ui::GuardEvent([] { throw Exception("Falha de teste."); });
    QMessageBox* box = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible())
            box = b;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Falha de teste.");
    box->done(0);
    // The handler is global to the process; clearing it keeps later tests from running with this
    // one.
    Ui::SetExceptionHandler({});
    EXPECT_EQ(global.sqlGerenciador().Connection().ExecSQLScalar("select count(*) from log_erros").toInt(),
              1);
}

TEST(Simulador, FullScreenAndBackKeepTheWindowShownWithTheClockRunningInFullScreen) {
    TfrmSimulador host;
    host.show();
    host.SetTelaCheia(true);
    EXPECT_TRUE(host.isVisible());
    // Changing window flags makes Qt hide a widget, so visibility is checked after both switches.
    EXPECT_TRUE(host.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(host.panelForm()->y(), 20);
    host.SetTelaCheia(false);
    EXPECT_TRUE(host.isVisible());
    EXPECT_FALSE(host.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(host.panelForm()->geometry(), QRect(143, 55, 1281, 721));
}
