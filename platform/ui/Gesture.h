#pragma once
// Recognises gestures (pan, zoom, double tap, long tap) from mouse and touch events for the
// whole application and hands each step, as one gesture record, to the nearest control
// under the finger that asked for that gesture (TControl::SetInteractiveGestures).
// User-interface thread only.

#include "platform/ui/UiTypes.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QTimer>

class QWidget;
class TControl;

class TGestureManager final : public QObject {
    Q_OBJECT

public:
    // Starts watching the application's input; later calls do nothing.
    static void Install();
    // Whether the current press (or the last one, until the next press) became a gesture:
    // a finger that panned or held did not tap.
    static bool PressBecameGesture();
    // How long a finger must rest to make a long tap.
    static constexpr int LongTapMilliseconds = 500;
    // A wheel zoom ends when the wheel has rested this long.
    static constexpr int WheelZoomRestMilliseconds = 300;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TGestureManager();
    static TGestureManager& Instance();

    void Press(QWidget* widget, const QPointF& global);
    void Move(const QPointF& global);
    void Release(const QPointF& global);
    void DoubleTap(QWidget* widget, const QPointF& global);
    void LongTap();
    bool Touch(QWidget* widget, QEvent* event);
    // A desktop has no pinch: Ctrl with the wheel, or a touchpad's pinch, zooms instead.
    bool DesktopZoom(QWidget* widget, const QPointF& global, qreal step);
    void EndDesktopZoom();
    void Deliver(TControl* target, int gestureId, int flags, const QPointF& global, int distance = 0);
    static TControl* TargetFor(QWidget* widget, Ui::TInteractiveGesture gesture);

    QPointer<QWidget> FPressWidget;
    QPointF FPressGlobal;
    QPointer<TControl> FPanTarget;
    bool FGestured = false;
    QTimer FLongTapTimer;
    QPointer<TControl> FZoomTarget;
    bool FTouchTracking = false;
    QPointer<TControl> FDesktopZoomTarget;
    int FDesktopZoomDistance = 0;
    QPointF FDesktopZoomAt;
    QTimer FDesktopZoomEnd;
    // The last mouse event seen: Qt hands one event to each parent in turn.
    int FLastType = 0;
    quint64 FLastTimestamp = 0;
    QPointF FLastGlobal;
};
