#pragma once
// The order being built as the completion and ready-stock windows reach it: the gallery that owns
// it (mode, price tables, prices, new items, the end of the order) and the summary that shows it
// (footer texts, discounts, items, going back). The sales start-up registers the one over the
// gallery and summary windows; tests register their own. User-interface thread only.

#include "data/uPedidoRegistros.h"
#include "library/uPadrao.h"

#include <QString>
#include <memory>

class TListaCompraItem;
class TPedido;

// A stock position as the gallery makes an order item of it.
struct TItemProntaEntrega {
    QString Referencia;
    QString Padronizacao; // the variant's text code
    QString DescPadronizacao;
    QString Marca;
    QString CodigoMarca;
};

class TPedidoVendas {
public:
    virtual ~TPedidoVendas() = default;

    // The gallery's order; raises when no order is open.
    virtual TPedido& Pedido() = 0;
    virtual TTipoGaleria Tipo() = 0;
    virtual void SetTipo(TTipoGaleria tipo) = 0;
    // Opens the order's price table, payment term and their pair row.
    virtual void CarregarTabelas() = 0;
    // Hides the gallery and ends the order (restore copy dropped).
    virtual void PedidoConclusao() = 0;
    virtual TPrecoItem CalcularPrecos(const QString& ref, const QString& pad, const QString& marca) = 0;
    // A new item of a ready-stock position, priced, not yet in the order.
    virtual std::unique_ptr<TListaCompraItem> AddItemListaCompra(const TItemProntaEntrega& item) = 0;

    // The summary's footer label of that name ("lblRefs", "lblPares", "lblTotBruto", "lblDescontos",
    // "lblTotLiq"); empty when there is none.
    virtual QString TextoResumo(const QString& label) = 0;
    virtual void DefineDescontoResumo(double valor) = 0;
    virtual void DefineDescontoTabelaResumo(double valor) = 0;
    // Adds an item that is already in the order's list to the summary's cards.
    virtual void AddItem(TListaCompraItem* item) = 0;
    // Closes the summary.
    virtual void VoltarExecute() = 0;
};

// The registered link; nullptr unregisters. Not owned.
void RegistrarPedidoVendas(TPedidoVendas* vendas);
// The registered link; raises when there is none.
TPedidoVendas& PedidoVendas();
// Registers the link over the gallery and summary windows, and lets the gallery free the
// completion and ready-stock windows. Start-up, once.
void LigarPedidoVendas();
