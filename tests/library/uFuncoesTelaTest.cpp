/*
 * Tests message boxes that do not block, the passing of screens to a registered host, and the
 * helpers for display resolution, clearing screens and waiting. MessageBoxSys returns while its
 * box is still open, so the tests find the box among the top-level windows, press a button and
 * look at what the callback received. The form host and the resolution function are registered
 * globally, and each test that sets one removes it again.
 */
#include "library/uFuncoesTela.h"

#include "platform/sys/Exception.h"
#include "platform/ui/EventGuard.h"
#include "library/MaterialIcons.h"
#include "tests/support/Shots.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Considers visible boxes alone, so a box that has been closed but not yet deleted is not
// returned. Null means none is open.
QMessageBox* OpenMessageBox() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            return box;
    return nullptr;
}

// Compares the full caption, so translated names such as Sim must match exactly; null if the box
// has no such button.
QAbstractButton* ButtonOf(QMessageBox* box, const QString& text) {
    for (QAbstractButton* button : box->buttons())
        if (button->text() == text)
            return button;
    return nullptr;
}

// Closes whatever message box a test leaves open.
class MessageBoxSysTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Each done(0) hides a box, which takes it out of the search, so the loop ends once none
        // is visible.
        while (QMessageBox* box = OpenMessageBox())
            box->done(0);
        // Deferred deletes wait for an event loop. Sending them here frees the closed boxes before
        // the next test.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// Records the calls and neither shows nor frees the forms, so a test can tell that the work went
// to the host.
class TFakeHost final : public TFormHost {
public:
    void Load(QWidget* form) override { Loaded.append(form); }
    void Unload(QWidget* form) override { Unloaded.append(form); }
    QList<QWidget*> Loaded, Unloaded;
};

// A class of its own, so that ClearForm can tell these widgets from plain ones.
class TStrayForm final : public QWidget {
    Q_OBJECT
};

} // namespace

TEST_F(MessageBoxSysTest, ReturnsAtOnceAndHandsThePressedButtonToTheCallback) {
    QList<TModalResult> answers;
    MessageBoxSys("Deseja excluir o pedido?", TMsgDlgType::mtConfirmation, mbYes | mbNo,
                  [&](TModalResult result) { answers.append(result); });
    // Still empty, because the call came back before a button was pressed.
    EXPECT_TRUE(answers.isEmpty());

    QMessageBox* box = OpenMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Deseja excluir o pedido?");
    EXPECT_EQ(box->windowTitle(), "Confirmação");
    EXPECT_EQ(box->buttons().size(), 2);
    const QPixmap picture = box->grab();
    EXPECT_FALSE(picture.isNull());
    if (const QString folder = qEnvironmentVariable("SARVELINKO_SHOTS"); !folder.isEmpty())
        picture.save(folder + "/MessageBoxSys.png");

    // click() runs the callback before it returns, so the answer can be checked on the next line.
    ButtonOf(box, "Sim")->click();
    EXPECT_EQ(answers, QList<TModalResult>{mrYes});
    EXPECT_EQ(OpenMessageBox(), nullptr);

    MessageBoxSys("Outra?", TMsgDlgType::mtConfirmation, mbYes | mbNo,
                  [&](TModalResult r) { answers.append(r); });
    ButtonOf(OpenMessageBox(), QString::fromUtf8("Não"))->click();
    EXPECT_EQ(answers, (QList<TModalResult>{mrYes, mrNo}));
}

// At pixel ratio 2 the icon is the font's glyph drawn at that ratio: every pixel of the icon
// matches the glyph drawn afresh over the box's ground, with no edges blurred by enlarging.
TEST_F(MessageBoxSysTest, IconsAreTheFontsGlyphsSharpAtRatioTwo) {
    // Information and confirmation share one colour and differ in the glyph alone.
    const struct {
        TMsgDlgType tipo;
        const char* icone;
        QColor cor;
    } casos[] = {{TMsgDlgType::mtWarning, "warning", QColor(0xF9, 0xA8, 0x25)},
                 {TMsgDlgType::mtError, "error", QColor(0xD3, 0x2F, 0x2F)},
                 {TMsgDlgType::mtInformation, "info", QColor(0x19, 0x76, 0xD2)},
                 {TMsgDlgType::mtConfirmation, "help", QColor(0x19, 0x76, 0xD2)}};
    for (const auto& c : casos) {
        MessageBoxSys("Mensagem.", c.tipo, mbOK);
        QMessageBox* box = OpenMessageBox();
        ASSERT_NE(box, nullptr);
        // This is the object name Qt itself gives to the icon label of a QMessageBox.
        auto* label = box->findChild<QLabel*>("qt_msgboxex_icon_label");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->contentsRect().size(), QSize(40, 40)) << c.icone;
        const QImage shot = RenderAt(*box, 2);
        EXPECT_TRUE(KeepShot(shot, QString("message-%1@2.png").arg(c.icone)));
        // The label's corner is in logical units and the picture in device pixels, so the corner
        // is doubled and the 40x40 icon covers 80x80.
        const QRect area(label->mapTo(box, label->contentsRect().topLeft()) * 2, QSize(80, 80));
        const QImage icone = shot.copy(area);

        QImage esperado(80, 80, QImage::Format_ARGB32_Premultiplied);
        // With this ratio the painter below still works in logical units, and a 40x40 square fills
        // all 80x80 pixels.
        esperado.setDevicePixelRatio(2);
        // The corner pixel supplies the ground colour, so the test does not depend on the theme.
        esperado.fill(icone.pixelColor(0, 0));
        {
            // The painter ends with this block, before the image's pixels are read.
            QPainter canvas(&esperado);
            MaterialIcons::Draw(canvas, QRectF(0, 0, 40, 40), c.icone, c.cor);
        }
        int diferentes = 0, tinta = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 80; ++x) {
                // A tolerance of 10 allows for small rounding differences in blending.
                diferentes += NearColor(icone.pixelColor(x, y), esperado.pixelColor(x, y), 10) ? 0 : 1;
                // Counted in the expected picture. Without it, two empty squares would agree and
                // the test would pass; 1000 of the 6400 pixels is the least accepted.
                tinta += NearColor(esperado.pixelColor(x, y), c.cor, 10) ? 1 : 0;
            }
        EXPECT_EQ(diferentes, 0) << c.icone;
        EXPECT_GT(tinta, 1000) << c.icone; // the glyph itself was drawn, not an empty square
        // Closed before the next round, or OpenMessageBox could return this box again.
        box->done(0);
    }
}

TEST_F(MessageBoxSysTest, InformsWithoutCallbackAndClosingWithoutAButtonIsCancel) {
    MessageBoxSys("Pedido enviado.", TMsgDlgType::mtInformation, mbOK);
    QMessageBox* box = OpenMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), QString::fromUtf8("Informação"));
    ButtonOf(box, "OK")->click();
    EXPECT_EQ(OpenMessageBox(), nullptr);

    // Starts at mrNone, so the mrCancel found at the end can only have come from the callback.
    TModalResult answer = mrNone;
    MessageBoxSys("Falhou.", TMsgDlgType::mtError, {}, [&](TModalResult r) { answer = r; });
    box = OpenMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_NE(ButtonOf(box, "OK"), nullptr); // no buttons asked: OK
    // Closes the window without pressing the OK button, which is reported as mrCancel and not as
    // mrOk.
    box->close();
    EXPECT_EQ(answer, mrCancel);
}

TEST_F(MessageBoxSysTest, AFailingCallbackIsReportedNotRaised) {
    QStringList reported;
    Ui::SetExceptionHandler([&](const QString& message) { reported << message; });
    MessageBoxSys("Salvar?", TMsgDlgType::mtConfirmation, mbYes | mbNo,
                  [](TModalResult) { throw Exception("Falha ao salvar o cliente."); });
    ButtonOf(OpenMessageBox(), "Sim")->click();
    // Removed before the test ends, since the handler holds a reference to a local list.
    Ui::SetExceptionHandler({});
    EXPECT_EQ(reported, QStringList{"Falha ao salvar o cliente."});
}

TEST(uFuncoesTela, ScreensGoThroughTheRegisteredHost) {
    TFakeHost host;
    RegisterFormHost(&host);
    QWidget screen;
    LoadForm(&screen);
    UnloadForm(&screen);
    // The host is a local object, so its registration is withdrawn before it goes out of scope. It
    // also prepares the second half, where the same calls run without a host.
    RegisterFormHost(nullptr);
    EXPECT_EQ(host.Loaded, QList<QWidget*>{&screen});
    EXPECT_EQ(host.Unloaded, QList<QWidget*>{&screen});

    // Without a host the screen is a window of its own.
    LoadForm(&screen);
    EXPECT_TRUE(screen.isVisible());
    UnloadForm(&screen);
    EXPECT_FALSE(screen.isVisible());
}

TEST(uFuncoesTela, DispResComesFromTheMainWindow) {
    // With no function registered the resolution is 0.
    EXPECT_EQ(DispRes(), 0);
    RegisterDisplayResolution([] { return 1280; });
    EXPECT_EQ(DispRes(), 1280);
    // An empty function withdraws the registration, so later tests start from 0 again.
    RegisterDisplayResolution({});
    EXPECT_EQ(Gap(nullptr), 0);
}

TEST(uFuncoesTela, ClearFormFreesOnlyScreensOfThatClass) {
    // QPointer turns null when its widget is deleted, which lets the test ask about objects that
    // may be gone.
    QPointer<QWidget> first = new TStrayForm;
    QPointer<QWidget> child = new TStrayForm;
    child->setParent(first); // freed with its parent, not twice
    QPointer<QWidget> other = new QWidget;
    ClearForm<TStrayForm>();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(child.isNull());
    ASSERT_FALSE(other.isNull());
    // Frees the survivor at the end of the test, as it has no parent to do so.
    std::unique_ptr<QWidget> cleanup(other.data());
}

TEST(uFuncoesTela, WaitRunsEventsUntilTheTimeHasPassed) {
    bool timerRan = false;
    // This fires only if Wait processes events; a plain sleep would leave timerRan false.
    QTimer::singleShot(10, [&] { timerRan = true; });
    QElapsedTimer clock;
    clock.start();
    Wait(60);
    // Allows 1 ms less than the 60 asked for, since elapsed() reports whole milliseconds.
    EXPECT_GE(clock.elapsed(), 59);
    EXPECT_TRUE(timerRan);
}

#include "uFuncoesTelaTest.moc"
