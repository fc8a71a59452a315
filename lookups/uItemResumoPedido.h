#pragma once
// A row of the order picker: the order's summary ("Cliente:   name" lines, the third holding two
// pairs) drawn as a table, captions in grey and values in black at a readable size, every value
// of the first column starting at one x and the second pair of a line at the row's middle, so
// the rows line up whatever the font. User-interface thread only.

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

    explicit TItemResumoPedido(QWidget* parent = nullptr);

    // The summary's pairs of each line: a caption ends in ":" and runs of two or more blanks
    // separate it from its value and a value from the next caption.
    static QList<QList<std::pair<QString, QString>>> Pares(const QString& resumo);
    // Where each caption and value of the summary is drawn inside the area.
    static QList<TCelula> Dispor(const QString& resumo, const QRectF& area, const QFont& fonte);
    static QFont Fonte(const QFont& base);

protected:
    void PaintContent(QPainter& canvas, const QRectF& area) override;
};
