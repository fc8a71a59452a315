#pragma once
// The picture control of the screens: one picture drawn inside the control with one of seven
// alignments, shrunk to fit keeping its proportions and never enlarged; or the named entry of
// an image list instead. It publishes where the picture was laid out (ImageRect) and drawn
// (ZoomRect), and offers pinch zoom, pan and double-tap zoom. User-interface thread only.

#include "platform/ui/Control.h"

#include <QImage>
#include <QPointer>

class QIODevice;
#include "library/fmx/ImageList.h"

enum class TQKImageAlignment {
    iaLeft,
    iaCenter,
    iaRight,
    iaBottomLeft,
    iaBottomRight,
    iaTopLeft,
    iaTopRight
};

class TQKImage : public TControl {
    Q_OBJECT

public:
    explicit TQKImage(QWidget* parent = nullptr);

    const QImage& Bitmap() const { return FBitmap; }
    // Takes a copy of the picture as the control's own.
    void setBitmap(const QImage& Value);
    // Reads the control's picture from a stream of picture file data (PNG, JPEG...).
    void LoadFromStream(QIODevice& Stream);
    // Makes the picture a single white pixel.
    void Clear();

    TQKImageAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TQKImageAlignment Value);
    TQKImageList* ImageList() const { return FImageList; }
    void SetImageList(TQKImageList* Value);
    const QString& ImageValue() const { return FImageValue; }
    void SetImageValue(const QString& Value);
    // Shows the image list's entry named ImageValue, when both are set.
    virtual void UpdateImage();

    // Where the picture lies inside the control before zoom and pan, as last laid out.
    const QRectF& ImageRect() const { return FImageRect; }
    // Where the picture was last drawn, zoom and pan included.
    const QRectF& ZoomRect() const { return FZoomRect; }
    // Lays the picture out now, without painting (screens place marks over it after loading).
    void UpdateBitmap();

    // Pinch zoom, pan and double-tap zoom.
    bool Zoom() const { return FCanZoom; }
    void setCanZoom(bool Value);
    // The largest zoom in units added to each side; 0 sets no limit.
    int MaxZoom() const { return FMaxZoom; }
    void SetMaxZoom(int Value) { FMaxZoom = std::max(0, Value); }
    // The current zoom (units added to the width and the height) and pan offset.
    float ZoomValue() const { return FZoom; }
    QPointF PanOffset() const { return FMargin; }
    void ResetZoom();

    QObject* TagControl() const { return FTagControl; }
    void SetTagControl(QObject* Value) { FTagControl = Value; }
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent h) { FOnChange = std::move(h); }

    void CMGesture(const TGestureEventInfo& EventInfo) override;

protected:
    virtual void DoBitmapChanged();
    void Paint(QPainter& Canvas) override;

private:
    // The picture drawn: the image list's entry when one was found, else the own picture.
    const QImage& DrawnBitmap() const;
    // Steps of the layout shared by painting and UpdateBitmap: clamps the zoom, lays the
    // picture out and stores ImageRect (firing OnChange when it moved).
    QRectF LayOut();
    void MoveBy(const QPointF& delta);

    QImage FBitmap;
    QRectF FImageRect;
    QRectF FZoomRect;
    TNotifyEvent FOnChange;
    TQKImageAlignment FAlignment = TQKImageAlignment::iaCenter;
    int FMaxZoom = 0;
    float FLastDistance = 0;
    float FZoom = 0;
    QPointF FMargin;
    QPointF FLastPositon;
    bool FCanZoom = false;
    bool FCancelPan = false;
    QPointer<TQKImageList> FImageList;
    QString FImageValue;
    QImage FImageListBitmap;
    QPointer<QObject> FTagControl;
};
