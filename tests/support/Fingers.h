#pragma once
// Taps as Qt delivers them: to the widget under a point of a window, press then release.
// Main thread only.

#include <QPoint>

class QWidget;

// Presses and lifts the finger at a point of the window.
void Tap(QWidget& window, const QPoint& at);
