/*
 * Checks a panel form, which shows a designed panel in a window of its own, modal or not. SetPanel
 * moves the panel out of its host into that window and ties the two together in size, name and
 * lifetime. The tests then drive the window with Show, ShowModal, Close and key events sent to its
 * controls. The host is declared first in each test, so it is destroyed after the panel forms that
 * stand on the stack.
 */
#include "library/vcl/PanelForm.h"

#include "library/ModalResult.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// deleteLater only posts an event, which stays queued while no event loop runs. This delivers the
// queued deletions at once, for all receivers because of the null.
void RunDeferredDeletes() {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Sends the events straight to the target, so it needs no focus, and event filters still see them
// first.
void TypeKey(QWidget* target, Qt::Key key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

} // namespace

TEST(PanelForm, TheWindowTakesThePanelsSizeOrTheFormSize) {
    QWidget host;
    auto* sized = new TQKDesignPanel(&host);
    sized->resize(320, 200);
    TQKPanelForm withPanelSize(&host);
    withPanelSize.SetPanel(sized);
    EXPECT_EQ(sized->parentWidget(), withPanelSize.Form());
    EXPECT_EQ(withPanelSize.Form()->size(), QSize(320, 200));

    auto* empty = new TQKDesignPanel(&host);
    // A width of 0 counts as having no size, so the height of 50 is dropped too and both measures
    // come from the form: 400 by 250.
    empty->resize(0, 50);
    TQKPanelForm withFormSize(&host);
    withFormSize.SetFormWidth(400);
    withFormSize.SetFormHeight(250);
    withFormSize.SetPanel(empty);
    EXPECT_EQ(withFormSize.Form()->size(), QSize(400, 250));
    withFormSize.Show();
    EXPECT_EQ(empty->geometry(), withFormSize.Form()->rect()); // the panel fills the window
    withFormSize.Close();
}

TEST(PanelForm, ThePanelIsNamedAfterItsPanelForm) {
    QWidget host;
    auto* panel = new TQKDesignPanel(&host);
    TQKPanelForm form(&host);
    form.setObjectName("panelConfig");
    form.SetPanel(panel);
    EXPECT_EQ(panel->objectName(), "panelConfig_Panel");
    form.setObjectName("mdPanelDownload");
    EXPECT_EQ(panel->objectName(), "mdPanelDownload_Panel");
    // A name given to the panel directly does not last while it belongs to a panel form.
    panel->setObjectName("outro");
    EXPECT_EQ(panel->objectName(), "mdPanelDownload_Panel");
    EXPECT_GE(panel->Number(), 100000);
    EXPECT_LE(panel->Number(), 999999);
}

TEST(PanelForm, ShowModalAppliesTheSettingsEveryTime) {
    QWidget host;
    TQKPanelForm form(&host);
    form.SetPanel(new TQKDesignPanel(&host));
    form.FormConfig().Caption = QString::fromUtf8("Configurações");
    form.FormConfig().BorderStyle = TBorderStyle::bsToolWindow;
    form.FormConfig().Position = TFormPosition::poScreenCenter;

    QStringList captions;
    int shows = 0;
    form.Events().OnShow = [&](QObject*) { ++shows; };
    // ShowModal blocks, so the closing step is queued beforehand and runs once the modal loop is
    // turning. accept is copied because the timer fires after this lambda has returned; the other
    // captures are locals of the test and still alive then.
    const auto closeWhenShown = [&](bool accept) {
        QTimer::singleShot(0, [&, accept] {
            captions << form.Form()->windowTitle();
            if (accept)
                form.Form()->done(mrOk);
            else
                form.Close();
        });
    };
    closeWhenShown(false);
    // Closing without a result counts as cancel, whereas the mrOk passed to done comes back
    // unchanged.
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_TRUE(form.Form()->windowFlags().testFlag(Qt::Tool));

    // The caption is changed between two shows of the same window, so the settings must be read
    // again at each show.
    form.FormConfig().Caption = "Download";
    closeWhenShown(true);
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(captions, (QStringList{QString::fromUtf8("Configurações"), "Download"}));
    EXPECT_EQ(shows, 2);
}

TEST(PanelForm, CloseHandlersDecide) {
    QWidget host;
    TQKPanelForm form(&host);
    form.SetPanel(new TQKDesignPanel(&host));
    bool allow = false;
    QStringList seen;
    form.Events().OnCloseQuery = [&](QObject*, bool& canClose) { canClose = allow; };
    form.Events().OnClose = [&](QObject*, TCloseAction&) { seen << "close"; };
    form.Events().OnHide = [&](QObject*) { seen << "hide"; };
    form.Show();
    form.Close();
    EXPECT_TRUE(form.Form()->isVisible());
    allow = true;
    form.Close();
    EXPECT_FALSE(form.Form()->isVisible());
    // One pair of entries for two calls of Close: the refused one fired neither OnClose nor
    // OnHide.
    EXPECT_EQ(seen, (QStringList{"close", "hide"}));
}

TEST(PanelForm, KeyPreviewSeesTheKeysOfItsControlsFirst) {
    QWidget host;
    auto* panel = new TQKDesignPanel(&host);
    auto* edit = new QLineEdit(panel);
    TQKPanelForm form(&host);
    form.SetPanel(panel);
    QList<int> keys;
    form.SetOnKeyDown([&](QObject*, int& key, Qt::KeyboardModifiers) {
        keys << key;
        if (key == Qt::Key_X)
            key = 0; // swallowed
    });
    form.Show();
    TypeKey(edit, Qt::Key_A, "a");
    EXPECT_TRUE(keys.isEmpty()); // the edit used the key
    form.SetKeyPreview(true);
    TypeKey(edit, Qt::Key_B, "b");
    TypeKey(edit, Qt::Key_X, "x");
    EXPECT_EQ(keys, (QList<int>{Qt::Key_B, Qt::Key_X}));
    // The a was typed before the preview was on, the b went through the handler and on to the
    // edit, and the x was stopped by the handler.
    EXPECT_EQ(edit->text(), "ab");
    form.Close();
}

TEST(PanelForm, PanelAndPanelFormGoTogether) {
    QWidget host;
    auto* panel = new TQKDesignPanel(&host);
    QPointer<TQKPanelForm> form = new TQKPanelForm(&host);
    form->SetPanel(panel);
    // The unique_ptr is just a way to delete the panel. The panel form may follow through a
    // deferred deletion, so the queue is run before the check.
    std::unique_ptr<TQKDesignPanel>(panel).reset();
    RunDeferredDeletes();
    EXPECT_TRUE(form.isNull());

    QPointer<TQKDesignPanel> second = new TQKDesignPanel(&host);
    QPointer<TQKPanelForm> secondForm = new TQKPanelForm(&host);
    secondForm->SetPanel(second);
    // The same in the other direction: deleting the panel form takes its panel along.
    std::unique_ptr<TQKPanelForm>(secondForm.data()).reset();
    RunDeferredDeletes();
    EXPECT_TRUE(second.isNull());
}
