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
    update();
}

void TItemPesquisaDetalhe::SetImagem(const QByteArray& Bytes) {
    FImagem = QImage();
    if (!Bytes.isEmpty() && !FImagem.loadFromData(Bytes))
        throw Exception("A imagem de \"" + Text() + "\" não pôde ser lida.");
    update();
}

void TItemPesquisaDetalhe::PaintContent(QPainter& canvas, const QRectF& area) {
    QRectF texto = area;
    if (!FImagem.isNull()) {
        const float lado = area.height() - 2 * Margem;
        const QSizeF tamanho = QSizeF(FImagem.size()).scaled(lado, lado, Qt::KeepAspectRatio);
        const QRectF quadro(area.left(), area.top() + (area.height() - tamanho.height()) / 2, tamanho.width(),
                            tamanho.height());
        canvas.setRenderHint(QPainter::SmoothPixmapTransform);
        canvas.drawImage(quadro, FImagem);
        texto.setLeft(area.left() + lado + Espaco);
    }
    const QRectF cima(texto.left(), texto.top(), texto.width(), texto.height() / 2);
    const QRectF baixo(texto.left(), texto.center().y(), texto.width(), texto.height() / 2);
    QFont fonte = canvas.font();
    canvas.setPen(Qt::black);
    canvas.drawText(cima, Qt::AlignLeft | Qt::AlignBottom, Text());
    fonte.setPointSizeF(fonte.pointSizeF() * 0.85);
    canvas.setFont(fonte);
    canvas.setPen(QColor(0x70, 0x70, 0x70));
    canvas.drawText(baixo, Qt::AlignLeft | Qt::AlignTop, FSegundaLinha);
}
