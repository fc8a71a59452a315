#pragma once
// The pictures of the demo world, drawn with QPainter on QImage (no widgets, so any thread) and
// encoded as JPEG, in the sizes the application stores: the full picture, the medium and the small
// thumbnail. Thread-safe: the checksums are kept, the bytes are drawn again on each request.

#include "tools/demo_world/DemoWorld.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QRectF>
#include <QSize>

inline constexpr QSize DemoFullSize{1200, 900};
inline constexpr QSize DemoThumbMedSize{512, 384};
inline constexpr QSize DemoThumbSize{256, 192};
inline constexpr QSize DemoFrameSize{800, 600};

class QPainter;

QImage DrawDemoPicture(const TDemoPicture& picture, QSize size);
// Text drawn as outlines, which come out the same on every thread (glyph caches do not).
void DrawDemoText(QPainter& painter, const QString& text, const QRectF& area, int pixels,
                  const QColor& colour, Qt::Alignment alignment);
QByteArray DemoJpeg(const QImage& image);

// The bytes of one picture: the full picture, and the thumbnails where its kind has them.
struct TDemoPictureBytes {
    QByteArray Imagem;
    QByteArray ThumbMed; // variants only
    QByteArray Thumb;    // all but 360-degree frames
};
TDemoPictureBytes RenderDemoPicture(const TDemoPicture& picture);

class TDemoPictures final {
public:
    // The CRC-32 text of the full picture of that key; "00000000" for an unknown key. The first call
    // for a company draws all of its pictures, on every core.
    QString CRC(const TDemoCompany& empresa, const QString& key);
    // A resolver for the records of one company.
    TDemoCRC Resolver(const TDemoCompany& empresa);

private:
    void Preparar(const TDemoCompany& empresa);

    QMutex FLock;
    QHash<QString, QHash<QString, QString>> FCRCs; // by company key, then picture key
};
