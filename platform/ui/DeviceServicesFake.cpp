/*
 * Plays the device's side: the state changes before the signal goes out, so a slot that queries
 * the fake reads the new value.
 */
#include "platform/ui/DeviceServicesFake.h"

void TFakeVirtualKeyboard::Appear(const QRectF& bounds) {
    FBounds = bounds;
    emit Shown(bounds);
}

void TFakeVirtualKeyboard::Disappear() {
    FBounds = QRectF();
    emit Hidden(QRectF());
}

void TFakeOrientation::Turn(Qt::ScreenOrientation orientation) {
    FOrientation = orientation;
    emit OrientationChanged(orientation);
}
