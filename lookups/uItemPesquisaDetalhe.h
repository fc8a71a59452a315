#pragma once
// A picker row that shows a second line under its text and, when it has one, a picture before
// it; its code (Detail) is what the picker returns. The second line is drawn at the readable size
// of the order picker's table, a line of captions and values lined up from row to row.
// User-interface thread only.

#include "lookups/uItemResumoPedido.h"
#include "platform/ui/ListBox.h"

#include <QImage>

class TItemPesquisaDetalhe final : public TListBoxItem {
    Q_OBJECT

public:
    explicit TItemPesquisaDetalhe(QWidget* parent = nullptr);

    const QString& SegundaLinha() const { return FSegundaLinha; }
    // A plain second line, drawn in grey.
    void SetSegundaLinha(const QString& Value);
    // A second line of captions and values; as text, each caption is followed by its value. The
    // second pair starts after room for `ModeloPrimeiroValor`, at one x in every row.
    void SetDetalhes(const TItemResumoPedido::TPares& Pares, const QString& ModeloPrimeiroValor);
    // The picture from its encoded bytes; no bytes give a row without picture, bytes that are no
    // picture raise.
    void SetImagem(const QByteArray& Bytes);
    const QImage& Imagem() const { return FImagem; }
    // Where the second line's cells are drawn when the row's content fills `area`.
    QList<TItemResumoPedido::TCelula> DisporSegundaLinha(const QRectF& area, const QFont& base) const;

protected:
    void PaintContent(QPainter& canvas, const QRectF& area) override;

private:
    // The name above the second line, as readable and a little heavier.
    static QFont FonteNome(const QFont& base);
    QRectF AreaTexto(const QRectF& area) const;

    QString FSegundaLinha;
    TItemResumoPedido::TPares FPares;
    QString FModeloPrimeiroValor;
    QImage FImagem;
};
