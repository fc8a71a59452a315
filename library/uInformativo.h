#pragma once
// A small coloured marker that sits over a product picture at a point given in the picture's
// own coordinates, scaled with the picture's zoom factor; a tap on it opens a text box next to
// it, joined to it by a line. User-interface thread only.

// The pop-up holds its layer by a guarded rectangle pointer: the rectangle comes first.
#include "platform/ui/Rectangle.h"

#include "library/fmx/Popup.h"
#include "platform/ui/Layout.h"

#include <QColor>
#include <QImage>
#include <QPointF>

class TQKImage;
class TQKInformativo;
class TQKLabel;

// The text box of a marker: a bordered box with the text, joined to the marker by a line.
// User-interface thread only.
class TQKPopupInformacao final : public TQKPopup {
    Q_OBJECT

public:
    explicit TQKPopupInformacao(TQKInformativo* Owner);

protected:
    void Paint(QPainter& Canvas) override;

private:
    // Lays the box out from the marker's settings as it opens.
    void LayOut();

    TRectangle* FBackground;
    TQKInformativo* FOwner;
    TQKLabel* FLabel;
};

class TQKInformativo final : public TLayout {
    Q_OBJECT

public:
    // The space left for the joining line between the box and the marker, at zoom factor 1.
    static constexpr float LineSize = 50;
    // The side of the square around the marker's centre that a tap opens it from, in layout units,
    // however small the picture draws the marker: a fingertip, not a mouse pointer.
    static constexpr float TouchSize = 40;

    explicit TQKInformativo(QWidget* parent = nullptr);
    ~TQKInformativo() override;

    // Opens the text box next to the marker; nothing when it is open.
    void ShowInformation();
    void HideInformation();
    TQKPopupInformacao* Popup() const { return FPopup; }

    // The marker picture shown (a picture handed over replaces what Color drew).
    const QImage& Marcador() const;
    void setMarcador(const QImage& Value);
    // The untinted picture that Color recolours in place.
    const QImage& MarcadorBase() const { return FMarcadorBase; }
    void setMarcadorBase(const QImage& Value) { FMarcadorBase = Value; }
    const QColor& Color() const { return FColor; }
    // Every pixel of the base picture that is not empty takes the colour and keeps its own alpha;
    // the result is shown.
    void setColor(const QColor& Value);

    // Marker size in picture pixels; the control is Size / ZoomFactor square.
    float Size() const { return FSize; }
    void setSize(float Value);
    // Picture pixels per layout unit.
    double ZoomFactor() const { return FZoomFactor; }
    void setZoomFactor(double Value);
    // Where the picture lies inside its control (ImageRect's left and top).
    QPointF ImageSize() const { return FImageSize; }
    void setImageSize(const QPointF& Value);
    void setImagePosX(float Value);
    void setImagePosY(float Value);
    float ImagePosX() const { return FImagePosX; }
    float ImagePosY() const { return FImagePosY; }
    // The marker's position as stored, in picture coordinates.
    QPointF ImageOrigem() const { return FImageOrigin; }
    void setImageOrigem(const QPointF& Value) { FImageOrigin = Value; }

    // The text box's settings, at zoom factor 1.
    const QString& Information() const { return FInformation; }
    void setInformation(const QString& Value) { FInformation = Value; }
    const QColor& FontColor() const { return FFontColor; }
    void setFontColor(const QColor& Value) { FFontColor = Value; }
    float BoxWidth() const { return FBoxWidth; }
    void setBoxWidth(float Value) { FBoxWidth = Value; }
    float BoxHeight() const { return FBoxHeight; }
    void setBoxHeight(float Value) { FBoxHeight = Value; }
    const QColor& BoxColor() const { return FBoxColor; }
    void setBoxColor(const QColor& Value) { FBoxColor = Value; }
    int FontSize() const { return FFontSize; }
    void setFontSize(int Value) { FFontSize = Value; }
    // Where the box opens: 0 above left, 1 above right, 2 below left, 3 below right.
    int Alinhamento() const { return FAlinhamento; }
    void setAlinhamento(int Value) { FAlinhamento = Value; }
    int Codigo() const { return FCodigo; }
    void setCodigo(int Value) { FCodigo = Value; }
    const QString& Titulo() const { return FTitulo; }
    void setTitulo(const QString& Value) { FTitulo = Value; }

    void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, float X, float Y) override;
    // A square of TouchSize around the marker's centre, or the marker where it is drawn larger.
    QRectF TouchBounds() const override;

private:
    TQKImage* FImage;
    TQKPopupInformacao* FPopup;
    QPointF FStartPos;
    QColor FColor = QColor::fromRgba(0xFFFFFFFF);
    QString FInformation = QStringLiteral("Texto a ser exibido.");
    QColor FFontColor = QColor::fromRgba(0xFFFFFFFF);
    float FBoxWidth = 250;
    float FBoxHeight = 28;
    QColor FBoxColor = QColor::fromRgba(0xFF525D5F);
    QPointF FImageSize;
    float FImagePosX = 0;
    double FZoomFactor = 1;
    float FImagePosY = 0;
    float FSize = 21;
    int FCodigo = 0;
    QString FTitulo;
    int FAlinhamento = 0;
    QPointF FImageOrigin;
    int FFontSize = 12;
    QImage FMarcadorBase;
};
