/*
 * Shows a marker over a picture and opens a text box joined to it by a line. The marker keeps its
 * settings unscaled and divides them by the zoom factor whenever it sizes itself or the box. A
 * left press runs ShowInformation, which places the pop-up from the marker's absolute position and
 * its alignment; as it opens, the pop-up copies text, colours and sizes from the marker in LayOut,
 * and Paint adds the line. ShowInformation, LayOut and Paint each branch on the alignment values 0
 * to 3, so a change to their meaning has to be made in all three.
 */
#include "library/uInformativo.h"

#include "library/LogCategory.h"
#include "library/fmx/Image.h"
#include "library/fmx/QKLabel.h"
#include "platform/ui/Form.h"
#include "platform/ui/Rectangle.h"

#include <QPainter>

#include <algorithm>

// Members are initialised in the order of their declaration, so FBackground must stay declared
// before FLabel, which takes it as parent. The owner is a plain pointer read at each opening and
// painting, so it has to be alive then.
TQKPopupInformacao::TQKPopupInformacao(TQKInformativo* Owner)
    : TQKPopup(Owner), FBackground(new TRectangle(this)), FOwner(Owner), FLabel(new TQKLabel(FBackground)) {
    FBackground->Stroke()->SetThickness(2);
    FBackground->Padding()->SetAll(5);
    FLabel->SetAlign(TAlignLayout::Client);
    FLabel->SetFontFamily(QStringLiteral("Verdana"));
    FLabel->SetVertTextAlign(TTextAlign::Leading);
    FLabel->SetWordWrap(true);
    Padding()->SetBottom(30);
    SetOnPopup([this](QObject*) { LayOut(); });
}

void TQKPopupInformacao::LayOut() {
    const double z = FOwner->ZoomFactor();
    // The pop-up is as high as the box and the line together: the default box of 250 by 28 gives
    // 250 by 78 at zoom 1 and 125 by 39 at zoom 2.
    SetSize(float(FOwner->BoxWidth() / z), float((TQKInformativo::LineSize + FOwner->BoxHeight()) / z));
    FLabel->SetText(FOwner->Information());
    FLabel->SetFontColor(FOwner->FontColor());
    FLabel->SetFontSize(float(FOwner->FontSize() / z));
    const float boxHeight = float(FOwner->BoxHeight() / z);
    FBackground->Fill()->SetColor(FOwner->BoxColor());
    FBackground->Stroke()->SetColor(FOwner->Color());
    Padding()->SetLeft(0);
    Padding()->SetRight(0);
    const bool boxOnTop = FOwner->Alinhamento() == 0 || FOwner->Alinhamento() == 1;
    // Above the marker the box takes the top of the pop-up and leaves the line's space under it;
    // otherwise it goes to the bottom, at y 78 - 28 = 50 with the defaults.
    FBackground->SetBounds(-1, boxOnTop ? 0 : Height() - boxHeight, Width(), boxHeight);
}

void TQKPopupInformacao::Paint(QPainter& Canvas) {
    const float w = Width(), h = Height();
    const float boxHeight = FBackground->Height(), boxY = FBackground->Y();
    const float markerHeight = FOwner->Height();
    QLineF line;
    // Even alignments open to the left, so the line runs down the right edge, and odd ones use the
    // left edge. For 0 and 1 it starts 3 units inside the box and stops half a marker short of the
    // bottom: from 25 to 67.5 with the defaults at zoom 1. Any other value draws no line.
    switch (FOwner->Alinhamento()) {
    case 0:
        line = QLineF(w - 2, boxHeight - 3, w - 2, h - markerHeight / 2);
        break;
    case 1:
        line = QLineF(0, boxHeight - 3, 0, h - markerHeight / 2);
        break;
    case 2:
        line = QLineF(w - 2, 0, w - 2, boxY);
        break;
    case 3:
        line = QLineF(0, 0, 0, boxY);
        break;
    default:
        return;
    }
    Canvas.setPen(QPen(FOwner->Color(), 2));
    Canvas.drawLine(line);
}

TQKInformativo::TQKInformativo(QWidget* parent)
    : TLayout(parent), FImage(new TQKImage(this)), FPopup(new TQKPopupInformacao(this)) {
    FPopup->SetPlacement(TPlacement::Top);
    FPopup->SetPlacementTarget(this);
    FImage->SetAlign(TAlignLayout::Client);
    // The picture fills the marker, so it must let presses through for MouseDown to get them.
    FImage->SetHitTest(false);
    SetHitTest(true);
    setSize(21);
}

TQKInformativo::~TQKInformativo() {
    HideInformation();
}

void TQKInformativo::ShowInformation() {
    if (FPopup->isOpen())
        return;
    try {
        // A pop-up that has no form yet is attached to the one this marker stands in; in a window
        // that is not a TForm it is left as it is.
        if (!FPopup->Form())
            if (auto* form = qobject_cast<TForm*>(window())) {
                FPopup->SetParent(form);
                FPopup->UpdateParent();
            }
        const QPointF p = LocalToAbsolute({0, 0});
        const double z = FZoomFactor;
        const float mw = Width(), mh = Height();
        const float bw = float(FBoxWidth / z), bh = float((LineSize + FBoxHeight) / z);
        FPopup->SetSize(bw, bh);
        FPopup->SetPlacement(TPlacement::Absolute);
        FPopup->SetPlacementTarget(this);
        QRectF at = FPopup->PlacementRectangle();
        const float below = float(bh + p.y() + mh - LineSize / z - 5);
        // For 0 and 2 the pop-up's right edge falls on the marker's centre, for 1 and 3 its left
        // edge does. With alignment 0, the default sizes and a marker at (400, 300), it spans x
        // 160.5 to 410.5 and y 244 to 322, so its lower end overlaps the marker.
        switch (FAlinhamento) {
        case 0:
            at.moveTopLeft({p.x() - bw + mw / 2, p.y() - bh + 22});
            break;
        case 1:
            at.moveTopLeft({p.x() + mw / 2, p.y() - bh + 22});
            break;
        case 2:
            at.moveTopLeft({p.x() - bw + mw / 2, below});
            break;
        case 3:
            at.moveTopLeft({p.x() + mw / 2, below});
            break;
        default:
            break; // the box opens where it opened before
        }
        FPopup->SetPlacementRectangle(at);
        FPopup->Popup(false);
    } catch (...) {
        // Opening the box is a convenience: a failure leaves the picture as it is.
        qCWarning(lcLibrary) << "Informativo não aberto:" << CurrentExceptionMessage();
    }
}

void TQKInformativo::HideInformation() {
    if (FPopup && FPopup->isOpen())
        FPopup->ClosePopup();
}

void TQKInformativo::MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers, float X, float Y) {
    if (Button == Qt::LeftButton)
        ShowInformation();
    else if (Button == Qt::RightButton)
        FStartPos = QPointF(X, Y);
}

QRectF TQKInformativo::TouchBounds() const {
    // Each side is widened on its own around the centre: a marker of 21 answers from -9.5 to 30.5
    // both ways, one of 60 keeps its own bounds.
    const QSizeF touch(std::max(Width(), TouchSize), std::max(Height(), TouchSize));
    return QRectF(LocalRect().center() - QPointF(touch.width() / 2, touch.height() / 2), touch);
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
    // This format holds 32 bits a pixel with colour not multiplied by alpha, so a line can be read
    // as QRgb and the tint written as it is. A null base has no lines and passes through
    // unchanged.
    QImage base = FMarcadorBase.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < base.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(base.scanLine(y));
        // Just the pixels whose whole value is 0 are skipped; with a pure red tint, 0x80FFFFFF
        // becomes 0x80FF0000.
        for (int x = 0; x < base.width(); ++x)
            if (line[x] != 0)
                line[x] = qRgba(tint.red(), tint.green(), tint.blue(), qAlpha(line[x]));
    }
    // The tinted copy can serve as the next base because the alpha is kept and the colour is
    // replaced whole. A new base picture needs another setColor call before it is tinted and
    // shown.
    FMarcadorBase = base;
    FImage->setBitmap(base);
}

void TQKInformativo::setSize(float Value) {
    // The unscaled size is kept so that setZoomFactor can start from it again: 21 gives 10.5 at
    // zoom 2. The factor is a divisor and must not be zero.
    FSize = Value;
    SetSize(float(Value / FZoomFactor), float(Value / FZoomFactor));
}

void TQKInformativo::setZoomFactor(double Value) {
    // Only the size follows the new factor here; the position follows when setImageSize is called
    // afterwards.
    FZoomFactor = Value;
    setSize(FSize);
}

// Value is in layout units from the picture's left edge, but the field stores it times the zoom,
// which is what ImagePosX returns. With the picture at 10 and zoom 2, a value of 30 puts the
// marker at 40 and stores 60; at zoom 3 setImageSize then gives 60 / 3 + 10 = 30.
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
