#pragma once
// The size grid of an order item drawn as a small two-row table in an off-screen picture: a green
// header row with the sizes in white and a white row with the quantity of each size. The caller gives
// the width the table may use, the scale and the grid, then calls Update, which sizes the picture to
// the table. Pure drawing: any thread, one at a time.

#include "data/uPedidoRegistros.h"
#include "library/GridPicture.h"

#include <QImage>

// The measures of a size table in a width: the width shared by 15 columns (or by 20 for the
// ready-stock tile), but by every size when there are more, so that all of them show; each column at
// most ColunaMaxima wide.
TMedidasGrade MedidasGradeConsulta(double largura, int divisor, double colunaMaxima, double escala, int tamanhos);

class TGridBitmap final {
public:
    TGridBitmap();

    // The width the table may use, in layout units.
    double Width() const { return FWidth; }
    void setWidth(double Value) { FWidth = Value; }
    double Scale() const { return FScale; }
    void setScale(double Value) { FScale = Value; }
    const TNumeracao& Numeracao() const { return FNumeracao; }
    void setNumeracao(const TNumeracao& Value) { FNumeracao = Value; }
    // Sizes and draws the table; a width with no room leaves the picture as it is.
    void Update();
    // In device pixels, its device pixel ratio the scale: drawn at a point it takes its layout size.
    const QImage& Bitmap() const { return FBitmap; }

private:
    TNumeracao FNumeracao;
    double FScale = 1.0;
    double FWidth = 0;
    QImage FBitmap;
};
