#pragma once
// Taps sent through a window the way the windowing system sends them, so that Qt's routing and
// mouse grabs take part as they do for a finger. Main thread only.

#include <QPointF>

class QWidget;

// A press and a release of the left button at a point of the window's own coordinates.
void TapWindow(QWidget& window, const QPointF& point);
