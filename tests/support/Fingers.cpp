/*
 * Makes taps at three depths and counts posted keys. Tap picks the widget itself and sends to it
 * directly; TapWindow hands the events to the QWindow and leaves the choice to Qt; TapAsSystem
 * goes through Qt's test input.
 */
#include "tests/support/Fingers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

TGestureEventInfo GestureStep(int id, int flags, QPointF at, int distance) {
    TGestureEventInfo info;
    info.GestureID = id;
    info.Flags = flags;
    info.Location = at;
    info.Distance = distance;
    return info;
}

void Tap(QWidget& window, const QPoint& at) {
    // Press and release both go to the widget found here, even if another one covers the point
    // after the press. Where no child lies, the window itself receives them.
    QWidget* receiver = window.childAt(at);
    if (!receiver)
        receiver = &window;
    const QPointF local = receiver->mapFrom(&window, QPointF(at));
    const QPointF global = window.mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(receiver, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(receiver, &release);
}

void TapWindow(QWidget& window, const QPointF& at) {
    // The handle exists only once the window has a native window, so show it first.
    QWindow* handle = window.windowHandle();
    const QPointF global = window.mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(handle, &release);
}

void TapAsSystem(QWidget& widget, const QPoint& at) {
    QWidget* window = widget.window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, widget.mapTo(window, at));
}

TTeclasPostadas::TTeclasPostadas(QWidget& alvo) : FAlvo(alvo) {
    FAlvo.installEventFilter(this);
}

void TTeclasPostadas::Postar() {
    // The event queue takes ownership of the event.
    QCoreApplication::postEvent(&FAlvo, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
}

// Counts key presses on delivery, not on posting, and returns false so that the widget still gets
// them.
bool TTeclasPostadas::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &FAlvo && event->type() == QEvent::KeyPress)
        ++FTratadas;
    return false;
}
