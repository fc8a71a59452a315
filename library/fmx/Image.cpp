/*
 * Shows one picture, set directly or found by name in an image list, fitted to the control and
 * optionally zoomed and panned. LayOut finds the rectangle for zoom 0 and keeps it in FImageRect;
 * Paint grows it by FZoom, shifts it by FMargin and keeps the result in FZoomRect. Gestures change
 * FZoom and FMargin and ask for a repaint, and MoveBy consults the FZoomRect of the last paint.
 */
#include "library/fmx/Image.h"

#include "library/fmx/ImageList.h"

#include <QIODevice>
#include <QPainter>
#include <cmath>

namespace {

bool IsLeft(TQKImageAlignment a) {
    return a == TQKImageAlignment::iaLeft || a == TQKImageAlignment::iaBottomLeft ||
           a == TQKImageAlignment::iaTopLeft;
}
bool IsRight(TQKImageAlignment a) {
    return a == TQKImageAlignment::iaRight || a == TQKImageAlignment::iaBottomRight ||
           a == TQKImageAlignment::iaTopRight;
}
// iaLeft and iaRight match neither this nor IsBottom, which is why they end up centred vertically.
bool IsTop(TQKImageAlignment a) {
    return a == TQKImageAlignment::iaTopLeft || a == TQKImageAlignment::iaTopRight;
}
bool IsBottom(TQKImageAlignment a) {
    return a == TQKImageAlignment::iaBottomLeft || a == TQKImageAlignment::iaBottomRight;
}

} // namespace

TQKImage::TQKImage(QWidget* parent) : TControl(parent) {
    SetSize(100, 100);
    FImageRect = LocalRect();
}

void TQKImage::setBitmap(const QImage& Value) {
    FBitmap = Value;
    DoBitmapChanged();
}

void TQKImage::LoadFromStream(QIODevice& Stream) {
    QImage picture;
    // Data that Qt can't decode leaves the picture null, and setBitmap then stores that null
    // image.
    picture.loadFromData(Stream.readAll());
    setBitmap(picture);
}

void TQKImage::Clear() {
    QImage white(1, 1, QImage::Format_ARGB32);
    white.fill(Qt::white);
    setBitmap(white);
}

void TQKImage::SetAlignment(TQKImageAlignment Value) {
    FAlignment = Value;
    update();
}

void TQKImage::SetImageList(TQKImageList* Value) {
    if (FImageList)
        disconnect(FImageList, nullptr, this, nullptr);
    FImageList = Value;
    if (Value)
        connect(Value, &TQKImageList::Changed, this, [this] { UpdateImage(); });
    UpdateImage();
}

void TQKImage::SetImageValue(const QString& Value) {
    FImageValue = Value;
    UpdateImage();
}

void TQKImage::UpdateImage() {
    if (!FImageList || FImageValue.isEmpty())
        return;
    const int index = FImageList->IndexOf(FImageValue);
    // A name the list doesn't hold clears the list picture, so DrawnBitmap falls back to FBitmap.
    FImageListBitmap = index >= 0 ? FImageList->SourceImage(index) : QImage();
    DoBitmapChanged();
}

void TQKImage::DoBitmapChanged() {
    update();
    if (FOnChange)
        FOnChange(this);
}

const QImage& TQKImage::DrawnBitmap() const {
    return FImageListBitmap.isNull() ? FBitmap : FImageListBitmap;
}

void TQKImage::setCanZoom(bool Value) {
    FCanZoom = Value;
    // The three gestures are switched together, so turning zoom off also takes away panning and
    // the double tap; other gestures are kept.
    const TInteractiveGestures zoomGestures = Ui::igZoom | Ui::igPan | Ui::igDoubleTap;
    SetInteractiveGestures(Value ? InteractiveGestures() | zoomGestures
                                 : InteractiveGestures() & ~zoomGestures);
}

void TQKImage::ResetZoom() {
    FZoom = 0;
    update();
}

// Also brings FZoom into range first; a FMaxZoom of 0 or less sets no upper limit.
QRectF TQKImage::LayOut() {
    if (FZoom < 0)
        FZoom = 0;
    if (FMaxZoom > 0 && FZoom > FMaxZoom)
        FZoom = float(FMaxZoom);
    const qreal w = Width(), h = Height();
    // Size in layout units: 200 pixels at a device pixel ratio of 2 count as 100.
    const QSizeF picture = DrawnBitmap().deviceIndependentSize();
    const qreal bw = picture.width(), bh = picture.height();
    // The picture is laid out as at zoom 0 and the zoom then grows it on every side: laying it
    // out in the zoomed size would move a small picture away from where it stood.
    const qreal zw = std::trunc(w), zh = std::trunc(h);
    QRectF r;
    // A picture that fits keeps its own size: 100 × 60 centred in 300 × 200 stands at 100, 70.
    if (zw >= bw && zh >= bh) {
        const qreal left = IsLeft(FAlignment) ? 0 : IsRight(FAlignment) ? zw - bw : std::trunc((zw - bw) / 2);
        const qreal top = IsTop(FAlignment)      ? 0
                          : IsBottom(FAlignment) ? std::trunc(zh - bh)
                                                 : std::trunc((zh - bh) / 2);
        r = QRectF(left, top, bw, bh);
    } else {
        // Dividing by the larger ratio keeps the shape: 400 × 200 in 100 × 100 gives s = 4 and a
        // 100 × 50 picture, 25 down unless aligned to the top or bottom.
        const qreal s = bw / w > bh / h ? bw / w : bh / h;
        const qreal dw = bw / s, dh = bh / s;
        qreal left = 0;
        if (FAlignment == TQKImageAlignment::iaCenter)
            left = zw <= dw ? 0 : (w - dw) / 2;
        else if (IsRight(FAlignment))
            left = zw - dw;
        qreal top = 0;
        if (dh < zh)
            top = IsTop(FAlignment) ? 0 : IsBottom(FAlignment) ? h - dh : (h - dh) / 2;
        r = QRectF(left, top, dw, dh);
    }
    if (r.width() > w)
        r.setWidth(w);
    if (r.height() > h)
        r.setHeight(h);
    // OnChange reports a moved or resized rectangle as well as a new picture. As Paint calls
    // LayOut, the handler may run in the middle of painting; the comparison keeps an unchanged
    // layout quiet.
    if (r != FImageRect) {
        FImageRect = r;
        if (FOnChange)
            FOnChange(this);
    }
    return r;
}

void TQKImage::UpdateBitmap() {
    // A control with no area keeps its rectangles: there is nothing to lay out in it.
    if (Width() > 0 && Height() > 0 && DrawnBitmap().width() > 0)
        LayOut();
}

void TQKImage::Paint(QPainter& Canvas) {
    const QImage& bitmap = DrawnBitmap();
    if (bitmap.width() == 0 || Width() <= 0 || Height() <= 0)
        return;
    QRectF r = LayOut();
    // FZoom is a distance in layout units, not a factor: at 20, a picture 100 wide becomes 140.
    // Subtracting FMargin from both edges shifts the picture without resizing it.
    if (FZoom > 0)
        r.adjust(-FZoom - FMargin.x(), -FZoom - FMargin.y(), FZoom - FMargin.x(), FZoom - FMargin.y());
    Canvas.save();
    Canvas.setRenderHint(QPainter::SmoothPixmapTransform);
    Canvas.setOpacity(AbsoluteOpacity());
    if (FCanZoom) {
        // A zoomed picture is cut at the control's edges, on white.
        Canvas.setClipRect(LocalRect());
        Canvas.fillRect(LocalRect(), Qt::white);
    }
    Canvas.drawImage(r, bitmap);
    Canvas.restore();
    // Kept as painted, margin included, because MoveBy needs to know which edges lie outside the
    // control.
    FZoomRect = r;
}

void TQKImage::CMGesture(const TGestureEventInfo& EventInfo) {
    TControl::CMGesture(EventInfo);
    if (!FCanZoom)
        return;
    // The first and last events of a gesture only record where it stands; those between them act.
    const bool inner = !EventInfo.IsBegin() && !EventInfo.IsEnd();
    switch (EventInfo.GestureID) {
    case igiZoom:
        if (inner) {
            // Only the difference from the previous event counts: a distance going from 120 to 135
            // adds 15. The opening event supplies the starting value.
            FZoom += float(EventInfo.Distance) - FLastDistance;
            FMargin = QPointF(0, 0);
            update();
        }
        // Makes the next pan event only record its position, as the jump from the zoom's location
        // would otherwise move the picture.
        FCancelPan = true;
        FLastDistance = float(EventInfo.Distance);
        FLastPositon = EventInfo.Location;
        break;
    case igiPan:
        // A pan with a Distance other than 0 is ignored entirely and leaves the last position
        // alone.
        if (EventInfo.Distance != 0)
            break;
        if (FCancelPan)
            FCancelPan = false;
        else if (inner)
            MoveBy(EventInfo.Location - FLastPositon);
        FLastPositon = EventInfo.Location;
        break;
    case igiDoubleTap:
        // Switches between no zoom and the largest one; with a FMaxZoom of 0 the picture stays as
        // it is.
        FZoom = FZoom != 0 ? 0 : float(FMaxZoom);
        FMargin = QPointF(0, 0);
        update();
        break;
    default:
        break;
    }
}

void TQKImage::MoveBy(const QPointF& delta) {
    const qreal w = Width(), h = Height();
    // Each axis moves only if the picture is larger than the control and has a hidden part on the
    // side being pulled in. With a width of 100 and a picture from -20 to 120, a pan of 5 makes
    // the margin -5 and the next paint runs from -15 to 125.
    if (FZoomRect.width() > w &&
        ((delta.x() > 0 && FZoomRect.left() < 0) || (delta.x() < 0 && FZoomRect.right() > w)))
        FMargin.rx() -= delta.x();
    if (FZoomRect.height() > h &&
        ((delta.y() > 0 && FZoomRect.top() < 0) || (delta.y() < 0 && FZoomRect.bottom() > h)))
        FMargin.ry() -= delta.y();
    update();
}
