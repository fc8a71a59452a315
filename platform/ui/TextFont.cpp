/*
 * Measures and draws text in a QFont enlarged by FFactor. Lengths passed in are multiplied by the
 * factor and results divided by it, so callers see layout units only. Draw() uses the same
 * enlarged font, which keeps drawn text in step with its measurements.
 */
#include "platform/ui/TextFont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {
// Sizes are kept to a sixteenth of a unit; a whole size needs no scaling at all.
constexpr int LargestFactor = 16;
constexpr qreal SizeTolerance = 1e-3;
} // namespace

// The factor doubles until the enlarged size is whole: 12.5 stops at 2 with 25 pixels. A size such
// as 12.3 runs to 16, where 196.8 is rounded to 197 pixels.
TTextFont::TTextFont(const QFont& base, qreal size) : FFont(base), FSize(std::max<qreal>(size, 0.0625)) {
    int factor = 1;
    while (factor < LargestFactor && std::abs(FSize * factor - std::round(FSize * factor)) > SizeTolerance)
        factor *= 2;
    FFactor = factor;
    FFont.setPixelSize(std::max(1, int(std::lround(FSize * factor))));
}

qreal TTextFont::Height() const {
    return QFontMetricsF(FFont).height() / FFactor;
}

qreal TTextFont::Ascent() const {
    return QFontMetricsF(FFont).ascent() / FFactor;
}

qreal TTextFont::HorizontalAdvance(const QString& text) const {
    return QFontMetricsF(FFont).horizontalAdvance(text) / FFactor;
}

QSizeF TTextFont::Measure(const QString& text) const {
    return {HorizontalAdvance(text), Height()};
}

QRectF TTextFont::BoundingRect(const QRectF& r, int flags, const QString& text) const {
    const QRectF scaled(r.topLeft() * FFactor, r.size() * FFactor);
    const QRectF bounds = QFontMetricsF(FFont).boundingRect(scaled, flags, text);
    return {bounds.topLeft() / FFactor, bounds.size() / FFactor};
}

QString TTextFont::Elided(const QString& text, Qt::TextElideMode mode, qreal width) const {
    return QFontMetricsF(FFont).elidedText(text, mode, width * FFactor);
}

void TTextFont::Draw(QPainter& canvas, const QRectF& r, int flags, const QString& text) const {
    canvas.save();
    canvas.setFont(FFont);
    if (FFactor != 1) {
        // Moving the origin to the corner of r first means only the size has to be multiplied by
        // the factor.
        canvas.translate(r.topLeft());
        canvas.scale(1 / FFactor, 1 / FFactor);
        canvas.drawText(QRectF(QPointF(0, 0), r.size() * FFactor), flags, text);
    } else
        canvas.drawText(r, flags, text);
    canvas.restore();
}
