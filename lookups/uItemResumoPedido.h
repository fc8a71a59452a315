#pragma once
// A row of the order picker: the order's summary ("Cliente:   name" lines, the third holding two
// pairs) drawn as a table, captions in grey and values in black at a readable size, every value
// of the first column starting at one x and the second pair of a line at the row's middle, so
// the rows line up whatever the font. Other picker rows draw their caption/value lines through
// the same table. User-interface thread only.

#include "platform/ui/ListBox.h"

#include <QFont>
#include <QList>
#include <QRectF>

class TItemResumoPedido final : public TListBoxItem {
    Q_OBJECT

public:
    static constexpr int TamanhoFonte = 15;

    struct TCelula {
        QString Texto; // elided to its box when it does not fit
        QRectF Caixa;
        bool Rotulo;
    };

    using TPares = QList<std::pair<QString, QString>>;

    explicit TItemResumoPedido(QWidget* parent = nullptr);

    // The summary's pairs of each line: a caption ends in ":" and runs of two or more blanks
    // separate it from its value and a value from the next caption.
    static QList<TPares> Pares(const QString& resumo);
    // Where each caption and value of the lines is drawn inside the area. The second pair of a line
    // starts at the area's middle or, given a sample of the widest first value, right after it.
    static QList<TCelula> Dispor(const QList<TPares>& linhas, const QRectF& area, const QFont& fonte,
                                 const QString& modeloPrimeiroValor = {});
    static QList<TCelula> Dispor(const QString& resumo, const QRectF& area, const QFont& fonte);
    static QFont Fonte(const QFont& base);
    // Draws the cells in `fonte`, captions grey and values black.
    static void Pintar(QPainter& canvas, const QList<TCelula>& celulas, const QFont& fonte);

protected:
    void PaintContent(QPainter& canvas, const QRectF& area) override;
};
