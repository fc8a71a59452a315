#pragma once
// The order-detail window of the query window: one order of the company's server in full, its
// header values and one card per item with the item's size grid drawn as a table. Kept for the
// session and filled again for every order. User-interface thread only.

#include "queries/uDetalheConsulta.h"

#include <QPointer>
#include <memory>

class TGridBitmap;
class TJSONObject;
class TLabel;
class TQKRectangle;
class TScrollBox;

class TfrmConsultaPedidoDetalhes final : public TfrmDetalheConsulta {
    Q_OBJECT

public:
    // An item's card with its size-grid picture (none for an item without sizes).
    struct TItemDetalhe {
        QPointer<TQKRectangle> Cartao;
        std::shared_ptr<TGridBitmap> Grade;
    };
    // Where the size grid stands in an item's card.
    static constexpr QPointF GradePos{2, 105};
    static constexpr float AlturaItem = 170;

    explicit TfrmConsultaPedidoDetalhes(QWidget* AOwner = nullptr);

    // Fills the window with the order; a bad value shows as missing and the rest still fills.
    void Atualizar(const TJSONObject& pedido);
    // Frees the item cards and their pictures.
    void Clear() override;

    TScrollBox* scrItens() const { return FscrItens; }
    const QList<TItemDetalhe>& ListaItens() const { return FListaItens; }

private:
    void AdicionarItem(const TJSONObject& item, int posicao);
    static void layItemResize(TQKRectangle* cartao, TGridBitmap& grade);
    static void layItemPaint(TQKRectangle* cartao, TGridBitmap& grade, QPainter& canvas);

    TScrollBox* FscrItens = nullptr;
    QList<TItemDetalhe> FListaItens;
};

// The window; empty until the first order is detailed.
extern QPointer<TfrmConsultaPedidoDetalhes> frmConsultaPedidoDetalhes;
