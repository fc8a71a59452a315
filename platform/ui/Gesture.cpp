/*
 * One application-wide event filter sorts input into three paths. Left-button mouse events feed
 * Press, Move and Release; touches that begin over a control wanting zoom go through Touch, which
 * uses the same three for a single finger; Ctrl with the wheel and touchpad pinches go to
 * DesktopZoom. A pan or zoom keeps the target found at its start, and its steps go out through
 * Deliver flagged as begin, zero or end. A null FPressWidget means that no press is being
 * followed, and a set FPanTarget that a pan is running.
 */
#include "platform/ui/Gesture.h"

#include "platform/ui/Control.h"
#include "platform/ui/EventGuard.h"

#include <QApplication>
#include <QLineF>
#include <QMouseEvent>
#include <QTouchEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {
// Finger distances a desktop zoom starts from and moves by, per wheel notch and per unit of a
// touchpad's pinch.
constexpr int DesktopZoomStartDistance = 1000;
// One wheel notch up takes the distance from 1000 to 1040.
constexpr qreal WheelZoomStep = 40;
// A pinch step with value 0.1 adds 40 as well, the same as one wheel notch.
constexpr qreal PinchZoomStep = 400;
} // namespace

// Both timers are single-shot. A press starts the long-tap timer, and movement, release or a
// second finger stops it. Each desktop zoom step restarts the other one, so it fires only once the
// input has rested.
TGestureManager::TGestureManager() {
    FLongTapTimer.setSingleShot(true);
    FLongTapTimer.setInterval(LongTapMilliseconds);
    connect(&FLongTapTimer, &QTimer::timeout, this, [this] { Ui::GuardEvent([this] { LongTap(); }); });
    FDesktopZoomEnd.setSingleShot(true);
    FDesktopZoomEnd.setInterval(WheelZoomRestMilliseconds);
    connect(&FDesktopZoomEnd, &QTimer::timeout, this, [this] { EndDesktopZoom(); });
}

TGestureManager& TGestureManager::Instance() {
    // The initialiser runs once, so the filter is installed once. It needs qApp to exist already,
    // and the application then owns the manager as its parent.
    static TGestureManager* manager = [] {
        auto* m = new TGestureManager;
        m->setParent(qApp);
        qApp->installEventFilter(m);
        return m;
    }();
    return *manager;
}

void TGestureManager::Install() {
    Instance();
}

bool TGestureManager::PressBecameGesture() {
    // FGestured outlives the release, so a click handler that runs after it can still ask. Only
    // the next Press clears it.
    return Instance().FGestured;
}

// Walks from the widget itself up through its parents, so the innermost control that asked for the
// gesture wins. Null means that none did.
TControl* TGestureManager::TargetFor(QWidget* widget, Ui::TInteractiveGesture gesture) {
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* control = qobject_cast<TControl*>(w);
            control && control->InteractiveGestures().testFlag(gesture))
            return control;
    return nullptr;
}

bool TGestureManager::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPointF global = mouse->globalPosition();
        // Type, timestamp and position together identify an event. Without this test a press
        // travelling up to a parent would run Press again and put the parent in FPressWidget.
        if (event->type() == FLastType && mouse->timestamp() == FLastTimestamp && global == FLastGlobal)
            return false; // the same event on its way to a parent
        FLastType = event->type();
        FLastTimestamp = mouse->timestamp();
        FLastGlobal = global;
        if (event->type() == QEvent::MouseMove) {
            if (mouse->buttons() & Qt::LeftButton)
                Move(global);
        } else if (mouse->button() == Qt::LeftButton) {
            if (event->type() == QEvent::MouseButtonRelease)
                Release(global);
            else {
                // A press in the pixels a control takes only for its drawing belongs beneath.
                QWidget* receiver = TControl::ReceiverAt(widget, global);
                // Qt sends a double click in place of the second press, so it has to start a press
                // too, or the moves and release after it would follow nothing.
                Press(receiver, global);
                if (event->type() == QEvent::MouseButtonDblClick)
                    DoubleTap(receiver, global);
            }
        }
        // Mouse events are only observed here; the widgets still receive them.
        return false;
    }
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (!(wheel->modifiers() & Qt::ControlModifier))
            return false;
        // Qt reports 120 for one notch, so a delta of 240 gives a step of 80 and a fine wheel's 60
        // gives 20.
        return DesktopZoom(widget, wheel->globalPosition(), wheel->angleDelta().y() / 120.0 * WheelZoomStep);
    }
    case QEvent::NativeGesture: {
        auto* native = static_cast<QNativeGestureEvent*>(event);
        if (native->gestureType() != Qt::ZoomNativeGesture)
            return false;
        return DesktopZoom(widget, native->globalPosition(), native->value() * PinchZoomStep);
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        return Touch(widget, event);
    default:
        return false;
    }
}

void TGestureManager::Press(QWidget* widget, const QPointF& global) {
    FPressWidget = widget;
    FPressGlobal = global;
    FPanTarget = nullptr;
    FGestured = false;
    // The timer runs only if some control in the chain wants long taps.
    if (TargetFor(widget, Ui::igLongTap))
        FLongTapTimer.start();
}

void TGestureManager::Move(const QPointF& global) {
    if (!FPressWidget)
        return;
    if (!FPanTarget) {
        // Shorter movement counts as a finger at rest, so the press can still become a tap or a
        // long tap.
        if (QLineF(FPressGlobal, global).length() < QApplication::startDragDistance())
            return;
        // Real movement rules out a long tap even when no control takes the pan.
        FLongTapTimer.stop();
        FPanTarget = TargetFor(FPressWidget, Ui::igPan);
        if (!FPanTarget)
            return;
        FGestured = true;
        // The pan begins where the finger went down, so no movement is lost.
        Deliver(FPanTarget, igiPan, gfBegin, FPressGlobal);
    }
    // The move that starts a pan delivers two steps: the begin at the press point, then this one
    // at the current position.
    Deliver(FPanTarget, igiPan, 0, global);
}

void TGestureManager::Release(const QPointF& global) {
    FLongTapTimer.stop();
    if (FPanTarget)
        Deliver(FPanTarget, igiPan, gfEnd, global);
    FPanTarget = nullptr;
    FPressWidget = nullptr;
}

void TGestureManager::DoubleTap(QWidget* widget, const QPointF& global) {
    // A double tap is complete in one step, so it carries both flags.
    if (TControl* target = TargetFor(widget, Ui::igDoubleTap))
        Deliver(target, igiDoubleTap, gfBegin | gfEnd, global);
}

void TGestureManager::LongTap() {
    // FPressWidget is null after a release, and also when the pressed widget has been destroyed
    // while the finger rested.
    if (!FPressWidget || FPanTarget)
        return;
    if (TControl* target = TargetFor(FPressWidget, Ui::igLongTap)) {
        FGestured = true;
        Deliver(target, igiLongTap, gfBegin | gfEnd, FPressGlobal);
    }
}

bool TGestureManager::Touch(QWidget* widget, QEvent* event) {
    // Touches on controls that asked for zoom are taken here whole (one finger pans, two
    // zoom); elsewhere Qt turns them into mouse events, which pan and tap as a mouse does.
    auto* touch = static_cast<QTouchEvent*>(event);
    const QList<QEventPoint>& points = touch->points();
    // The choice is made when the first finger lands and holds until the touch ends, so one touch
    // sequence is not split between this class and Qt's mouse events.
    if (event->type() == QEvent::TouchBegin)
        FTouchTracking = TargetFor(widget, Ui::igZoom) != nullptr;
    if (!FTouchTracking || points.isEmpty())
        return false;
    const bool ending = event->type() == QEvent::TouchEnd || event->type() == QEvent::TouchCancel;
    const QPointF first = points[0].globalPosition();
    if (points.size() >= 2 && !ending) {
        const QPointF centre = (first + points[1].globalPosition()) / 2;
        // Fingers at (0, 0) and (300, 400) give a distance of 500 and a centre of (150, 200).
        const int distance = int(QLineF(first, points[1].globalPosition()).length());
        const bool lifting =
            points[0].state() == QEventPoint::Released || points[1].state() == QEventPoint::Released;
        if (!FZoomTarget) {
            // A pan already running must get its end before the zoom begins, so that a control
            // never has both open.
            if (FPanTarget)
                Release(centre);
            FLongTapTimer.stop();
            FGestured = true;
            FZoomTarget = TargetFor(widget, Ui::igZoom);
            if (FZoomTarget)
                Deliver(FZoomTarget, igiZoom, gfBegin, centre, distance);
        } else {
            // The step in which a finger lifts is itself the end of the zoom, so no separate end
            // follows it.
            Deliver(FZoomTarget, igiZoom, lifting ? gfEnd : 0, centre, distance);
            if (lifting)
                FZoomTarget = nullptr;
        }
    } else if (FZoomTarget) {
        // One finger left after a pinch: the zoom ends and no pan starts from the rest.
        Deliver(FZoomTarget, igiZoom, gfEnd, first);
        FZoomTarget = nullptr;
        // With no press widget, later Move calls return at once.
        FPressWidget = nullptr;
    } else if (event->type() == QEvent::TouchBegin)
        Press(widget, first);
    else if (ending)
        Release(first);
    else
        Move(first);
    if (ending)
        FTouchTracking = false;
    // True keeps the touch from the widget, since it has been handled here.
    return true;
}

// The first step finds the target and sends the begin; later steps go to the same target and
// anchor point even if the pointer has moved. False, when no control wants zoom, lets the event go
// on to its widget.
bool TGestureManager::DesktopZoom(QWidget* widget, const QPointF& global, qreal step) {
    if (!FDesktopZoomTarget) {
        FDesktopZoomTarget = TargetFor(widget, Ui::igZoom);
        if (!FDesktopZoomTarget)
            return false;
        FDesktopZoomDistance = DesktopZoomStartDistance;
        FDesktopZoomAt = global;
        Deliver(FDesktopZoomTarget, igiZoom, gfBegin, global, FDesktopZoomDistance);
    }
    // The fingers of a pinch move apart by the step.
    FDesktopZoomDistance = std::max(0, FDesktopZoomDistance + int(std::lround(step)));
    Deliver(FDesktopZoomTarget, igiZoom, 0, FDesktopZoomAt, FDesktopZoomDistance);
    // Starting a running timer restarts it, which puts off the end of the zoom.
    FDesktopZoomEnd.start();
    return true;
}

void TGestureManager::EndDesktopZoom() {
    // The end repeats the last distance. If the target was destroyed meanwhile, the QPointer is
    // null and nothing is sent.
    if (FDesktopZoomTarget)
        Deliver(FDesktopZoomTarget, igiZoom, gfEnd, FDesktopZoomAt, FDesktopZoomDistance);
    FDesktopZoomTarget = nullptr;
}

void TGestureManager::Deliver(TControl* target, int gestureId, int flags, const QPointF& global,
                              int distance) {
    TGestureEventInfo info;
    info.GestureID = gestureId;
    info.Flags = flags;
    // The location is relative to the target's window, not to the target itself.
    info.Location = target->window()->mapFromGlobal(global);
    info.Distance = distance;
    QPointer<TControl> guard(target);
    Ui::GuardEvent([&] {
        if (guard)
            guard->CMGesture(info);
    });
}
