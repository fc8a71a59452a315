#include "library/uInformativo.h"

#include "library/fmx/Image.h"

TQKInformativo::TQKInformativo(QWidget* parent) : TLayout(parent), FImage(new TQKImage(this)) {
    FImage->SetAlign(TAlignLayout::Client);
    FImage->SetHitTest(false);
    SetHitTest(true);
    setSize(21);
}

const QImage& TQKInformativo::Marcador() const {
    return FImage->Bitmap();
}

void TQKInformativo::setMarcador(const QImage& Value) {
    FImage->setBitmap(Value);
}

void TQKInformativo::setColor(const QColor& Value) {
    FColor = Value;
    // The colour goes through hue, saturation and lightness, as the marker's tint is defined.
    const QColor tint = QColor::fromHslF(Value.hslHueF(), Value.hslSaturationF(), Value.lightnessF());
    QImage base = FMarcadorBase.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < base.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(base.scanLine(y));
        for (int x = 0; x < base.width(); ++x)
            if (line[x] != 0)
                line[x] = qRgba(tint.red(), tint.green(), tint.blue(), qAlpha(line[x]));
    }
    FMarcadorBase = base;
    FImage->setBitmap(base);
}

void TQKInformativo::setSize(float Value) {
    FSize = Value;
    SetSize(float(Value / FZoomFactor), float(Value / FZoomFactor));
}

void TQKInformativo::setZoomFactor(double Value) {
    FZoomFactor = Value;
    setSize(FSize);
}

void TQKInformativo::setImagePosX(float Value) {
    Position()->SetX(float(FImageSize.x() + Value));
    FImagePosX = float(Value * FZoomFactor);
}

void TQKInformativo::setImagePosY(float Value) {
    Position()->SetY(float(FImageSize.y() + Value));
    FImagePosY = float(Value * FZoomFactor);
}

void TQKInformativo::setImageSize(const QPointF& Value) {
    Position()->SetPoint(QPointF(FImagePosX / FZoomFactor + Value.x(), FImagePosY / FZoomFactor + Value.y()));
    FImageSize = Value;
}
