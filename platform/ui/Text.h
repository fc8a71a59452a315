#pragma once
// Text drawn inside the control's rectangle with a font given in layout units, a colour,
// horizontal and vertical alignment, word wrap, trimming with "..." and, optionally, a size
// that follows the text. Ampersands show as typed. User-interface thread only.

#include "platform/ui/Control.h"
#include "platform/ui/TextFont.h"

#include <QColor>

class TText : public TControl {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(float FontSize READ FontSize WRITE SetFontSize)
    Q_PROPERTY(QColor FontColor READ FontColor WRITE SetFontColor)
    Q_PROPERTY(Ui::TTextAlign HorzTextAlign READ HorzTextAlign WRITE SetHorzTextAlign)
    Q_PROPERTY(Ui::TTextAlign VertTextAlign READ VertTextAlign WRITE SetVertTextAlign)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)

public:
    explicit TText(QWidget* parent = nullptr);

    const QString& Text() const { return FText; }
    void SetText(const QString& value);
    float FontSize() const { return FFontSize; }
    void SetFontSize(float value);
    QString FontFamily() const { return FFamily; }
    void SetFontFamily(const QString& value);
    bool FontBold() const { return FBold; }
    void SetFontBold(bool value);
    const QColor& FontColor() const { return FFontColor; }
    void SetFontColor(const QColor& value);
    TTextAlign HorzTextAlign() const { return FHorzAlign; }
    void SetHorzTextAlign(TTextAlign value);
    TTextAlign VertTextAlign() const { return FVertAlign; }
    void SetVertTextAlign(TTextAlign value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);
    // Text that does not fit on its line ends in "...".
    bool Trimming() const { return FTrimming; }
    void SetTrimming(bool value);
    // The control takes the size of its text (one line unless it wraps at its width).
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    // A line too long for the control is drawn in a smaller font, down to a floor, and ends in
    // "..." only when even that does not fit; for captions whose room is fixed, such as titles.
    bool ShrinkToFit() const { return FShrinkToFit; }
    void SetShrinkToFit(bool value);

    // The font in which the text is drawn, at the font size in layout units.
    TTextFont TextFont() const;
    // The size a text takes in this control's font, on one line.
    QSizeF MeasureText(const QString& text) const;
    // The font the text is actually drawn in: TextFont(), or a smaller one when it shrinks to fit.
    TTextFont DrawnFont() const;

protected:
    void Paint(QPainter& canvas) override;

private:
    void Changed();
    int AlignmentFlags() const;
    // The control's font with the family and weight set, before sizing.
    QFont BaseFont() const;

    QString FText;
    float FFontSize = 12;
    QString FFamily;
    bool FBold = false;
    QColor FFontColor{Qt::black};
    TTextAlign FHorzAlign = TTextAlign::Center;
    TTextAlign FVertAlign = TTextAlign::Center;
    bool FWordWrap = false;
    bool FTrimming = false;
    bool FAutoSize = false;
    bool FShrinkToFit = false;
};

// A caption: text aligned to the leading edge that lets taps through.
class TLabel : public TText {
    Q_OBJECT

public:
    explicit TLabel(QWidget* parent = nullptr);
};
