/*
 * Draws shoe pictures from a picture's model, colours, angle and text, encodes them as JPEG and
 * keeps a table of results for each company. DrawDemoPicture scales the painter to the canvas and
 * calls Draw, which paints the background, the shoe and the caption; RenderDemoPicture repeats
 * this for the sizes a kind needs. TDemoPictures::Preparar fills a company's table once, and CRC
 * and Resolver read from it. Bytes does so too unless only checksums are kept, when it draws
 * again. FLock guards the map of tables, while a finished table is only read.
 */
#include "tools/demo_world/DemoPictures.h"

#include "platform/sys/Checksum.h"

#include <QBuffer>
#include <QLinearGradient>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <QtConcurrent/QtConcurrentMap>
#include <cmath>

namespace {

// Every drawing is made on a 1200 by 900 canvas and scaled to the size asked for.
constexpr double CanvasWidth = 1200;
// Both sizes are doubles so that dividing an integer size by them keeps the fraction: 600 / 1200
// gives 0.5, not 0.
constexpr double CanvasHeight = 900;

// The remainder by 4 picks the shape, so model 6 is a boot; a negative remainder falls to the
// sandal. Sole must use the same cases, or uppers and soles would not match.
QPainterPath Upper(int modelo) {
    QPainterPath path;
    switch (modelo % 4) {
    case 0: // pump with a high heel
        path.moveTo(250, 520);
        path.cubicTo(260, 440, 330, 420, 380, 470);
        path.cubicTo(470, 560, 620, 520, 760, 520);
        path.cubicTo(900, 520, 1010, 560, 1040, 620);
        // These two lines run back along the top edge of the pump's sole, through the same points
        // as in Sole, so no gap shows between them.
        path.lineTo(560, 640);
        path.lineTo(250, 560);
        break;
    case 1: // sneaker
        path.moveTo(200, 600);
        path.cubicTo(190, 480, 220, 400, 260, 380);
        path.cubicTo(330, 360, 420, 360, 470, 330);
        path.cubicTo(560, 380, 640, 430, 760, 470);
        path.cubicTo(900, 500, 1010, 520, 1030, 600);
        break;
    case 2: // ankle boot
        path.moveTo(220, 600);
        path.cubicTo(230, 420, 220, 260, 250, 180);
        path.lineTo(520, 180);
        path.cubicTo(540, 300, 540, 400, 600, 440);
        path.cubicTo(760, 500, 960, 500, 1020, 600);
        break;
    default: // sandal: two straps over the foot
        path.moveTo(300, 600);
        path.cubicTo(320, 480, 420, 470, 440, 600);
        path.closeSubpath();
        path.moveTo(640, 610);
        path.cubicTo(700, 470, 880, 470, 940, 610);
        path.lineTo(900, 610);
        path.cubicTo(850, 520, 730, 520, 690, 610);
        break;
    }
    // Closes the figure still open: the flat bottom of the sneaker and the boot, or the sandal's
    // second strap, the first having been closed above.
    path.closeSubpath();
    return path;
}

QPainterPath Sole(int modelo) {
    QPainterPath path;
    // The boot's sole and heel overlap between y 640 and 660. The default odd-even rule would
    // leave a hole there; the winding rule fills it.
    path.setFillRule(Qt::WindingFill);
    switch (modelo % 4) {
    case 0:
        path.moveTo(250, 560);
        path.lineTo(560, 640);
        path.lineTo(1040, 620);
        path.lineTo(1040, 645);
        path.lineTo(560, 665);
        path.lineTo(330, 600);
        path.lineTo(300, 720);
        path.lineTo(265, 720);
        path.closeSubpath();
        break;
    case 1:
        path.addRoundedRect(QRectF(180, 590, 870, 95), 40, 40);
        break;
    case 2:
        path.addRoundedRect(QRectF(200, 590, 840, 70), 20, 20);
        path.addRect(QRectF(210, 640, 120, 60));
        break;
    default:
        path.addRoundedRect(QRectF(230, 600, 790, 45), 22, 22);
        break;
    }
    return path;
}

void DrawShoe(QPainter& painter, const TDemoPicture& picture) {
    const QColor upper = QColor::fromRgb(picture.Cor1);
    const QColor sole = QColor::fromRgb(picture.Cor2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 40));
    // The shadow is drawn before the turn is applied, so it keeps its width at every angle.
    painter.drawEllipse(QPointF(620, 700), 440, 38);

    // A turn about the vertical axis: the shoe narrows, then shows its other side.
    painter.save();
    // The cosine gives the width: 1 at 0 degrees, 0.5 at 60, and -1 at 180, which mirrors the
    // shoe.
    const double turn = std::cos(picture.Angulo * M_PI / 180.0);
    painter.translate(620, 0);
    // The two translations around this scale keep x = 620 in place: at a turn of 0.5, x = 1020
    // lands on 820. Near 90 degrees the factor is held at 0.15 or -0.15, as the shoe would
    // otherwise shrink to a line.
    painter.scale(std::abs(turn) < 0.15 ? (turn < 0 ? -0.15 : 0.15) : turn, 1);
    painter.translate(-620, 0);
    painter.setPen(QPen(upper.darker(160), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(sole);
    // The sole goes first so that the upper covers its top edge; the sneaker's sole starts at y
    // 590 and its upper reaches down to 600.
    painter.drawPath(Sole(picture.Modelo));
    QLinearGradient shade(0, 180, 0, 640);
    shade.setColorAt(0, upper.lighter(125));
    shade.setColorAt(1, upper.darker(115));
    painter.setBrush(shade);
    painter.drawPath(Upper(picture.Modelo));
    if (picture.Modelo % 4 == 1) {
        painter.setPen(QPen(sole, 8, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 4; ++i)
            painter.drawLine(QPointF(500 + i * 45, 380 + i * 25), QPointF(560 + i * 45, 360 + i * 25));
    }
    // Undoes the turn, so that a caption drawn afterwards is neither narrowed nor mirrored.
    painter.restore();
}

void Draw(QPainter& painter, const TDemoPicture& picture) {
    if (picture.Kind == TDemoPicture::TKind::Marketing) {
        QLinearGradient background(0, 0, CanvasWidth, CanvasHeight);
        background.setColorAt(0, QColor::fromRgb(picture.Cor2));
        background.setColorAt(1, QColor::fromRgb(picture.Cor2).darker(180));
        painter.fillRect(QRectF(0, 0, CanvasWidth, CanvasHeight), background);
        painter.translate(150, 140);
        painter.scale(0.8, 0.8);
        DrawShoe(painter, picture);
        // This drops the canvas scale along with the shoe's placement, so the next line sets the
        // canvas scale again from the device's size. Without it the caption would be laid out in
        // raw pixels.
        painter.resetTransform();
        painter.scale(painter.device()->width() / CanvasWidth, painter.device()->height() / CanvasHeight);
        DrawDemoText(painter, picture.Texto, QRectF(60, 40, 1080, 140), 72, Qt::white,
                     Qt::AlignLeft | Qt::AlignVCenter);
        return;
    }
    // A plain backdrop with a floor band: gradients over the whole picture cost more than the shoe.
    painter.fillRect(QRectF(0, 0, CanvasWidth, CanvasHeight), QColor(246, 243, 238));
    // The floor begins at y 660, just above the shadow, which spans 662 to 738.
    painter.fillRect(QRectF(0, 660, CanvasWidth, CanvasHeight - 660), QColor(232, 227, 219));
    DrawShoe(painter, picture);
    DrawDemoText(painter, picture.Texto, QRectF(40, 780, 1120, 90), 52, QColor(70, 70, 70),
                 Qt::AlignRight | Qt::AlignVCenter);
}

// Upper case makes keys that differ only in letter case share one table.
QString Key(const TDemoCompany& empresa) {
    return empresa.Chave.toUpper();
}

} // namespace

// The text becomes a path, so it can be measured and shrunk like any shape. Text 2160 wide in an
// area of 1080 is halved in both directions, keeping its proportions. The size is in the painter's
// units, here those of the canvas.
void DrawDemoText(QPainter& painter, const QString& text, const QRectF& area, int pixels,
                  const QColor& colour, Qt::Alignment alignment) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setBold(true);
    QPainterPath path;
    path.addText(0, 0, font, text);
    // A text wider than its area is drawn smaller rather than past the area's edges.
    if (const double largura = path.boundingRect().width(); largura > area.width() && largura > 0)
        path = QTransform::fromScale(area.width() / largura, area.width() / largura).map(path);
    const QRectF bounds = path.boundingRect();
    // The path's box rarely starts at zero, and its baseline is at y 0 with most letters above it,
    // so placement works from the measured bounds.
    double x = area.left() - bounds.left();
    if (alignment & Qt::AlignRight)
        x = area.right() - bounds.right();
    else if (alignment & Qt::AlignHCenter)
        x = area.center().x() - bounds.center().x();
    const double y = area.center().y() - bounds.center().y();
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(path.translated(x, y));
    painter.restore();
}

QImage DrawDemoPicture(const TDemoPicture& picture, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Each axis has its own factor, so a size that is not 4:3 stretches the drawing.
    painter.scale(size.width() / CanvasWidth, size.height() / CanvasHeight);
    Draw(painter, picture);
    return image;
}

QByteArray DemoJpeg(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file extension to tell it from.
    image.save(&buffer, "JPEG", 85);
    return bytes;
}

// A 360-degree frame gets only Imagem, and ThumbMed is filled only for a variant. Each size is
// drawn afresh from the shapes, not reduced from the full image.
TDemoPictureBytes RenderDemoPicture(const TDemoPicture& picture) {
    TDemoPictureBytes bytes;
    if (picture.Kind == TDemoPicture::TKind::Frame360) {
        bytes.Imagem = DemoJpeg(DrawDemoPicture(picture, DemoFrameSize));
        return bytes;
    }
    const QImage full = DrawDemoPicture(picture, DemoFullSize);
    bytes.Imagem = DemoJpeg(full);
    if (picture.Kind == TDemoPicture::TKind::Variant)
        bytes.ThumbMed = DemoJpeg(DrawDemoPicture(picture, DemoThumbMedSize));
    bytes.Thumb = DemoJpeg(DrawDemoPicture(picture, DemoThumbSize));
    return bytes;
}

// The company's pictures, drawn on every core at the first call.
std::shared_ptr<const TDemoPictures::TPictures> TDemoPictures::Preparar(const TDemoCompany& empresa) {
    {
        // The lock covers only this lookup, so calls for other companies need not wait while
        // pictures are drawn. A missing key yields a null pointer and falls through to the
        // drawing.
        QMutexLocker lock(&FLock);
        if (const auto feitas = FPictures.value(Key(empresa)))
            return feitas;
    }
    const QList<QString> keys = empresa.Imagens.keys();
    // blockingMapped returns results in the order of its input, which lets the loop below pair
    // keys and pictures by index.
    const QList<TPicture> drawn =
        QtConcurrent::blockingMapped<QList<TPicture>>(keys, [&](const QString& key) {
            const TDemoPicture& picture = empresa.Imagens[key];
            TPicture feita;
            if (FGuarda == TGuarda::Bytes) {
                feita.Bytes = RenderDemoPicture(picture);
                for (QByteArray* bytes : {&feita.Bytes.Imagem, &feita.Bytes.ThumbMed, &feita.Bytes.Thumb})
                    bytes->squeeze();
                feita.CRC = Checksum::CRC32Hex(feita.Bytes.Imagem);
            } else {
                // The size must be the one RenderDemoPicture uses for Imagem, or this checksum
                // would not belong to the bytes that Bytes draws later.
                const QSize size =
                    picture.Kind == TDemoPicture::TKind::Frame360 ? DemoFrameSize : DemoFullSize;
                feita.CRC = Checksum::CRC32Hex(DemoJpeg(DrawDemoPicture(picture, size)));
            }
            return feita;
        });
    auto table = std::make_shared<TPictures>();
    for (qsizetype i = 0; i < keys.size(); ++i)
        table->insert(keys.at(i), drawn.at(i));
    QMutexLocker lock(&FLock);
    // The operator inserts a null pointer for a new key. The reference is used only under the
    // lock, and the returned copy is made before the lock is released.
    std::shared_ptr<const TPictures>& feitas = FPictures[Key(empresa)];
    // A call on another thread may have drawn them meanwhile: the first ones stay.
    if (!feitas)
        feitas = std::move(table);
    return feitas;
}

QString TDemoPictures::CRC(const TDemoCompany& empresa, const QString& key) {
    return Resolver(empresa)(key);
}

// Preparar runs at once, not at the first lookup. The returned function shares ownership of the
// table, so it can outlive this call and needs no lock; an unknown key gives eight zeros. For many
// keys, keep one resolver instead of calling CRC each time.
TDemoCRC TDemoPictures::Resolver(const TDemoCompany& empresa) {
    return [pictures = Preparar(empresa)](const QString& key) {
        const auto picture = pictures->constFind(key);
        return picture == pictures->constEnd() ? QStringLiteral("00000000") : picture->CRC;
    };
}

std::optional<TDemoPictureBytes> TDemoPictures::Bytes(const TDemoCompany& empresa, const QString& key) {
    const auto picture = empresa.Imagens.constFind(key);
    // An unknown key must be caught here, because value() below would return empty bytes that look
    // like a picture.
    if (picture == empresa.Imagens.constEnd())
        return std::nullopt;
    if (FGuarda == TGuarda::Checksums)
        return RenderDemoPicture(*picture);
    return Preparar(empresa)->value(key).Bytes;
}
