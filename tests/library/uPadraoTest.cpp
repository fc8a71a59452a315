/*
 * Checks the base screen that others derive from: it picks a portrait or landscape layout from its
 * shape, releases shared dialogs and itself when closed, and reacts to the keyboard and to device
 * turns. A small derived screen with one panel makes the chosen layout visible through the panel's
 * width. Much of the state involved belongs to the process: the closing pause, the release hooks,
 * the current toast and the device services. The fixture resets the pause and the hooks, while a
 * test that installs a device fake removes it itself. Deletion after a close is deferred, so tests
 * flush it before looking at the result.
 */
#include "library/uPadrao.h"

#include "library/uDialogs.h"
#include "library/uFuncoesTela.h"
#include "library/uLayout.h"
#include "library/uSystem.h"
#include "platform/db/Connection.h"
#include "platform/sys/DataFolder.h"
#include "platform/ui/DeviceServicesFake.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Rectangle.h"
#include "tests/support/BancoTeste.h"
#include "tests/support/Shots.h"

#include <QApplication>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

// A screen with one panel that the two layouts place differently.
class TTestScreen final : public TfrmPadrao {
public:
    // Item 0 holds the portrait values and item 1 the landscape ones. The style text opens a
    // bracket before the object's name and closes it after the last property. The widths differ,
    // 300 against 600, so a test can tell from the panel which layout was applied.
    TTestScreen() {
        panel = new TRectangle(MainLayout());
        panel->setObjectName("panel");
        panel->Fill()->SetColor(AlphaColor(0xFFD7E3F0));
        LayoutManager()->Layouts()->Items(0)->SetControls({"panel"});
        LayoutManager()->Layouts()->Items(0)->SetStyleData(
            {"[panel", "Position->X:Single = 20", "Position->Y:Single = 60", "Width:Single = 300]", ""});
        LayoutManager()->Layouts()->Items(1)->SetControls({"panel"});
        LayoutManager()->Layouts()->Items(1)->SetStyleData(
            {"[panel", "Position->X:Single = 40", "Position->Y:Single = 80", "Width:Single = 600]", ""});
    }
    TRectangle* panel;
    QStringList orientations;

    // Records each call after the base class has handled it, including calls that repeat the
    // current orientation, which lets a test count how often the layout is applied.
    void setOrientation(TFormOrientation Value) override {
        TfrmPadrao::setOrientation(Value);
        orientations.append(Value == TFormOrientation::foVertical ? "Retrato" : "Paisagem");
    }
};

class BaseFormTest : public ::testing::Test {
protected:
    // The pause is a static value, so it is set to zero for quick closing and put back to 300
    // afterwards.
    BaseFormTest() { TfrmPadrao::ClosePause = 0; }
    ~BaseFormTest() override {
        // The hooks capture local variables of the tests, so they are emptied before the next
        // test. The loop relies on PesquisaRedeSocial being the last value of the enumeration; a
        // dialog added after it would keep its hook.
        for (int i = 0; i <= int(TSharedDialog::PesquisaRedeSocial); ++i)
            RegisterDie(TSharedDialog(i), {});
        TfrmPadrao::ClosePause = 300;
    }
    // Delivers pending deferred deletions at once, for all objects, because no event loop is
    // running to do it.
    static void FreeClosed() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

} // namespace

TEST_F(BaseFormTest, TheMainLayoutsShapePicksTheLayout) {
    struct Case {
        float width, height;
        TFormOrientation orientation;
        int layout;
        float panelWidth;
    };
    // The main layout is the client area less nothing: the form's own size.
    const Case cases[] = {
        {700, 700, TFormOrientation::foVertical, 0, 300},
        {1280, 727, TFormOrientation::foHorizontal, 1, 600},
        {727, 1280, TFormOrientation::foVertical, 0, 300},
        {701, 700, TFormOrientation::foHorizontal, 1, 600},
    };
    TTestScreen screen;
    // One screen passes through the sizes, so the layout has to switch back as well as forth. A
    // square counts as portrait, and a single extra unit of width, 701 against 700, makes it
    // landscape.
    for (const Case& c : cases) {
        screen.SetClientSize(c.width, c.height);
        EXPECT_EQ(screen.Orientation(), c.orientation) << c.width << "x" << c.height;
        EXPECT_EQ(screen.LayoutManager()->SelectedLayout(), c.layout);
        EXPECT_EQ(screen.panel->Width(), c.panelWidth);
    }
    EXPECT_EQ(screen.LayoutManager()->Layouts()->Items(0)->Name(), "Retrato");
    EXPECT_EQ(screen.LayoutManager()->Layouts()->Items(1)->Name(), "Paisagem");
}

TEST_F(BaseFormTest, EveryResizeReappliesTheLayoutAndDetachesTheToast) {
    TTestScreen screen;
    screen.SetClientSize(1280, 727);
    Toast(screen.MainLayout(), "Pedido salvo", 1000);
    ASSERT_EQ(frmLayout()->CurrentToast()->parentWidget(), screen.MainLayout());
    // Drops what construction and the first resize recorded, so that the list counts just the two
    // resizes below.
    screen.orientations.clear();
    // Spoils the width by hand. The resizes that follow keep the landscape shape, so the panel
    // returns to 600 only if the layout is applied again without a change of orientation.
    screen.panel->SetWidth(10);
    screen.SetClientSize(1280, 728);
    screen.SetClientSize(1280, 729);
    EXPECT_EQ(screen.orientations, QStringList({"Paisagem", "Paisagem"}));
    EXPECT_EQ(screen.panel->Width(), 600);
    // The toast still exists after the resize but no longer belongs to the main layout.
    EXPECT_EQ(frmLayout()->CurrentToast()->parentWidget(), nullptr);
}

TEST_F(BaseFormTest, APlainCloseFreesTheScreenAndReleasesTheSharedDialogsInOrder) {
    QStringList released;
    // The hooks are registered in a different order from the one expected below, which shows that
    // closing follows its own fixed order and not that of registration.
    RegisterDie(TSharedDialog::PesquisaRedeSocial, [&] { released.append("PesquisaRedeSocial"); });
    RegisterDie(TSharedDialog::PesquisaCliente, [&] { released.append("PesquisaCliente"); });
    RegisterDie(TSharedDialog::PedidoVisita, [&] { released.append("PedidoVisita"); });
    RegisterDie(TSharedDialog::PesquisaTabelaPreco, [&] { released.append("PesquisaTabelaPreco"); });

    // QPointer turns null when the screen is deleted, so the test can see the deletion without
    // touching freed memory. Closing frees the screen; there is no delete here.
    QPointer<TTestScreen> screen = new TTestScreen;
    screen->setObjectName("frmTeste");
    LoadForm(screen);
    screen->Close();
    FreeClosed();
    EXPECT_TRUE(screen.isNull());
    EXPECT_EQ(released,
              QStringList({"PedidoVisita", "PesquisaCliente", "PesquisaTabelaPreco", "PesquisaRedeSocial"}));
}

TEST_F(BaseFormTest, AFailingReleaseStopsTheLaterOnesAndNothingEscapes) {
    QStringList released;
    RegisterDie(TSharedDialog::PedidoVisita, [&] { released.append("PedidoVisita"); });
    // The exception ends the sequence: PedidoVisita comes earlier and has run, while PesquisaGrupo
    // comes later and is skipped. LimparMemoria keeps the exception to itself, so a hook that
    // throws leaves the remaining dialogs unreleased without its caller noticing.
    RegisterDie(TSharedDialog::PesquisaCidade, [] { throw std::runtime_error("falhou"); });
    RegisterDie(TSharedDialog::PesquisaGrupo, [&] { released.append("PesquisaGrupo"); });
    TTestScreen screen;
    EXPECT_NO_THROW(screen.LimparMemoria());
    EXPECT_EQ(released, QStringList({"PedidoVisita"}));
}

TEST_F(BaseFormTest, CloseTrueKeepsTheScreenAndALaterPlainCloseFreesIt) {
    int released = 0;
    RegisterDie(TSharedDialog::PesquisaCliente, [&] { ++released; });
    QPointer<TTestScreen> screen = new TTestScreen;
    LoadForm(screen);
    screen->Close(true);
    // Flushing here proves that no deletion was waiting; without it a screen about to be deleted
    // would still look alive.
    FreeClosed();
    ASSERT_FALSE(screen.isNull());
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(released, 0);

    // The hidden screen can be loaded a second time, and the earlier Close(true) does not stick:
    // the plain close now frees it and runs the hook once.
    LoadForm(screen);
    screen->Close();
    FreeClosed();
    EXPECT_TRUE(screen.isNull());
    EXPECT_EQ(released, 1);
}

TEST_F(BaseFormTest, AFreedScreenHandsBackTheDatabasePagesItReadAndAKeptOneDoesNot) {
    const struct {
        bool manter;
        bool devolve;
    } casos[] = {{false, true}, {true, false}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.manter ? "Close(true)" : "Close()");
        // Each case opens its own database file, so pages cached in one cannot affect the other.
        TConnection banco(DataFolder::Banco() + (caso.manter ? "mantida.db" : "liberada.db"));
        QPointer<TTestScreen> screen = new TTestScreen;
        LoadForm(screen);
        // The cache is filled after the screen is loaded and before it closes, so a later drop
        // comes from the closing.
        EncherCache(banco);
        if (caso.manter)
            screen->Close(true);
        else
            screen->Close();
        FreeClosed();
        // Runs work that was posted while the screen was being deleted, before the cache is
        // measured.
        QApplication::processEvents();
        EXPECT_EQ(screen.isNull(), !caso.manter);
        // The kept screen must leave the figure at 100,000 or more, which also proves that the
        // cache had really been filled.
        EXPECT_EQ(banco.CacheMemory() < 100'000, caso.devolve);
        // Frees the screen that Close(true) kept; for the one already freed the pointer is null
        // and delete does nothing.
        delete screen.data();
    }
}

TEST_F(BaseFormTest, KeyboardHeightAndTheTapThatPutsTheKeyboardAway) {
    auto keyboard = std::make_unique<TFakeVirtualKeyboard>();
    // Ownership moves to DeviceServices in the next line, so this plain pointer is how the test
    // still reaches the fake. It must not be used after the service is replaced.
    TFakeVirtualKeyboard* fake = keyboard.get();
    DeviceServices::SetKeyboard(std::move(keyboard));
    TTestScreen screen;
    screen.show();
    fake->Appear(QRectF(0, 400, 1280, 327));
    // The height of the reported rectangle counts, not its top edge at 400.
    EXPECT_EQ(screen.KeyboardHeight(), 327);
    screen.MainLayout()->Click();
    EXPECT_EQ(fake->HideRequests(), 1);
    fake->Disappear();
    EXPECT_EQ(screen.KeyboardHeight(), 0);
    // Removes the fake so that later tests do not meet it.
    DeviceServices::SetKeyboard(nullptr);
}

TEST_F(BaseFormTest, ATurnOfTheDeviceReachesTheScreen) {
    auto orientation = std::make_unique<TFakeOrientation>();
    TFakeOrientation* device = orientation.get();
    DeviceServices::SetOrientation(std::move(orientation));
    struct TTurningScreen final : TfrmPadrao {
        int turns = 0;
        void OrientationChange() override { ++turns; }
    } screen;
    const float width = screen.MainLayout()->Width();
    device->Turn(Qt::PortraitOrientation);
    EXPECT_EQ(screen.turns, 1);
    // Turning the device calls the hook but does not resize the screen. The layout follows the
    // shape of the main layout, so it changes when a resize arrives.
    EXPECT_EQ(screen.MainLayout()->Width(), width);
    DeviceServices::SetOrientation(nullptr);
}

TEST_F(BaseFormTest, PicturesInBothOrientationsWithADialogTheBusyOverlayAndAToast) {
    for (const auto& [width, height, name] :
         {std::tuple{1280.f, 727.f, QString("landscape")}, std::tuple{727.f, 1280.f, QString("portrait")}}) {
        TTestScreen screen;
        screen.SetDisplayScale(1);
        screen.SetClientSize(width, height);
        screen.show();
        // Declared after the screen, so it is destroyed first, while the layout it was given still
        // exists.
        TProgressDialog dialog(screen.MainLayout());
        dialog.Title()->SetText("Atualizando catálogo");
        dialog.Title()->SetVisible(true);
        dialog.RectJanela()->SetSize(500, 180);
        dialog.Popup();
        dialog.Description()->SetText("Importando produtos...");
        dialog.Bar()->SetValue(42);
        dialog.Percent()->SetText("42%");
        dialog.Progress()->SetText("420 de 1000");
        Toast(screen.MainLayout(), "Catálogo atualizado", 3000);
        // Sets full opacity by hand, since the exact colour check below would fail on a toast
        // still fading in.
        frmLayout()->CurrentToast()->SetOpacity(1);
        TLayout* toast = frmLayout()->CurrentToast();
        ASSERT_EQ(toast->parentWidget(), screen.MainLayout());
        for (qreal ratio : {1.0, 2.0}) {
            const QImage shot = RenderAt(screen, ratio);
            EXPECT_TRUE(KeepShot(shot, QString("base-form-%1-dialog@%2.png").arg(name).arg(ratio)));
            ASSERT_EQ(shot.size(), QSize(int(width * ratio), int(height * ratio)));
            // The dimmed cover darkens the page; the window in its middle stays white.
            EXPECT_LT(qGray(shot.pixel(int(5 * ratio), int(300 * ratio))), 250);
            // The sample is taken 40 below the centre because an exact match with white needs bare
            // window ground, clear of the text and the bar.
            const QPointF centre = dialog.RectContents()->AbsoluteRect().center();
            EXPECT_EQ(shot.pixelColor(int(centre.x() * ratio), int((centre.y() + 40) * ratio)),
                      QColor(Qt::white));
            // The toast stands over everything, slate grey near its left end.
            const QPointF strip = toast->AbsoluteRect().topLeft() + QPointF(4, 12);
            EXPECT_EQ(shot.pixelColor(int(strip.x() * ratio), int(strip.y() * ratio)),
                      QColor(0x70, 0x80, 0x90));
        }
        // Closes the dialog first so that the next pictures show the busy overlay without it.
        dialog.setIsOpen(false);
        ShowInterminatedDialog(screen.MainLayout(), "Carregando...");
        for (qreal ratio : {1.0, 2.0})
            EXPECT_TRUE(
                KeepShot(RenderAt(screen, ratio), QString("base-form-%1-busy@%2.png").arg(name).arg(ratio)));
        // The overlay was shown on this screen's main layout, so it is taken down before the
        // screen is destroyed at the end of the round.
        HideInterminatedDialog();
    }
}
