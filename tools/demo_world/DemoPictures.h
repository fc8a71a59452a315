#pragma once
// The pictures of the demo world, drawn with QPainter on QImage (no widgets, so any thread) and
// encoded as JPEG, in the sizes the application stores: the full picture, the medium and the small
// thumbnail. Thread-safe: the checksums are kept, and the bytes too where the pictures are asked for
// bytes.

#include "tools/demo_world/DemoWorld.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QRectF>
#include <QSize>
#include <memory>
#include <optional>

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
    // What the first call for a company keeps besides the checksums: a gateway keeps the bytes it
    // serves, since drawing a picture again costs far more than sending it (about 55 KB a variant,
    // some 85 MB for a company of the usual size).
    enum class TGuarda { Checksums, Bytes };
    explicit TDemoPictures(TGuarda guarda = TGuarda::Checksums) : FGuarda(guarda) {}

    // The CRC-32 text of the full picture of that key; "00000000" for an unknown key. The first call
    // for a company draws all of its pictures, on every core.
    QString CRC(const TDemoCompany& empresa, const QString& key);
    // A resolver for the records of one company.
    TDemoCRC Resolver(const TDemoCompany& empresa);
    // The bytes of the picture of that key, as RenderDemoPicture draws them: the kept ones, or drawn
    // now where bytes are not kept; nothing for an unknown key.
    std::optional<TDemoPictureBytes> Bytes(const TDemoCompany& empresa, const QString& key);

private:
    struct TPicture {
        QString CRC;
        TDemoPictureBytes Bytes; // empty unless kept
    };
    using TPictures = QHash<QString, TPicture>; // by picture key
    std::shared_ptr<const TPictures> Preparar(const TDemoCompany& empresa);

    const TGuarda FGuarda;
    QMutex FLock;
    QHash<QString, std::shared_ptr<const TPictures>> FPictures; // by company key
};
