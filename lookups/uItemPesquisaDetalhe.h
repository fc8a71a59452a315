#pragma once
// A picker row that shows a second line under its text and, when it has one, a picture before
// it; its code (Detail) is what the picker returns. User-interface thread only.

#include "platform/ui/ListBox.h"

#include <QImage>

class TItemPesquisaDetalhe final : public TListBoxItem {
    Q_OBJECT

public:
    explicit TItemPesquisaDetalhe(QWidget* parent = nullptr);

    const QString& SegundaLinha() const { return FSegundaLinha; }
    void SetSegundaLinha(const QString& Value);
    // The picture from its encoded bytes; no bytes give a row without picture, bytes that are no
    // picture raise.
    void SetImagem(const QByteArray& Bytes);
    const QImage& Imagem() const { return FImagem; }

protected:
    void PaintContent(QPainter& canvas, const QRectF& area) override;

private:
    QString FSegundaLinha;
    QImage FImagem;
};
