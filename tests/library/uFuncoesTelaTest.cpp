#include "library/uFuncoesTela.h"

#include "platform/sys/Exception.h"
#include "platform/ui/EventGuard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QMessageBox* OpenMessageBox() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            return box;
    return nullptr;
}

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
        while (QMessageBox* box = OpenMessageBox())
            box->done(0);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

class TFakeHost final : public TFormHost {
public:
    void Load(QWidget* form) override { Loaded.append(form); }
    void Unload(QWidget* form) override { Unloaded.append(form); }
    QList<QWidget*> Loaded, Unloaded;
};

class TStrayForm final : public QWidget {
    Q_OBJECT
};

} // namespace

TEST_F(MessageBoxSysTest, ReturnsAtOnceAndHandsThePressedButtonToTheCallback) {
    QList<TModalResult> answers;
    MessageBoxSys("Deseja excluir o pedido?", TMsgDlgType::mtConfirmation, mbYes | mbNo,
                  [&](TModalResult result) { answers.append(result); });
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

    ButtonOf(box, "Sim")->click();
    EXPECT_EQ(answers, QList<TModalResult>{mrYes});
    EXPECT_EQ(OpenMessageBox(), nullptr);

    MessageBoxSys("Outra?", TMsgDlgType::mtConfirmation, mbYes | mbNo,
                  [&](TModalResult r) { answers.append(r); });
    ButtonOf(OpenMessageBox(), QString::fromUtf8("Não"))->click();
    EXPECT_EQ(answers, (QList<TModalResult>{mrYes, mrNo}));
}

TEST_F(MessageBoxSysTest, InformsWithoutCallbackAndClosingWithoutAButtonIsCancel) {
    MessageBoxSys("Pedido enviado.", TMsgDlgType::mtInformation, mbOK);
    QMessageBox* box = OpenMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), QString::fromUtf8("Informação"));
    ButtonOf(box, "OK")->click();
    EXPECT_EQ(OpenMessageBox(), nullptr);

    TModalResult answer = mrNone;
    MessageBoxSys("Falhou.", TMsgDlgType::mtError, {}, [&](TModalResult r) { answer = r; });
    box = OpenMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_NE(ButtonOf(box, "OK"), nullptr); // no buttons asked: OK
    box->close();
    EXPECT_EQ(answer, mrCancel);
}

TEST_F(MessageBoxSysTest, AFailingCallbackIsReportedNotRaised) {
    QStringList reported;
    Ui::SetExceptionHandler([&](const QString& message) { reported << message; });
    MessageBoxSys("Salvar?", TMsgDlgType::mtConfirmation, mbYes | mbNo,
                  [](TModalResult) { throw Exception("Falha ao salvar o cliente."); });
    ButtonOf(OpenMessageBox(), "Sim")->click();
    Ui::SetExceptionHandler({});
    EXPECT_EQ(reported, QStringList{"Falha ao salvar o cliente."});
}

TEST(uFuncoesTela, ScreensGoThroughTheRegisteredHost) {
    TFakeHost host;
    RegisterFormHost(&host);
    QWidget screen;
    LoadForm(&screen);
    UnloadForm(&screen);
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
    EXPECT_EQ(DispRes(), 0);
    RegisterDisplayResolution([] { return 1280; });
    EXPECT_EQ(DispRes(), 1280);
    RegisterDisplayResolution({});
    EXPECT_EQ(Gap(nullptr), 0);
}

TEST(uFuncoesTela, ClearFormFreesOnlyScreensOfThatClass) {
    QPointer<QWidget> first = new TStrayForm;
    QPointer<QWidget> child = new TStrayForm;
    child->setParent(first); // freed with its parent, not twice
    QPointer<QWidget> other = new QWidget;
    ClearForm<TStrayForm>();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(child.isNull());
    ASSERT_FALSE(other.isNull());
    std::unique_ptr<QWidget> cleanup(other.data());
}

TEST(uFuncoesTela, WaitRunsEventsUntilTheTimeHasPassed) {
    bool timerRan = false;
    QTimer::singleShot(10, [&] { timerRan = true; });
    QElapsedTimer clock;
    clock.start();
    Wait(60);
    EXPECT_GE(clock.elapsed(), 59);
    EXPECT_TRUE(timerRan);
}

#include "uFuncoesTelaTest.moc"
