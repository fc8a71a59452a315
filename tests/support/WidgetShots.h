#pragma once
// Helpers of the screen tests: pictures of a widget at a chosen device pixel ratio, kept in
// the test's data folder and, when SARVELINKO_SHOTS names a folder, there too; and taps sent
// through a window the way the windowing system sends them. Main thread only.

#include <QImage>
#include <QPointF>
#include <QString>

class QWidget;

// Renders widget at that device pixel ratio over white and saves it as name.
QImage RenderShot(QWidget& widget, qreal ratio, const QString& name);
// A press and a release of the left button at a point of the window's own coordinates,
// delivered to its window as a real tap is (grabs and routing included).
void TapWindow(QWidget& window, const QPointF& point);
