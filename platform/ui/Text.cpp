#include "platform/ui/Text.h"

#include <QPainter>
#include <cmath>

TText::TText(QWidget* parent) : TControl(parent) {
    SetHitTest(false);
    SetSize(100, 17);
}

void TText::Changed() {
    if (FAutoSize) {
        const QSizeF size =
            FWordWrap ? TextFont().BoundingRect(QRectF(0, 0, Width(), 1e6), AlignmentFlags(), FText).size()
                      : MeasureText(FText);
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

TTextFont TText::TextFont() const {
    QFont font = this->font();
    if (!FFamily.isEmpty())
        font.setFamily(FFamily);
    font.setBold(FBold);
    return {font, FFontSize};
}

QSizeF TText::MeasureText(const QString& text) const {
    return TextFont().Measure(text);
}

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
    const TTextFont font = TextFont();
    canvas.setPen(FFontColor);
    canvas.setOpacity(AbsoluteOpacity());
    QString text = FText;
    if (FTrimming && !FWordWrap)
        text = font.Elided(FText, Qt::ElideRight, Width());
    font.Draw(canvas, LocalRect(), AlignmentFlags(), text);
}

TLabel::TLabel(QWidget* parent) : TText(parent) {
    SetHorzTextAlign(TTextAlign::Leading);
}
