/*
 * Paints a stock tile from its stored texts, product picture and a ready-drawn picture of the size
 * grid. AtualizarGrade makes that grid picture whenever quantities, width, parent or screen scale
 * change, but only once ReadyPaint is set. Paint then just places it, first renewing it if it was
 * released or drawn at another scale.
 */
#include "queries/uProntaEntregaItem.h"

#include "library/GridPicture.h"
#include "queries/uGridBitmap.h"

#include <QEvent>
#include <QPainter>

namespace Consulta {

namespace {

// The 1 x 1 size doubles as the mark for "no grid": Paint tests the width against 1 to decide
// whether to renew or draw it.
QImage GradeVazia() {
    QImage vazia(1, 1, QImage::Format_ARGB32_Premultiplied);
    vazia.fill(Qt::white);
    return vazia;
}

} // namespace

TProntaEntregaItem::TProntaEntregaItem(QWidget* parent) : TControl(parent), FGrade(GradeVazia()) {
    SetHeight(Altura);
}

void TProntaEntregaItem::setImage(const QImage& Value) {
    FImage = Value;
    update();
}

void TProntaEntregaItem::setNumeracao(const TNumeracao& Value) {
    FNumeracao = Value;
    // Recounted from zero, so setting a grid again never adds to the old total: quantities 4, 6
    // and 2 give 12.
    FPares = 0;
    for (const TNumero& numero : std::as_const(FNumeracao))
        FPares += numero.Quantidade;
    AtualizarGrade();
    update();
}

void TProntaEntregaItem::setReadyPaint(bool Value) {
    FReadyPaint = Value;
    // Turning it off keeps the present picture and only stops later redraws.
    if (Value)
        AtualizarGrade();
}

void TProntaEntregaItem::Clear() {
    // The sizes themselves remain, so the grid is redrawn with the same columns and zeros. FCaixas
    // is not touched.
    for (TNumero& numero : FNumeracao)
        numero.Quantidade = 0;
    FPares = 0;
    AtualizarGrade();
    update();
}

void TProntaEntregaItem::LiberarGrade() {
    FGrade = GradeVazia();
}

// Does not call update() itself, which lets Paint call it without causing another paint.
void TProntaEntregaItem::AtualizarGrade() {
    if (!FReadyPaint)
        return;
    if (!parentWidget()) {
        LiberarGrade();
        return;
    }
    // Prefers the current scale, then the last one known, and 2 when there has been none.
    if (Scale() > 0)
        FScale = Scale();
    else if (FScale <= 0)
        FScale = 2;
    // A tile 1138 wide leaves 1138 - 178 = 960, which is 48 for each of 20 columns, exactly the
    // maximum. More than 20 sizes make the columns narrower.
    const QImage tabela = DesenharGrade(
        CelulasGrade(FNumeracao),
        MedidasGradeConsulta(Width() - GradePos.x(), 20, 48, FScale, int(FNumeracao.size())));
    if (!tabela.isNull())
        FGrade = tabela;
}

void TProntaEntregaItem::Resize() {
    TControl::Resize();
    if (!FNumeracao.isEmpty())
        AtualizarGrade();
}

void TProntaEntregaItem::changeEvent(QEvent* event) {
    TControl::changeEvent(event);
    // The event arrives after the change, so parentWidget() already tells whether the tile was
    // placed or taken off.
    if (event->type() == QEvent::ParentChange)
        AtualizarGrade();
}

void TProntaEntregaItem::Paint(QPainter& canvas) {
    // A picture let go while the tile was off the pages, or drawn for another screen, is made again.
    if (FReadyPaint && !FNumeracao.isEmpty() &&
        (FGrade.width() <= 1 || (Scale() > 0 && !qFuzzyCompare(Scale(), FScale))))
        AtualizarGrade();
    canvas.fillRect(LocalRect().adjusted(2, 2, -2, -2), QColor(0xFA, 0xFA, 0xFA));
    canvas.setPen(QColor(0xDD, 0xDD, 0xDD));
    canvas.drawRect(LocalRect().adjusted(2.5, 2.5, -2.5, -2.5));
    if (!FImage.isNull()) {
        const QRectF area(10, 8, 158, 121);
        QSizeF tamanho = FImage.size();
        // Fits the picture into the area without distortion: 400 x 200 becomes 158 x 79, centred
        // in the 121 of height.
        tamanho.scale(area.size(), Qt::KeepAspectRatio);
        canvas.drawImage(QRectF(area.center() - QPointF(tamanho.width() / 2, tamanho.height() / 2), tamanho),
                         FImage);
    }
    if (FGrade.width() > 1) {
        const qreal escala = FGrade.devicePixelRatio();
        // Back from device pixels to layout units: 1920 pixels at a ratio of 2 are drawn 960 wide.
        canvas.drawImage(QRectF(GradePos, QSizeF(FGrade.width() / escala, FGrade.height() / escala)), FGrade);
    }
    const auto texto = [&](const QString& valor, qreal x, qreal y, qreal w, qreal h, int tamanho, bool negrito,
                           bool sublinhado = false) {
        QFont fonte = font();
        fonte.setPixelSize(tamanho);
        fonte.setBold(negrito);
        fonte.setUnderline(sublinhado);
        canvas.setFont(fonte);
        canvas.setPen(Qt::black);
        canvas.drawText(QRectF(x, y, w, h), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                        canvas.fontMetrics().elidedText(valor, Qt::ElideRight, int(w)));
    };
    texto(FReferencia, 177, 6, 96, 24, 18, true, true);
    // The description ends 8 before the tile's right edge, up to 569 wide: a tile of 600 gives
    // 320. The lower bound of 0 keeps a narrow tile from producing a negative width.
    texto(FDescRef, 272, 7, std::max<qreal>(0, std::min<qreal>(569, Width() - 280)), 22, 18, false);
    texto("COR:", 177, 32, 64, 22, 14, false);
    texto(FPadroniz, 240, 32, 272, 22, 14, false);
    texto("MARCA:", 177, 55, 64, 22, 14, false);
    texto(FMarca, 240, 55, 272, 22, 14, false);
    texto("PARES:", 536, 55, 56, 22, 14, false);
    texto(QString::number(FPares), 592, 55, 47, 22, 14, false);
    texto("CAIXAS:", 641, 55, 62, 22, 14, false);
    texto(QString::number(FCaixas), 706, 55, 43, 22, 14, false);
}

} // namespace Consulta
