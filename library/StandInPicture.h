#pragma once
// STAND-IN until the library's image control (TQKImage) lands: a picture drawn whole inside
// the control, shrunk or grown to fit with its shape kept, and placed by an alignment. The
// dialogs, the splash and the base form's logo use it; each use is replaced by the image
// control when it exists. User-interface thread only.

#include "platform/ui/Control.h"

#include <QImage>

class TStandInPicture final : public TControl {
    Q_OBJECT

public:
    explicit TStandInPicture(QWidget* parent = nullptr);

    const QImage& Bitmap() const { return FBitmap; }
    void setBitmap(const QImage& value);
    // Where the picture stands inside the control (centred unless told).
    void SetPictureAlign(Qt::Alignment value);
    // The rectangle the picture is drawn in, in local units; empty without a picture.
    QRectF ImageRect() const;

protected:
    void Paint(QPainter& canvas) override;

private:
    QImage FBitmap;
    Qt::Alignment FAlign = Qt::AlignCenter;
};
