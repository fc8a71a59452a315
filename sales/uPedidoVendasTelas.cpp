// The order windows' link to the gallery and the summary windows that are open, and the start-up
// wiring that registers it and lets the gallery free the completion and ready-stock windows.

#include "data/uPedido.h"
#include "data/uPedidoItem.h"
#include "library/uFuncoesTela.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Text.h"
#include "sales/uConcluir.h"
#include "sales/uGaleria.h"
#include "sales/uPedidoVendas.h"
#include "sales/uProntaEntregaPedido.h"
#include "sales/uResumoPedido.h"

namespace {

// Keeps no state: each call looks up the windows open at that moment, so one instance serves while
// they come and go. Calls that need the gallery raise when it is closed, while reading or changing
// a summary that is not there gives an empty text or does nothing.
class TPedidoVendasTelas final : public TPedidoVendas {
public:
    TPedido& Pedido() override {
        // A closed gallery and a gallery without an order give the same message, so this does not
        // go through Galeria(), whose message speaks of the window only.
        if (!frmGaleria || !frmGaleria->Pedido())
            throw Exception("Nenhum pedido está aberto na galeria.");
        return *frmGaleria->Pedido();
    }
    TTipoGaleria Tipo() override { return Galeria().Tipo(); }
    void SetTipo(TTipoGaleria tipo) override { Galeria().SetTipo(tipo); }
    void CarregarTabelas() override { Galeria().CarregarTabelas(); }
    void PedidoConclusao() override { Galeria().PedidoConclusao(); }
    TPrecoItem CalcularPrecos(const QString& ref, const QString& pad, const QString& marca) override {
        return Galeria().CalcularPrecos(ref, pad, marca);
    }
    std::unique_ptr<TListaCompraItem> AddItemListaCompra(const TItemProntaEntrega& item) override {
        TPadInfo info;
        info.FProd = item.Referencia;
        info.FPadron = item.Padronizacao;
        info.FDescr = item.DescPadronizacao;
        info.FMarca = item.Marca;
        info.FCodigoMarca = item.CodigoMarca;
        return Galeria().AddItemListaCompra(info, {}, true);
    }
    QString TextoResumo(const QString& label) override {
        // The summary window's footer label of that name.
        auto* janela = dynamic_cast<QWidget*>(ResumoPedido());
        // findChild matches both the object name and the TText type, so a label of another type
        // counts as absent.
        const TText* rotulo = janela ? janela->findChild<TText*>(label) : nullptr;
        return rotulo ? rotulo->Text() : QString();
    }
    void DefineDescontoResumo(double valor) override {
        if (TResumoPedido* resumo = ResumoPedido())
            resumo->DefineDescontoResumo(valor);
    }
    void DefineDescontoTabelaResumo(double valor) override {
        if (TResumoPedido* resumo = ResumoPedido())
            resumo->DefineDescontoTabelaResumo(valor);
    }
    void AddItem(TListaCompraItem* item) override {
        // Uses CriarResumoPedido where the other summary calls use ResumoPedido; the item is
        // passed on as a bare pointer, with no ownership handed over here.
        if (TResumoPedido* resumo = CriarResumoPedido())
            resumo->AddItem(item);
    }
    void VoltarExecute() override {
        if (TResumoPedido* resumo = ResumoPedido())
            resumo->VoltarExecute();
    }

private:
    static TfrmGaleria& Galeria() {
        if (!frmGaleria)
            throw Exception("A galeria não está aberta.");
        return *frmGaleria;
    }
};

} // namespace

void LigarPedidoVendas() {
    // Static because the registry stores only its address, which must stay valid after this
    // function returns.
    static TPedidoVendasTelas vendas;
    RegistrarPedidoVendas(&vendas);
    TTelasGaleria& telas = TelasGaleria();
    // The window is looked up when the gallery calls, not now. deleteLater puts the deletion off
    // to the event loop, so the call may come from one of the window's own handlers.
    telas.LiberarConcluir = [] {
        if (frmConcluir)
            frmConcluir->deleteLater();
    };
    telas.LiberarProntaEntrega = [] {
        if (frmProntaEntregaPedido)
            frmProntaEntregaPedido->deleteLater();
    };
}
