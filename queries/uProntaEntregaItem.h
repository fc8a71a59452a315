#pragma once
// The tile of one colour variant in ready stock in the online query window: its picture, reference,
// description, colour, brand, pairs and boxes, and the size grid with the quantity of each size drawn
// below the texts. The ready-stock order window has a tile class of the same name of its own, so this
// one lives in the query window's namespace. User-interface thread only.

#include "data/uPedidoRegistros.h"
#include "platform/ui/Control.h"

#include <QImage>

namespace Consulta {

class TProntaEntregaItem final : public TControl {
    Q_OBJECT

public:
    static constexpr float Altura = 137;
    // Where the size grid stands in the tile.
    static constexpr QPointF GradePos{178, 78};

    explicit TProntaEntregaItem(QWidget* parent = nullptr);

    QString FReferencia;
    QString FDescRef;
    QString FPadroniz;
    QString FMarca;
    int FCaixas = 0;
    int FPares = 0;

    const QImage& Image() const { return FImage; }
    void setImage(const QImage& Value);
    const TNumeracao& Numeracao() const { return FNumeracao; }
    // Takes the grid; the pairs follow its quantities.
    void setNumeracao(const TNumeracao& Value);
    bool ReadyPaint() const { return FReadyPaint; }
    void setReadyPaint(bool Value);
    // Every quantity to 0.
    void Clear();
    // Lets the size-grid picture go until the tile is laid out on a page again.
    void LiberarGrade();
    // The size-grid picture in device pixels, its device pixel ratio the scale (1 x 1 white while
    // the tile is off the pages).
    const QImage& Grade() const { return FGrade; }

protected:
    void Paint(QPainter& canvas) override;
    void Resize() override;
    void changeEvent(QEvent* event) override;

private:
    void AtualizarGrade();

    TNumeracao FNumeracao;
    bool FReadyPaint = false;
    QImage FGrade;
    QImage FImage;
    qreal FScale = 0;
};

} // namespace Consulta
