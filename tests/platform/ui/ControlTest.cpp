/*
 * Drives controls on forms with synthetic mouse and wheel events and checks what their handlers
 * hear, along with creation by class name, lookup by name, display scale and visibility across
 * parents. Events go straight to a widget through sendEvent and are handled before it returns, so
 * counters can be read on the next line. The end of a wheel zoom is the exception and needs the
 * event loop to run.
 */
#include "platform/sys/Exception.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Edit.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Form.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/Text.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A move has no button of its own, hence NoButton for the event, while buttons tells which are
// held down. Callers pass Qt::NoButton on release because nothing is held any more. Qt's search
// for the widget under the point is skipped, as the event goes to w itself.
void SendMouse(QWidget* w, QEvent::Type type, QPointF local, Qt::MouseButtons buttons = Qt::LeftButton) {
    const QPointF global = w->mapToGlobal(local);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

} // namespace

TEST(Control, RegistryCreatesByClassNameAndStyleLookupIgnoresCase) {
    // Registration comes first, since creating an unregistered name throws, as the last block
    // shows.
    Ui::RegisterClass<TRectangle>();
    Ui::RegisterClass<TLabel>();
    std::unique_ptr<TControl> root(Ui::CreateControl("trectangle"));
    ASSERT_NE(qobject_cast<TRectangle*>(root.get()), nullptr);
    auto* label = qobject_cast<TLabel*>(Ui::CreateControl("TLabel", root.get()));
    ASSERT_NE(label, nullptr);
    label->SetStyleName("lblTitulo");
    label->setObjectName("lblNome");
    // The style name and the object name are two separate keys, both matched without regard to
    // case.
    EXPECT_EQ(Ui::FindStyleResource(root.get(), "LBLTITULO"), label);
    EXPECT_EQ(Ui::FindStyleResource(root.get(), "nada"), nullptr);
    EXPECT_EQ(Ui::FindComponent(root.get(), "LBLNOME"), label);
    try {
        Ui::CreateControl("TDesconhecido");
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Classe TDesconhecido não registrada.");
    }
}

TEST(Control, DisplayScaleComesFromTheFormOrIsTwoWithoutOne) {
    TForm form;
    auto* child = new TLayout(&form);
    EXPECT_EQ(child->Scale(), form.devicePixelRatioF());
    form.SetDisplayScale(1.5);
    EXPECT_EQ(child->Scale(), 1.5);
    TLayout alone;
    EXPECT_EQ(alone.Scale(), 2);
}

TEST(Control, VisibilityIsKeptAcrossParentsAndControlsWithoutParentNeverOpenWindows) {
    TLayout detached;
    detached.SetVisible(true);
    // Qt would show a widget without a parent as a window of its own, so the control stays off
    // screen even after SetVisible(true).
    EXPECT_FALSE(detached.isVisible());
    TForm form;
    form.show();
    auto* hidden = new TLayout;
    hidden->SetVisible(false);
    hidden->SetParent(&form);
    EXPECT_FALSE(hidden->isVisible());
    auto* shown = new TLayout;
    shown->SetParent(&form);
    // QWidget::setParent() hides the widget, so SetParent has to show it again, but not when it
    // was hidden on purpose as above.
    EXPECT_TRUE(shown->isVisible());
    // Made with its parent on a form already on screen: drawn, and found under the finger.
    auto* late = new TRectangle(&form);
    late->SetBounds(300, 300, 20, 20);
    EXPECT_TRUE(late->isVisible());
    EXPECT_EQ(form.childAt(310, 310), late);
}

TEST(Control, EditorsMadeOnAFormAlreadyShownAreDrawnAndTakeTheFinger) {
    TForm form;
    form.SetSize(400, 400);
    form.show();
    const std::function<TControl*(QWidget*)> editores[] = {
        [](QWidget* p) -> TControl* { return new TEdit(p); },
        [](QWidget* p) -> TControl* { return new TDateEdit(p); },
        [](QWidget* p) -> TControl* { return new TMemo(p); },
    };
    for (const auto& novo : editores) {
        TControl* editor = novo(&form);
        editor->SetBounds(20, 20, 200, 60);
        QWidget* parte = editor->findChild<QWidget*>();
        ASSERT_NE(parte, nullptr);
        EXPECT_TRUE(parte->isVisible()) << editor->metaObject()->className();
        QWidget* sobDedo = form.childAt(120, 50);
        // childAt() returns the deepest widget, which may be the inner part itself or something
        // within it.
        EXPECT_TRUE(sobDedo == parte || parte->isAncestorOf(sobDedo)) << editor->metaObject()->className();
        // The editors share one spot, so each must go before the next is looked up there.
        delete editor;
    }
}

TEST(Control, TapsClickAndHitTestFalseLetsThemThrough) {
    TForm form;
    form.SetSize(200, 200);
    auto* back = new TRectangle(&form);
    back->SetAlign(TAlignLayout::Client);
    auto* front = new TRectangle(&form);
    front->SetBounds(0, 0, 100, 100);
    front->SetHitTest(false);
    form.show();
    int backClicks = 0, frontClicks = 0;
    back->SetOnClick([&](QObject*) { ++backClicks; });
    front->SetOnClick([&](QObject*) { ++frontClicks; });
    // front was made later and lies on top, yet with hit testing off the lookup passes through it.
    EXPECT_EQ(form.childAt(50, 50), back);
    SendMouse(back, QEvent::MouseButtonPress, {50, 50});
    SendMouse(back, QEvent::MouseButtonRelease, {50, 50}, Qt::NoButton);
    EXPECT_EQ(backClicks, 1);
    EXPECT_EQ(frontClicks, 0);
}

TEST(Control, ExceptionsOfHandlersNeverLeaveTheEventLoop) {
    QString reported;
    Ui::SetExceptionHandler([&](const QString& m) { reported = m; });
    TForm form;
    auto* r = new TRectangle(&form);
    r->SetOnClick([](QObject*) { throw Exception("Falhou"); });
    form.show();
    SendMouse(r, QEvent::MouseButtonPress, {5, 5});
    SendMouse(r, QEvent::MouseButtonRelease, {5, 5}, Qt::NoButton);
    // The handler captures a local variable, so it is removed before the test returns.
    Ui::SetExceptionHandler({});
    EXPECT_EQ(reported, "Falhou");
}

TEST(Gesture, DragMakesOnePanWithBeginAndEndAndNoClick) {
    TForm form;
    form.SetSize(300, 300);
    auto* target = new TRectangle(&form);
    target->SetBounds(10, 10, 200, 200);
    target->SetInteractiveGestures(Ui::igPan | Ui::igDoubleTap);
    auto* inner = new TRectangle(target); // the finger lands on a child
    inner->SetBounds(0, 0, 100, 100);
    form.show();
    QList<TGestureEventInfo> seen;
    target->SetOnGesture([&](QObject*, const TGestureEventInfo& info, bool&) { seen.append(info); });
    int clicks = 0;
    inner->SetOnClick([&](QObject*) { ++clicks; });

    SendMouse(inner, QEvent::MouseButtonPress, {20, 20});
    SendMouse(inner, QEvent::MouseMove, {22, 21}); // within the drag distance: nothing yet
    SendMouse(inner, QEvent::MouseMove, {60, 50});
    SendMouse(inner, QEvent::MouseMove, {80, 70});
    SendMouse(inner, QEvent::MouseButtonRelease, {80, 70}, Qt::NoButton);

    // Begin, two moves and end make four events. Begin carries the press point, 20 + 10 for the
    // position of target, and not the point where the drag was recognised.
    ASSERT_EQ(seen.size(), 4);
    EXPECT_EQ(seen[0].GestureID, igiPan);
    EXPECT_TRUE(seen[0].IsBegin());
    EXPECT_EQ(seen[0].Location, QPointF(30, 30)); // in form coordinates
    EXPECT_EQ(seen[2].Location, QPointF(90, 80));
    EXPECT_TRUE(seen[3].IsEnd());
    EXPECT_EQ(clicks, 0);

    seen.clear();
    SendMouse(inner, QEvent::MouseButtonPress, {20, 20});
    SendMouse(inner, QEvent::MouseButtonRelease, {20, 20}, Qt::NoButton);
    // Qt reports the second press of a double tap as MouseButtonDblClick in place of a press.
    SendMouse(inner, QEvent::MouseButtonDblClick, {20, 20});
    SendMouse(inner, QEvent::MouseButtonRelease, {20, 20}, Qt::NoButton);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].GestureID, igiDoubleTap);
    EXPECT_GE(clicks, 1);
}

TEST(Gesture, CtrlWheelZoomsLikeAPinchAndEndsWhenTheWheelRests) {
    TForm form;
    auto* image = new TRectangle(&form);
    image->SetBounds(0, 0, 100, 100);
    image->SetInteractiveGestures(Ui::igZoom);
    form.show();
    QList<TGestureEventInfo> seen;
    image->SetOnGesture([&](QObject*, const TGestureEventInfo& info, bool&) { seen.append(info); });
    for (int notch = 0; notch < 2; ++notch) {
        QWheelEvent wheel({50, 50}, image->mapToGlobal(QPointF(50, 50)), {}, {0, 120}, Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(image, &wheel);
    }
    // Two notches of 120 give a begin and two further events, and the distance has grown by 80 in
    // all.
    ASSERT_EQ(seen.size(), 3);
    EXPECT_TRUE(seen[0].IsBegin());
    EXPECT_EQ(seen[0].GestureID, igiZoom);
    EXPECT_EQ(seen[2].Distance - seen[0].Distance, 80);
    QElapsedTimer waited;
    waited.start();
    // A wheel has no release, so the end arrives later, while events are processed. The limit of
    // two seconds turns a missing end into a failed check instead of a hang.
    while (seen.size() < 4 && waited.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_EQ(seen.size(), 4);
    EXPECT_TRUE(seen[3].IsEnd());
}
