/*
 * Keeps one image and paints it scaled to fit. The setters only store a value and ask for a
 * repaint; ImageRect works out the target from the current size at each call, so a resize needs no
 * bookkeeping.
 */
#include "library/StandInPicture.h"

#include <QPainter>
#include <algorithm>

TStandInPicture::TStandInPicture(QWidget* parent) : TControl(parent) {
    SetHitTest(false);
}

void TStandInPicture::setBitmap(const QImage& value) {
    FBitmap = value;
    update();
}

void TStandInPicture::SetPictureAlign(Qt::Alignment value) {
    FAlign = value;
    update();
}

QRectF TStandInPicture::ImageRect() const {
    if (FBitmap.isNull() || Width() <= 0 || Height() <= 0)
        return {};
    // The smaller ratio makes the whole picture fit: 200 × 100 in a 100 × 100 control gives 0.5, a
    // 100 × 50 rectangle, and 25 above it when centred.
    const qreal scale = std::min(Width() / FBitmap.width(), Height() / FBitmap.height());
    const QSizeF size(FBitmap.width() * scale, FBitmap.height() * scale);
    qreal x = (Width() - size.width()) / 2;
    qreal y = (Height() - size.height()) / 2;
    if (FAlign & Qt::AlignLeft)
        x = 0;
    else if (FAlign & Qt::AlignRight)
        x = Width() - size.width();
    if (FAlign & Qt::AlignTop)
        y = 0;
    else if (FAlign & Qt::AlignBottom)
        y = Height() - size.height();
    return {QPointF(x, y), size};
}

void TStandInPicture::Paint(QPainter& canvas) {
    const QRectF target = ImageRect();
    if (target.isEmpty())
        return;
    canvas.setOpacity(AbsoluteOpacity());
    canvas.setRenderHint(QPainter::SmoothPixmapTransform);
    canvas.drawImage(target, FBitmap);
}
