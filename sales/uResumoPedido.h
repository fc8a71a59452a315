#pragma once
// What the gallery asks of the order summary: a card per item of the gallery's order, kept in
// step with the order's item list (card i shows item i), and the price-table, term and instalment
// pickers that the gallery's "Preços e prazos" menu opens.
//
// The gallery (sales/uGaleria) calls it; the summary window (TfrmResumo, sales/uResumo) fills it
// and registers its window through RegistrarResumoPedido in LigarTelasVendas (sales/uTelasVendas).
// Tests register a recording fake instead. User-interface thread only.

#include <QList>
#include <functional>

class QWidget;
class TControl;
class TListaCompra;
class TListaCompraItem;

class TResumoPedido {
public:
    virtual ~TResumoPedido() = default;

    // Appends a card for an item that is already the last one of the order's list.
    virtual void AddItem(TListaCompraItem* Item) = 0;
    // Cards for several items at once (an order handed over): the footer and the restore copy
    // are refreshed once, after the last. By default one AddItem per item.
    virtual void AddItens(const QList<TListaCompraItem*>& Itens) {
        for (TListaCompraItem* item : Itens)
            AddItem(item);
    }
    // Removes the card at Index (not the list item: the caller removes that itself), then
    // refreshes the footer and the layout.
    virtual void RemoveItem(int Index) = 0;
    // Points the summary at the order's item list; the list lives as long as the order.
    virtual void setLista(TListaCompra* Value) = 0;
    // Number of cards.
    virtual int ContarResumoItens() const = 0;
    // Reprices every card and its list item keeping the item discounts.
    virtual void ReprocessarUnitarios() = 0;

    // The pickers of the price menu, opened over Owner (the gallery's main layout).
    virtual void PesquisarTabelaPreco(TControl* Owner) = 0;
    virtual void PesquisarPrazoPagamento(TControl* Owner) = 0;
    virtual void PesquisarOutrosPrazos(TControl* Owner) = 0;
    // The instalments pop-up of the order.
    virtual void AbrirParcelas() = 0;

    // Hosts the summary window (LoadForm), in front of the gallery.
    virtual void Mostrar() = 0;

    // What the completion window asks of the summary (defaults do nothing, for fakes):
    // the order discount and the table discount typed there, applied to every card and the footer,
    virtual void DefineDescontoResumo(double Valor) { (void)Valor; }
    virtual void DefineDescontoTabelaResumo(double Valor) { (void)Valor; }
    // and the summary's own back action, which closes it.
    virtual void VoltarExecute() {}
};

// How the gallery reaches the one summary window, which lives in its own unit global.
struct TFabricaResumoPedido {
    // The summary window when it exists, else nullptr.
    std::function<TResumoPedido*()> Atual;
    // Creates the summary window when there is none (shown and hidden at once, so it is ready
    // to receive cards) and returns it.
    std::function<TResumoPedido*()> Criar;
    // Frees the summary window when it exists and empties its global.
    std::function<void()> Liberar;
};

// Registers the summary window's entries; an empty record unregisters them.
void RegistrarResumoPedido(TFabricaResumoPedido fabrica);
// The summary window, or nullptr when none exists or none is registered.
TResumoPedido* ResumoPedido();
// The summary window, created when missing; nullptr only when none is registered.
TResumoPedido* CriarResumoPedido();
// Frees the summary window; nothing when there is none.
void LiberarResumoPedido();
