/*
 * Holds a checked flag and the picture that goes with it, fetched by name from the image list. A
 * tap asks OnCheck and then goes through SetChecked, which changes the picture before it calls
 * OnChange. Setting the state from code passes by both OnCheck and the read-only test.
 */
#include "library/fmx/CheckImage.h"

#include "library/fmx/ImageList.h"

#include <QPainter>

TQKCheckImage::TQKCheckImage(QWidget* parent) : TControl(parent) {
    SetSize(24, 24);
}

void TQKCheckImage::SetChecked(bool Value) {
    if (Value == FChecked)
        return;
    FChecked = Value;
    UpdatePicture();
    if (FOnChange)
        FOnChange(this);
}

void TQKCheckImage::SetStateChecked(const QString& Value) {
    FStateChecked = Value;
    UpdatePicture();
}

void TQKCheckImage::SetStateUnchecked(const QString& Value) {
    FStateUnchecked = Value;
    UpdatePicture();
}

void TQKCheckImage::SetImageList(TQKImageList* Value) {
    // The old list is let go first, so that its later changes no longer refresh this box.
    if (FImageList)
        disconnect(FImageList, nullptr, this, nullptr);
    FImageList = Value;
    if (Value)
        connect(Value, &TQKImageList::Changed, this, [this] { UpdatePicture(); });
    UpdatePicture();
}

void TQKCheckImage::UpdatePicture() {
    if (!FImageList)
        return;
    const QString& name = FChecked ? FStateChecked : FStateUnchecked;
    if (!name.isEmpty())
        FBuffer = FImageList->SourceImage(name);
    update();
}

void TQKCheckImage::Click() {
    TControl::Click();
    if (FReadOnly)
        return;
    bool canCheck = true;
    // canCheck starts true, so a handler that leaves it alone accepts the tap.
    if (FOnCheck)
        FOnCheck(this, FChecked, !FChecked, canCheck);
    if (canCheck)
        SetChecked(!FChecked);
}

void TQKCheckImage::Paint(QPainter& Canvas) {
    if (FBuffer.isNull())
        return;
    Canvas.setRenderHint(QPainter::SmoothPixmapTransform);
    Canvas.setOpacity(AbsoluteOpacity());
    Canvas.drawImage(LocalRect(), FBuffer);
}
