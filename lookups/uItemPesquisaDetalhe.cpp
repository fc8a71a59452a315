/*
 * Lays out and paints a picker row: the name in the upper half, the second line in the lower half,
 * both moved right when there is a picture. The setters store the content and ask for a repaint,
 * and the cells are worked out afresh from it at each painting.
 */
#include "lookups/uItemPesquisaDetalhe.h"

#include "platform/sys/Exception.h"

#include <QPainter>

namespace {
constexpr float Margem = 4;
constexpr float Espaco = 10;
} // namespace

TItemPesquisaDetalhe::TItemPesquisaDetalhe(QWidget* parent) : TListBoxItem(parent) {}

void TItemPesquisaDetalhe::SetSegundaLinha(const QString& Value) {
    FSegundaLinha = Value;
    // Plain text is kept as a caption with an empty value, so both kinds of second line share one
    // drawing path. Clearing the model drops the room an earlier SetDetalhes reserved.
    FPares = {{Value, QString()}};
    FModeloPrimeiroValor.clear();
    update();
}

void TItemPesquisaDetalhe::SetDetalhes(const TItemResumoPedido::TPares& Pares,
                                       const QString& ModeloPrimeiroValor) {
    QStringList partes;
    for (const auto& [rotulo, valor] : Pares)
        partes << rotulo + " " + valor;
    FSegundaLinha = partes.join(" ");
    FPares = Pares;
    FModeloPrimeiroValor = ModeloPrimeiroValor;
    update();
}

void TItemPesquisaDetalhe::SetImagem(const QByteArray& Bytes) {
    // The old picture goes first, so empty bytes clear it and unreadable ones do not leave it
    // standing.
    FImagem = QImage();
    if (!Bytes.isEmpty() && !FImagem.loadFromData(Bytes))
        throw Exception("A imagem de \"" + Text() + "\" não pôde ser lida.");
    update();
}

QRectF TItemPesquisaDetalhe::AreaTexto(const QRectF& area) const {
    if (FImagem.isNull())
        return area;
    // In an area 60 high the text moves by 60 - 8 + 10 = 62: the picture's square of 52 and a gap
    // of 10. The shift ignores the picture's proportions, so names line up across rows of equal
    // height.
    return area.adjusted(area.height() - 2 * Margem + Espaco, 0, 0, 0);
}

QList<TItemResumoPedido::TCelula> TItemPesquisaDetalhe::DisporSegundaLinha(const QRectF& area,
                                                                            const QFont& base) const {
    const QRectF texto = AreaTexto(area);
    const QRectF baixo(texto.left(), texto.center().y(), texto.width(), texto.height() / 2);
    return TItemResumoPedido::Dispor({FPares}, baixo, TItemResumoPedido::Fonte(base), FModeloPrimeiroValor);
}

QFont TItemPesquisaDetalhe::FonteNome(const QFont& base) {
    QFont fonte = TItemResumoPedido::Fonte(base);
    fonte.setWeight(QFont::DemiBold);
    return fonte;
}

void TItemPesquisaDetalhe::PaintContent(QPainter& canvas, const QRectF& area) {
    if (!FImagem.isNull()) {
        const float lado = area.height() - 2 * Margem;
        // With a side of 52, a 200 by 100 picture becomes 52 by 26 and, in an area 60 high, starts
        // 17 below the top.
        const QSizeF tamanho = QSizeF(FImagem.size()).scaled(lado, lado, Qt::KeepAspectRatio);
        const QRectF quadro(area.left(), area.top() + (area.height() - tamanho.height()) / 2, tamanho.width(),
                            tamanho.height());
        canvas.setRenderHint(QPainter::SmoothPixmapTransform);
        canvas.drawImage(quadro, FImagem);
    }
    const QRectF texto = AreaTexto(area);
    canvas.setPen(Qt::black);
    canvas.setFont(FonteNome(font()));
    canvas.drawText(QRectF(texto.left(), texto.top(), texto.width(), texto.height() / 2),
                    Qt::AlignLeft | Qt::AlignBottom, Text());
    TItemResumoPedido::Pintar(canvas, DisporSegundaLinha(area, font()), TItemResumoPedido::Fonte(font()));
}
