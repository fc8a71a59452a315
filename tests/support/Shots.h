#pragma once
// Pictures of controls for the rendering tests: a widget drawn off screen at a device pixel
// ratio, kept in the test's data folder and, when SARVELINKO_SHOTS names a folder, there
// too, to be looked at. Main thread only.

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

class QWidget;
class TControl;
class TRectangle;

// The widget as the screen would show it at the ratio, in device pixels.
QImage RenderAt(QWidget& widget, qreal ratio);
// Saves the picture under the name; false when it could not be written.
bool KeepShot(const QImage& shot, const QString& name);
// Whether two colours differ by no more than tolerance in any channel (antialiasing rounds).
bool NearColor(const QColor& a, const QColor& b, int tolerance = 6);
// A plain ground of one colour filling the control, for controls to be pictured on.
TRectangle* Ground(TControl* parent, const QColor& color);
// The texts shown under root that their controls cut: a line wider than its control, or
// wrapped lines taller than it (texts meant to end in "..." aside).
QStringList CutTexts(QWidget& root);
// What is wrong with a picture of a screen (shot, as RenderAt took it), each fault as a line; empty
// when the screen shows every one of `texts` within the window in a visible control that publishes
// its text (a label, an edit, a list), cuts no text (CutTexts), keeps every visible control that no
// scroll box holds within the window, and draws something, not one flat colour, where each such text
// and each of `filled` lies.
QStringList ScreenFaults(QWidget& screen, const QImage& shot, const QStringList& texts,
                         const QList<const TControl*>& filled = {});
