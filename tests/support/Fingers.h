#pragma once
// Taps as Qt delivers them: to the widget under a point of a window, press then release.
// Main thread only.

#include "platform/ui/UiTypes.h"

#include <QObject>
#include <QPoint>

class QWidget;

// One step of a recognised gesture as the gesture manager hands it to a control.
TGestureEventInfo GestureStep(int id, int flags, QPointF at, int distance = 0);

// Presses and lifts the finger at a point of the window.
void Tap(QWidget& window, const QPoint& at);
// The same tap handed to the window itself, as the windowing system does, so that Qt's routing and
// mouse grabs take part (a widget that changes under the finger between press and release).
void TapWindow(QWidget& window, const QPointF& at);
// A tap as the windowing system delivers it, at a point of the widget (its own coordinates): through
// the widget's window, spontaneous, so that Qt gives the focus on the press, scales the point by the
// display's ratio and grabs the mouse until the release.
void TapAsSystem(QWidget& widget, const QPoint& at);

// Key presses posted to a widget as the windowing system posts them, counted as the event loop hands them
// over: a screen that holds the user-interface thread, or waits in a loop of its own, lets none through
// until it returns to the main loop.
class TTeclasPostadas final : public QObject {
public:
    explicit TTeclasPostadas(QWidget& alvo);
    void Postar();
    int Tratadas() const { return FTratadas; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& FAlvo;
    int FTratadas = 0;
};
