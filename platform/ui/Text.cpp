/*
 * Measures, fits and draws one text inside a control. Setters that change the space the text needs
 * end in Changed(), which resizes the control when AutoSize is on; colour, alignment, trimming and
 * shrinking only ask for a repaint. Paint() takes its font from DrawnFont(), so shrinking comes
 * before any cut to "...".
 */
#include "platform/ui/Text.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

TText::TText(QWidget* parent) : TControl(parent) {
    SetHitTest(false);
    SetSize(100, 17);
}

void TText::Changed() {
    if (FAutoSize) {
        // Wrapped text is laid out at the present width with a height of 1e6, in effect no limit,
        // so the lines decide the height; unwrapped text is measured as one line.
        const QSizeF size =
            FWordWrap ? TextFont().BoundingRect(QRectF(0, 0, Width(), 1e6), AlignmentFlags(), FText).size()
                      : MeasureText(FText);
        // Rounded up so the box is not smaller than the text: 40.2 by 14.1 becomes 41 by 15.
        SetSize(float(std::ceil(size.width())), float(std::ceil(size.height())));
    }
    update();
}

void TText::SetText(const QString& value) {
    if (value == FText)
        return;
    FText = value;
    Changed();
}

void TText::SetFontSize(float value) {
    FFontSize = value;
    Changed();
}

void TText::SetFontFamily(const QString& value) {
    FFamily = value;
    Changed();
}

void TText::SetFontBold(bool value) {
    FBold = value;
    Changed();
}

void TText::SetFontColor(const QColor& value) {
    FFontColor = value;
    update();
}

void TText::SetHorzTextAlign(TTextAlign value) {
    FHorzAlign = value;
    update();
}

void TText::SetVertTextAlign(TTextAlign value) {
    FVertAlign = value;
    update();
}

void TText::SetWordWrap(bool value) {
    FWordWrap = value;
    Changed();
}

void TText::SetTrimming(bool value) {
    FTrimming = value;
    update();
}

void TText::SetAutoSize(bool value) {
    FAutoSize = value;
    Changed();
}

void TText::SetShrinkToFit(bool value) {
    FShrinkToFit = value;
    update();
}

QFont TText::BaseFont() const {
    QFont font = this->font();
    if (!FFamily.isEmpty())
        font.setFamily(FFamily);
    font.setBold(FBold);
    return font;
}

TTextFont TText::TextFont() const {
    return {BaseFont(), FFontSize};
}

QSizeF TText::MeasureText(const QString& text) const {
    return TextFont().Measure(text);
}

TTextFont TText::DrawnFont() const {
    const TTextFont font = TextFont();
    // Wrapping text keeps its full size, because it can go on to another line.
    if (!FShrinkToFit || FWordWrap)
        return font;
    // At size 12 in a width of 100, a line needing 125 gets the factor 0.8: 9.6, floored to
    // 9.5625. One needing 200 would get 0.5, is held at 0.7 and ends at 8.375.
    const qreal needed = font.HorizontalAdvance(FText);
    if (needed <= Width())
        return font;
    // Below about two thirds of its size a caption stops reading as the same caption.
    constexpr qreal SmallestFactor = 0.7;
    // Down to a sixteenth of a unit, the step sizes are kept in, so the line never ends wider.
    const qreal size = std::floor(FFontSize * std::max(SmallestFactor, Width() / needed) * 16) / 16;
    return {BaseFont(), size};
}

// Both the wrapped measuring in Changed() and the drawing in Paint() take these flags, so the
// lines break under the same rules in both.
int TText::AlignmentFlags() const {
    int flags = 0;
    switch (FHorzAlign) {
    case TTextAlign::Leading:
        flags |= Qt::AlignLeft;
        break;
    case TTextAlign::Trailing:
        flags |= Qt::AlignRight;
        break;
    case TTextAlign::Center:
        flags |= Qt::AlignHCenter;
        break;
    }
    switch (FVertAlign) {
    case TTextAlign::Leading:
        flags |= Qt::AlignTop;
        break;
    case TTextAlign::Trailing:
        flags |= Qt::AlignBottom;
        break;
    case TTextAlign::Center:
        flags |= Qt::AlignVCenter;
        break;
    }
    if (FWordWrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

void TText::Paint(QPainter& canvas) {
    if (FText.isEmpty())
        return;
    const TTextFont font = DrawnFont();
    canvas.setPen(FFontColor);
    canvas.setOpacity(AbsoluteOpacity());
    QString text = FText;
    // The text is cut in the font already shrunk, so dots appear only when the smallest size is
    // still too wide. Wrapped text is left whole, since eliding treats it as a single line.
    if ((FTrimming || FShrinkToFit) && !FWordWrap)
        text = font.Elided(FText, Qt::ElideRight, Width());
    font.Draw(canvas, LocalRect(), AlignmentFlags(), text);
}

// Only the horizontal default changes; a label stays centred vertically.
TLabel::TLabel(QWidget* parent) : TText(parent) {
    SetHorzTextAlign(TTextAlign::Leading);
}
