/*
 * Turns a text of captions and values into positioned cells and paints them as an aligned table.
 * The text is split into pairs for each line, the pairs are laid out as boxes inside an area, and
 * the boxes are drawn; each step takes plain data, so another kind of row can enter at the layout
 * with pairs of its own. Layout and drawing must get the same font, because box widths and elided
 * texts are measured with it. Nothing is cached: each paint runs the whole path again from the
 * row's text.
 */
#include "lookups/uItemResumoPedido.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {
constexpr qreal EspacoRotulo = 8;
constexpr qreal EspacoColunas = 16;
} // namespace

TItemResumoPedido::TItemResumoPedido(QWidget* parent) : TListBoxItem(parent) {}

QList<TItemResumoPedido::TPares> TItemResumoPedido::Pares(const QString& resumo) {
    // A single blank does not separate, so "Cliente:   Ana Lima" gives the two parts "Cliente:"
    // and "Ana Lima".
    static const QRegularExpression separador("\\s{2,}");
    QList<TPares> linhas;
    for (const QString& linha : resumo.split('\n')) {
        TPares pares;
        bool esperaValor = false;
        for (const QString& parte : linha.trimmed().split(separador, Qt::SkipEmptyParts)) {
            if (esperaValor) {
                pares.last().second = parte;
                esperaValor = false;
            } else if (parte.endsWith(':') || pares.isEmpty()) {
                // The first part of a line opens a pair even without a colon, so last() in the
                // other branches has a pair to work on.
                pares.append({parte, QString()});
                esperaValor = parte.endsWith(':');
            } else {
                // A value with a run of blanks inside (a name typed so) stays one value.
                pares.last().second += "  " + parte;
            }
        }
        // A blank line is kept as an empty list: it draws nothing but still takes up its height in
        // Dispor.
        linhas.append(pares);
    }
    return linhas;
}

QFont TItemResumoPedido::Fonte(const QFont& base) {
    QFont fonte(base);
    fonte.setPixelSize(TamanhoFonte);
    return fonte;
}

QList<TItemResumoPedido::TCelula> TItemResumoPedido::Dispor(const QString& resumo, const QRectF& area,
                                                            const QFont& fonte) {
    return Dispor(Pares(resumo), area, fonte);
}

QList<TItemResumoPedido::TCelula> TItemResumoPedido::Dispor(const QList<TPares>& linhas, const QRectF& area,
                                                            const QFont& fonte, const QString& modeloPrimeiroValor) {
    const QFontMetricsF medidas(fonte);
    // The first column's values start after its widest caption.
    qreal larguraRotulos = 0;
    for (const auto& pares : linhas)
        if (!pares.isEmpty())
            larguraRotulos = std::max(larguraRotulos, medidas.horizontalAdvance(pares.first().first));
    // A little leading: the four lines fill the row without touching.
    const qreal alturaLinha = std::round(medidas.height() * 1.2);
    // Centres the block of lines: four lines of 17 in an area 70 high leave 2, so the first starts
    // 1 below the top. Lines taller than the area stick out equally above and below.
    qreal y = area.top() + (area.height() - alturaLinha * qreal(linhas.size())) / 2;
    // With captions 60 wide and a sample 120 wide, the second pair starts at 60 + 8 + 120 + 16 =
    // 204 from the left edge.
    const qreal meio = modeloPrimeiroValor.isEmpty()
                           ? area.left() + area.width() / 2
                           : area.left() + larguraRotulos + EspacoRotulo +
                                 std::ceil(medidas.horizontalAdvance(modeloPrimeiroValor)) + EspacoColunas;
    QList<TCelula> celulas;
    for (const auto& pares : linhas) {
        for (qsizetype i = 0; i < pares.size(); ++i) {
            const auto& [rotulo, valor] = pares[i];
            const qreal inicio = i == 0 ? area.left() : meio;
            // A pair with another after it stops 16 short of the second column; the last pair of a
            // line may run to the right edge, so a lone pair has the full width.
            const qreal fim = i + 1 < pares.size() ? meio - EspacoColunas : area.right();
            const qreal larguraRotulo = i == 0 ? larguraRotulos : medidas.horizontalAdvance(rotulo);
            const QRectF caixaRotulo(inicio, y, std::min(larguraRotulo, fim - inicio), alturaLinha);
            const qreal inicioValor = caixaRotulo.right() + EspacoRotulo;
            // A caption that uses up the room would make this width negative; it becomes 0
            // instead.
            const QRectF caixaValor(inicioValor, y, std::max<qreal>(0, fim - inicioValor), alturaLinha);
            celulas.append({medidas.elidedText(rotulo, Qt::ElideRight, caixaRotulo.width()), caixaRotulo, true});
            if (!valor.isEmpty())
                celulas.append({medidas.elidedText(valor, Qt::ElideRight, caixaValor.width()), caixaValor, false});
        }
        y += alturaLinha;
    }
    return celulas;
}

void TItemResumoPedido::Pintar(QPainter& canvas, const QList<TCelula>& celulas, const QFont& fonte) {
    canvas.setFont(fonte);
    for (const TCelula& celula : celulas) {
        canvas.setPen(celula.Rotulo ? QColor(0x69, 0x69, 0x69) : QColor(Qt::black));
        canvas.drawText(celula.Caixa, Qt::AlignLeft | Qt::AlignVCenter, celula.Texto);
    }
}

void TItemResumoPedido::PaintContent(QPainter& canvas, const QRectF& area) {
    const QFont fonte = Fonte(canvas.font());
    Pintar(canvas, Dispor(Text(), area, fonte), fonte);
}
