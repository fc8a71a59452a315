#pragma once
// A font at a size in layout units that may be fractional. Qt fonts take whole pixel sizes
// only, so the text is laid out in the same font a whole number of times larger and drawn
// scaled down by that number: 12.5 units stay 12.5, not 13. User-interface thread only.

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

class TTextFont final {
public:
    TTextFont(const QFont& base, qreal size);

    qreal Size() const { return FSize; }
    // The font the text is laid out in, Factor() times the size.
    const QFont& LayoutFont() const { return FFont; }
    qreal Factor() const { return FFactor; }

    qreal Height() const;
    qreal Ascent() const;
    qreal HorizontalAdvance(const QString& text) const;
    // The size of a text on one line: its advance and the line height.
    QSizeF Measure(const QString& text) const;
    // The rectangle a text takes when drawn in r with Qt alignment and wrap flags.
    QRectF BoundingRect(const QRectF& r, int flags, const QString& text) const;
    QString Elided(const QString& text, Qt::TextElideMode mode, qreal width) const;
    // Draws a text in r with Qt alignment and wrap flags, in the painter's pen.
    void Draw(QPainter& canvas, const QRectF& r, int flags, const QString& text) const;

private:
    QFont FFont;
    qreal FSize;
    qreal FFactor = 1;
};
