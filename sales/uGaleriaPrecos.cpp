// The gallery's items and prices: the one price path of every order window, the items a tick
// makes, and the restore copy of a new order.

#include "sales/uGaleria.h"

#include "data/uDMSincronia.h"
#include "data/uPedido.h"
#include "data/udmGlobal.h"
#include "library/uFuncoes.h"
#include "platform/sys/Exception.h"
#include "sales/LogCategory.h"
#include "sales/uGaleriaItens.h"
#include "sales/uResumoPedido.h"

#include <QDebug>

namespace {

// The key carries no order number, so the copy of whichever order is open is written under this
// same key.
const QString ChaveRestauracao = QStringLiteral("PEDIDO_RESTAURACAO");

} // namespace

TPrecoItem TfrmGaleria::CalcularPrecos(const QString& pRef, const QString& pPadroniz, const QString& pMarca) {
    // The price queries stand on the order's table and term (CarregarTabelas, setTabelaPrazo).
    return BuscarPrecoItem(*dmSincronia, pRef, pPadroniz, pMarca);
}

void TfrmGaleria::AtualizarPrecos(TListaCompraItem& Item) {
    Item.AplicarPreco(CalcularPrecos(Item.FReferencia, Item.FPadronizacao, Item.FCodigoMarca), false);
}

void TfrmGaleria::ReprocessarUnitario(TListaCompraItem& Item) {
    Item.AplicarPreco(CalcularPrecos(Item.FReferencia, Item.FPadronizacao, Item.FCodigoMarca), true);
}

// The caller owns the returned item: it is not put in FListaCompra here, though the order's last
// item number has already moved on. The order, its customer and its price table must exist, since
// none of them is tested for null.
std::unique_ptr<TListaCompraItem>
TfrmGaleria::CriarItemListaCompra(const QString& pReferencia, const QString& pPad, const QString& pCor,
                                  const QString& pCxColet, const QString& pMarca, const QString& pMarcaCodigo,
                                  const TNumeracao& pGrade, bool pPersonConfirmada, bool pProntaEntrega) {
    TdmSincronia& sincronia = *dmSincronia;
    const bool gradePadrao = StringToBoolean(sincronia.getConfiguracao("PEDVENDA", "BUSCAR_GPADRAO", "N")) ||
                             sincronia.BuscarGPadrao(pReferencia);
    auto item = std::make_unique<TListaCompraItem>(&sincronia);
    item->FReferencia = pReferencia;
    item->FPadronizacao = pPad;
    item->FCor = pCor;
    item->setUnitarioBruto(0);
    item->FTravarGrade = sincronia.TravarGrade(pReferencia);
    item->FGrade = pGrade;
    // With a standard grid the pairs are the sum of the grid's quantities: 2, 4 and 6 give 12.
    // Otherwise the item keeps the pair count it was created with.
    if (gradePadrao) {
        int pares = 0;
        for (const TNumero& numero : pGrade)
            pares += numero.Quantidade;
        item->setPares(pares);
    }
    item->FCxColet = pCxColet;

    TPedido& pedido = *FPedido;
    // Ready-delivery items keep the brand passed in. For the others the order's brand wins, then
    // the customer's, and the brand passed in is the last resort. This has to be settled before
    // AtualizarPrecos, which looks the price up by FCodigoMarca.
    if (pProntaEntrega) {
        item->FMarca = pMarca;
        item->FCodigoMarca = pMarcaCodigo;
    } else if (!pedido.FCodigoMarca.isEmpty()) {
        item->FMarca = pedido.FMarca;
        item->FCodigoMarca = pedido.FCodigoMarca;
    } else if (!pedido.FCliente->FMarca.Codigo.isEmpty()) {
        item->FMarca = pedido.FCliente->FMarca.Descricao;
        item->FCodigoMarca = pedido.FCliente->FMarca.Codigo;
    } else {
        item->FMarca = pMarca;
        item->FCodigoMarca = pMarcaCodigo;
    }

    item->setDescontoPedido(pedido.Desconto());
    item->setDescontoTabelaPedido(pedido.DescontoTabela());
    if (pedido.PrevisaoEntrega().isValid())
        item->FDataEntrega = pedido.PrevisaoEntrega();

    item->FPrecoMin = 0;
    item->FPrecoMax = 0;
    // Without a table code above 0 no price is looked up, and the zeros set above stand.
    if (pedido.FTabelaPreco->Codigo() > 0)
        AtualizarPrecos(*item);

    item->FPersonalizacoes = sincronia.PersonalizacoesPadroniz(pReferencia, pPad);
    item->FPersonalizavel = sincronia.PadronizPersonalizavel(pReferencia, pPad);
    item->FPersonalizacaoConfirmada = pPersonConfirmada;

    // Counting up first gives the item the next number: after 7 it gets 8. RemoverSelecionado does
    // not lower the counter, so a removal does not free a number.
    pedido.FNumUltItem += 1;
    item->FNumItem = pedido.FNumUltItem;
    return item;
}

std::unique_ptr<TListaCompraItem>
TfrmGaleria::AddItemListaCompra(const TPadInfo& pPadron, const TNumeracao& pGrade, bool pProntaEntrega) {
    return CriarItemListaCompra(pPadron.FProd, pPadron.FPadron, pPadron.FDescr, pPadron.FCxColet,
                                pPadron.FMarca, pPadron.FCodigoMarca, pGrade, false, pProntaEntrega);
}

int TfrmGaleria::ContarItemListaCompra(const QString& Referencia, const QString& Padronizacao) const {
    int total = 0;
    for (const auto& item : *FPedido->FListaCompra)
        if (item->FReferencia == Referencia && item->FPadronizacao == Padronizacao)
            ++total;
    return total;
}

// Despite the name nothing is removed: the result is the index of the first line that matches both
// codes, or -1 when there is none.
int TfrmGaleria::RemoveItemListaCompra(const QString& Referencia, const QString& Padronizacao) const {
    const TListaCompra& lista = *FPedido->FListaCompra;
    for (int i = 0; i < lista.Count(); ++i)
        if (lista.getItem(i)->FReferencia == Referencia && lista.getItem(i)->FPadronizacao == Padronizacao)
            return i;
    return -1;
}

void TfrmGaleria::RemoverSelecionado() {
    if (!FSelectedPad)
        return;
    const QString ref = FSelectedPad->FProd;
    const QString pad = FSelectedPad->FPadron;
    for (int i = RemoveItemListaCompra(ref, pad); i >= 0; i = RemoveItemListaCompra(ref, pad)) {
        FPedido->FListaCompra->Remove(i);
        if (TResumoPedido* resumo = ResumoPedido())
            resumo->RemoveItem(i);
        UpdateCache();
    }
}

void TfrmGaleria::UpdateCache() {
    if (FTipo != TTipoGaleria::tgPedido || !FPedido)
        return;
    if (dmSincronia->getConfiguracao("PEDVENDA", "RESTAURACAO_PEDIDO", "S") != "S")
        return;
    const QString texto = FPedido->toJSON(true);
    // The copy already holds this order: a refresh that changed nothing writes nothing.
    if (texto == FCache)
        return;
    try {
        dmGlobal->updateCache(ChaveRestauracao, texto);
        // Set only after the write succeeded; set earlier, a failed copy would pass the comparison
        // above as current and would not be tried again.
        FCache = texto;
    } catch (const Exception& e) {
        // The tick stands; the next change of the order writes the copy again.
        qCWarning(lcSales) << "Cópia de restauração do pedido não gravada:" << e.Message();
    }
}

// Reads both codes afresh and reopens the three queries, so it has to run again when the order's
// table or term changes.
void TfrmGaleria::CarregarTabelas() {
    TdmSincronia& sincronia = *dmSincronia;
    const int tabela = FPedido->FTabelaPreco->Codigo();
    const int prazo = FPedido->FPrazoPagamento->Codigo();
    sincronia.sqlTabelaPreco.ParamByName("tabela", tabela).Open();
    sincronia.sqlPrazoPagamento.ParamByName("prazo", prazo).Open();
    sincronia.sqlTabelaPrazo.ParamByName("tabelapreco", tabela).ParamByName("prazo", prazo).Open();
}
