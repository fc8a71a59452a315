/*
 * Draws widgets into images and judges the result. ScreenFaults walks the visible controls under a
 * screen, checks where each lies and looks in the shot for something drawn where text should be.
 * It then searches for the wanted texts, adds what CutTexts finds and checks the filled controls.
 * The shot must be of the same screen at its present size, because positions in layout units are
 * turned into pixels by the shot's own ratio.
 */
#include "tests/support/Shots.h"

#include "platform/ui/Rectangle.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/Text.h"
#include "tests/support/TempHome.h"

#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The control's rectangle in the coordinates of the screen it is part of.
QRectF RectOnScreen(const TControl& control, const QWidget& screen) {
    QRectF r = control.AbsoluteRect();
    // Makes the root's corner 0,0, as it is in the shot: with the root at 100,40, a control at
    // 130,50 lands at 30,10.
    if (const auto* root = qobject_cast<const TControl*>(&screen); root && !root->isWindow())
        r.translate(-root->AbsoluteRect().topLeft());
    return r;
}

// Whether the shot is one colour over the rectangle (in layout units) wherever the screen lies.
bool FlatIn(const QImage& shot, const QRectF& area, const QRectF& window) {
    const qreal ratio = shot.devicePixelRatio();
    const QRectF seen = area.intersected(window);
    // Rounds inwards so that only pixels wholly inside count. At ratio 1.5 an area from 10.5 to
    // 20.5 spans 15.75 to 30.75, which gives pixels 16 to 29; a neighbour's colour on a shared
    // edge pixel cannot pass for content.
    const QRect pixels(QPoint(int(std::ceil(seen.left() * ratio)), int(std::ceil(seen.top() * ratio))),
                       QPoint(int(std::floor(seen.right() * ratio)) - 1, int(std::floor(seen.bottom() * ratio)) - 1));
    // An area outside the window, or too thin to hold a whole pixel, counts as flat, so callers
    // report it as not drawn.
    if (pixels.isEmpty())
        return true;
    const QRgb first = shot.pixel(pixels.topLeft());
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            if (shot.pixel(x, y) != first)
                return false;
    return true;
}

bool InScrollBox(const QWidget& widget, const QWidget& screen) {
    // Stops at the screen: a scroll box around the screen itself does not excuse its controls.
    for (const QWidget* w = widget.parentWidget(); w && w != &screen; w = w->parentWidget())
        if (qobject_cast<const TScrollContent*>(w))
            return true;
    return false;
}

QString Name(const TControl& control) {
    const QString name = control.objectName().isEmpty() ? control.StyleName() : control.objectName();
    return QString("%1 \"%2\"").arg(control.metaObject()->className(), name);
}

} // namespace

QImage RenderAt(QWidget& widget, qreal ratio) {
    QImage shot(widget.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    // Set before rendering, so that painting in layout units fills the enlarged image.
    shot.setDevicePixelRatio(ratio);
    // A new QImage has undefined pixels, and the widget may not paint them all.
    shot.fill(Qt::transparent);
    widget.render(&shot);
    return shot;
}

bool KeepShot(const QImage& shot, const QString& name) {
    const QString folder = qEnvironmentVariable("SARVELINKO_SHOTS");
    // The result of this extra copy is dropped; the return value speaks for the test's folder
    // alone.
    if (!folder.isEmpty())
        shot.save(folder + "/" + name);
    return shot.save(TestHome() + name);
}

bool NearColor(const QColor& a, const QColor& b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

TRectangle* Ground(TControl* parent, const QColor& color) {
    auto* ground = new TRectangle(parent);
    ground->SetAlign(TAlignLayout::Client);
    ground->Fill()->SetColor(color);
    ground->Stroke()->SetKind(TBrushKind::None);
    return ground;
}

QStringList CutTexts(QWidget& root) {
    QStringList cut;
    for (const TText* text : root.findChildren<TText*>()) {
        // A trimmed text ends in "..." by design.
        if (text->Text().isEmpty() || !text->isVisibleTo(&root) || text->Trimming())
            continue;
        // Wrapped text is laid out in its own width with practically no height limit, then its
        // height is compared; unwrapped text is judged by its width alone.
        const bool fits =
            text->WordWrap()
                ? text->TextFont()
                          .BoundingRect(QRectF(0, 0, text->Width(), 1e6), Qt::TextWordWrap, text->Text())
                          .height() <= text->Height()
                : text->DrawnFont().HorizontalAdvance(text->Text()) <= text->Width();
        if (!fits)
            cut.append(text->Text());
    }
    return cut;
}

QStringList ScreenFaults(QWidget& screen, const QImage& shot, const QStringList& texts,
                         const QList<const TControl*>& filled) {
    QStringList faults;
    const QRectF window(QPointF(0, 0), QSizeF(screen.size()));
    // Half a unit of rounding where a control meets the window's edge.
    const QRectF tolerated = window.adjusted(-0.5, -0.5, 0.5, 0.5);
    QStringList shown;
    for (const TControl* control : screen.findChildren<TControl*>()) {
        if (!control->isVisibleTo(&screen))
            continue;
        const QRectF r = RectOnScreen(*control, screen);
        const bool held = InScrollBox(*control, screen);
        if (!held && !r.isEmpty() && !tolerated.contains(r))
            faults << QString("%1 lies outside the window: %2,%3 %4x%5")
                          .arg(Name(*control))
                          .arg(r.x())
                          .arg(r.y())
                          .arg(r.width())
                          .arg(r.height());
        // Labels, edits and lists: the controls that publish the text they show.
        const QString text = control->property("Text").toString();
        // Text scrolled wholly out of the window does not count as shown, though its place is no
        // fault.
        if (text.trimmed().isEmpty() || !window.intersects(r))
            continue;
        shown << text;
        if (FlatIn(shot, r, window))
            faults << QString("\"%1\" is not drawn").arg(text);
    }
    // Part of a longer text is enough: "Pedido" is met by "Pedido 12".
    for (const QString& text : texts)
        if (std::none_of(shown.begin(), shown.end(), [&](const QString& s) { return s.contains(text); }))
            faults << QString("\"%1\" is not shown").arg(text);
    for (const QString& cut : CutTexts(screen))
        faults << QString("\"%1\" is cut").arg(cut);
    for (const TControl* control : filled)
        if (!control->isVisibleTo(&screen) || FlatIn(shot, RectOnScreen(*control, screen), window))
            faults << QString("%1 shows nothing").arg(Name(*control));
    return faults;
}
