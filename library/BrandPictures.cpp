/*
 * Paints the logo and the two splash pictures in code, at whatever size the caller asks for. Each
 * picture starts as a transparent image, and its parts are placed by fractions of the width and
 * height, so the layout scales with the size. The shoe is described once in a unit square and
 * stretched into a box chosen by the logo or the splash mark.
 */
#include "library/BrandPictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor BrandBlue(0x1E, 0x6F, 0xBA);
const QColor BrandOrange(0xF2, 0x8C, 0x28);
const QColor BrandGrey(0x5F, 0x60, 0x62);

QImage Blank(const QSize& size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A QImage made from a size alone has undefined pixels, so it has to be cleared before
    // anything is painted over it.
    image.fill(Qt::transparent);
    return image;
}

// A side view of a shoe in the unit square (toe to the right).
QPainterPath ShoeOutline() {
    QPainterPath shoe;
    shoe.moveTo(0.05, 0.30);
    shoe.cubicTo(0.10, 0.22, 0.30, 0.22, 0.36, 0.30);
    shoe.cubicTo(0.42, 0.42, 0.55, 0.45, 0.70, 0.52);
    shoe.cubicTo(0.85, 0.58, 0.97, 0.64, 0.97, 0.76);
    shoe.lineTo(0.97, 0.84);
    shoe.lineTo(0.05, 0.84);
    shoe.closeSubpath();
    return shoe;
}

// Maps the unit square onto box; save and restore keep that scaling away from the text painted
// later. The sole starts at 0.84, where the outline ends, and reaches down to 0.92.
void DrawShoe(QPainter& p, const QRectF& box) {
    p.save();
    p.translate(box.topLeft());
    p.scale(box.width(), box.height());
    p.setPen(Qt::NoPen);
    p.setBrush(BrandBlue);
    p.drawPath(ShoeOutline());
    p.setBrush(BrandOrange);
    p.drawRect(QRectF(0.05, 0.84, 0.92, 0.08));
    p.restore();
}

QFont NameFont(qreal pixelSize) {
    QFont font;
    // Qt accepts only pixel sizes above zero. At a height of 2 the logo asks for 0.84, which
    // truncates to 0 and is raised to 1.
    font.setPixelSize(std::max(1, int(pixelSize)));
    font.setBold(true);
    return font;
}

} // namespace

QImage LogoPicture(const QSize& size) {
    QImage image = Blank(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The height sets the proportions: at 100 the shoe is 120 wide and 80 high, and the name
    // starts at 135. The picture must be clearly wider than that for the name to fit.
    const qreal h = size.height();
    DrawShoe(p, QRectF(0, h * 0.1, h * 1.2, h * 0.8));
    p.setPen(BrandGrey);
    p.setFont(NameFont(h * 0.42));
    p.drawText(QRectF(h * 1.35, 0, size.width() - h * 1.35, h), Qt::AlignVCenter | Qt::AlignLeft,
               "Sarvelinko");
    return image;
}

QImage SplashMarkPicture(const QSize& size) {
    QImage image = Blank(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();
    DrawShoe(p, QRectF(w * 0.25, 0, w * 0.5, h * 0.55));
    p.setPen(BrandBlue);
    p.setFont(NameFont(h * 0.16));
    p.drawText(QRectF(0, h * 0.58, w, h * 0.22), Qt::AlignCenter, "Sarvelinko");
    QFont line = NameFont(h * 0.07);
    line.setBold(false);
    p.setFont(line);
    p.setPen(BrandGrey);
    p.drawText(QRectF(0, h * 0.80, w, h * 0.12), Qt::AlignCenter, "Pedidos de venda");
    return image;
}

QImage SplashWavesPicture(const QSize& size) {
    QImage image = Blank(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();
    const QColor colours[] = {QColor(0x1E, 0x6F, 0xBA, 40), QColor(0x1E, 0x6F, 0xBA, 70),
                              QColor(0xF2, 0x8C, 0x28, 90)};
    // The waves rise to 0.35, 0.55 and 0.75 of the height at the right edge, that is 70, 110 and
    // 150 for a height of 200. The colours are translucent, so overlapping waves show through each
    // other.
    for (int i = 0; i < 3; ++i) {
        const qreal lift = h * (0.35 + 0.2 * i);
        QPainterPath wave;
        wave.moveTo(0, h);
        wave.cubicTo(w * 0.35, h - lift * 0.2, w * 0.6, h - lift * 1.1, w, h - lift);
        wave.lineTo(w, h);
        wave.closeSubpath();
        p.fillPath(wave, colours[i]);
    }
    return image;
}
