/*
 * Draws the table straight into an image, with its measures multiplied by Escala first. The column
 * width settles the outcome before any drawing, since a negative one gives a null image. The
 * painter has its own block so that it has released the image before the ratio is set, otherwise
 * the ratio would also scale the drawing.
 */
#include "library/GridPicture.h"

#include "platform/text/NumberText.h"

#include <QPainter>
#include <QPen>
#include <cmath>

double LarguraColunaGrade(const TMedidasGrade& medidas) {
    const double s = medidas.Escala;
    // With Escala 2, a Largura of 400 over 20 gives 40; a Largura of 1200 would give 120 and is
    // held at 48 × 2 = 96.
    return std::min(medidas.Largura / medidas.Divisor * s, medidas.ColunaMaxima * s);
}

QImage DesenharGrade(const QList<TCelulaGrade>& celulas, const TMedidasGrade& medidas) {
    const double s = medidas.Escala;
    const double w = LarguraColunaGrade(medidas);
    if (w < 0)
        return {};
    const double h = 28 * s;
    // Only the total is truncated: three columns of 33.5 make 100 pixels, while each column is
    // still drawn at its exact i * w.
    const int largura = int(std::trunc(double(celulas.size()) * w));
    const int altura = int(std::trunc(2 * h));
    if (celulas.isEmpty() || w == 0 || largura <= 0 || altura <= 0) {
        QImage vazia(1, 1, QImage::Format_ARGB32_Premultiplied);
        vazia.fill(Qt::white);
        return vazia;
    }
    QImage imagem(largura, altura, QImage::Format_ARGB32_Premultiplied);
    imagem.fill(Qt::white);
    {
        QPainter p(&imagem);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.fillRect(QRectF(0, 0, largura, h), QColor::fromRgba(CorFaixaGrade));
        QPen traco(Qt::black, s);
        traco.setJoinStyle(Qt::MiterJoin);
        p.setPen(traco);
        p.setBrush(Qt::NoBrush);
        // The frame's stroke stays inside the picture, as the header's line does.
        p.drawRect(QRectF(s / 2, s / 2, largura - s, 2 * h - s));
        // At scale 2 the stroke is centred on 55 and fills 54 to 56, the last pixels of the band.
        p.drawLine(QPointF(0, h - s / 2), QPointF(largura, h - s / 2));
        QFont fonte;
        // Qt needs a pixel size above zero, hence the floor of 1 for tiny scales.
        fonte.setPixelSize(std::max(1, int(std::lround(16 * s))));
        QFont negrito = fonte;
        negrito.setBold(true);
        for (int i = 0; i < celulas.size(); ++i) {
            const double x = i * w;
            p.setFont(negrito);
            p.setPen(Qt::white);
            p.drawText(QRectF(x, 0, w, h), Qt::AlignCenter | Qt::TextSingleLine, celulas[i].Numero);
            p.setPen(traco);
            if (i > 0)
                p.drawLine(QPointF(x, 0), QPointF(x, 2 * h));
            p.setFont(fonte);
            p.setPen(Qt::black);
            p.drawText(QRectF(x, h - 1, w, h), Qt::AlignCenter | Qt::TextSingleLine,
                       FormatFloat("#,##0", celulas[i].Quantidade));
        }
    }
    imagem.setDevicePixelRatio(s);
    return imagem;
}
