/*
 * Takes an order item from its price row to rounded totals. BuscarPrecoItem combines the price row
 * with the open term row into a TPrecoItem, AplicarPreco copies that into the item,
 * CalculaUnitario derives the unit prices and Calcular multiplies them by the pairs. Two prices
 * run side by side, one from FUnitarioBruto and one from FUnitarioBrutoVKT, and both pass through
 * the same CalcularLiquido. The functions share the bound module's queries: sqlTabelaPrazo has to
 * be open on the wanted term beforehand, and CorrigirPrecoPrazo re-opens sqlTabelaPrecoProdPrazo
 * on each lookup.
 */
#include "data/uPedidoItem.h"

#include "data/uDMSincronia.h"
#include "library/uFuncoes.h"
#include "platform/sys/Exception.h"

#include <algorithm>

TdmSincronia& ModuloSincronia(TdmSincronia* sincronia) {
    if (sincronia)
        return *sincronia;
    if (!dmSincronia)
        throw Exception("O módulo de sincronia ainda não foi criado.");
    return *dmSincronia;
}

int PrecisaoMascaraPreco(const QString& mascara) {
    if (mascara.isEmpty())
        return 2;
    // A mask without a decimal point ("#,##0") shows whole prices.
    const qsizetype ponto = mascara.indexOf('.');
    if (ponto < 0)
        return 0;
    // Counts the characters after the first point: "0.000" has size 5 and its point at index 1, so
    // 5 - 2 = 3 decimals.
    return static_cast<int>(mascara.size() - (ponto + 1));
}

int PrecisaoPreco(TdmSincronia& sincronia) {
    return PrecisaoMascaraPreco(sincronia.getConfiguracao("ITENSPV", "MASCARA_PRECO_PROD", ""));
}

bool PrecoPorPrazo(TdmSincronia& sincronia) {
    return StringToBoolean(sincronia.getConfiguracao("TABELA_PRECO", "PRECO_PROD_POR_PRAZO", "N"));
}

TRegrasPreco TRegrasPreco::Ler(TdmSincronia& sincronia) {
    return {PrecisaoPreco(sincronia), PrecoPorPrazo(sincronia)};
}

double CorrigirPrecoPrazo(TdmSincronia& sincronia, int codPrecoProd, double preco) {
    // Without a selected term there is no per-term correction to look up.
    if (codPrecoProd <= 0 || !sincronia.sqlTabelaPrazo.Active())
        return preco;
    TQuery& q = sincronia.sqlTabelaPrecoProdPrazo;
    q.ParamByName("ID_TAB_PRECO_PROD", codPrecoProd)
        .ParamByName("ID_PRAZO_PAGTO", sincronia.sqlTabelaPrazo.FieldByName("prazopagamento").AsInteger());
    q.Open();
    if (q.IsEmpty())
        return preco;
    // A price of 50 with a discount of 2 and a surcharge of 1.5 becomes 49.5; the result is not
    // rounded here.
    return preco - q.FieldByName("VALORDESCTO").AsFloat() + q.FieldByName("VALORACRESC").AsFloat();
}

TPrecoItem BuscarPrecoItem(TdmSincronia& sincronia, const QString& ref, const QString& pad,
                           const QString& marca) {
    TPrecoItem preco;
    const TTabelaPrecoProd* row =
        sincronia.BuscarPrecoProd(ref, QString::number(sincronia.CodigoPadronizacao(ref, pad)), marca);
    if (!row)
        return preco;
    // A row without a customer product code falls back on the reference.
    preco.ProdCli = row->ProdCli.isEmpty() ? row->Referencia : row->ProdCli;
    preco.pComis = row->PComis;
    preco.VrComis = row->VrComis;
    preco.VrAbatimento = row->VrAbatimento;
    preco.VrDesconto = row->VrDesconto;
    preco.TpComis = row->TpComis;
    preco.PrecoMin = row->PrecoMin;
    preco.PrecoMax = row->PrecoMax;
    preco.PrecoSugerido = row->PrecoSugerido;
    preco.pDesconto = row->PDescto;
    preco.DescontoPromocional = row->DesctoPromo;
    preco.DesctoPromocionalProd = row->DesctoPromoProd;
    preco.CodPrecoProd = row->Codigo;
    // The term's row: its cash discount flag and its surcharge on the price.
    const TQuery& prazo = sincronia.sqlTabelaPrazo;
    const bool ativo = prazo.Active();
    // The cash discount comes off before the surcharge is applied, and only when the open term row
    // asks for it.
    const double base =
        row->Preco -
        (ativo && prazo.FieldByName("aplicardesctoavista").AsBoolean() ? row->VrDesctoAVista : 0);
    const double acrescimo = ativo ? prazo.FieldByName("percacrescimo").AsFloat() : 0;
    // A surcharge of 100 % or more leaves nothing to divide by: no price, as for a missing row.
    if (acrescimo >= 100)
        return TPrecoItem();
    // The surcharge is a share of the final price, so the base is divided: 90 with 10 % gives 90 /
    // 0.9 = 100, where multiplying would give 99.
    preco.UnitarioBrutoVKT = RoundHalfUp(base / ((100 - acrescimo) / 100), PrecisaoPreco(sincronia));
    preco.UnitarioBruto = preco.UnitarioBrutoVKT;
    // Only UnitarioBruto is corrected here. CalculaUnitario corrects the price derived from
    // UnitarioBrutoVKT after the promotional discounts, so correcting that one here too would
    // count the term twice.
    if (PrecoPorPrazo(sincronia))
        preco.UnitarioBruto = CorrigirPrecoPrazo(sincronia, preco.CodPrecoProd, preco.UnitarioBruto);
    return preco;
}

void TListaCompraItem::AplicarPreco(const TPrecoItem& preco, bool manterDescontos) {
    FTpComis = preco.TpComis;
    FProdCli = preco.ProdCli;
    FPComis = preco.pComis;
    FVrComis = preco.VrComis;
    FPrecoMin = preco.PrecoMin;
    FPrecoMax = preco.PrecoMax;
    // Stored together and priced once: the setters one after another would end the same.
    FVrAbatimento = preco.VrAbatimento;
    if (!manterDescontos) {
        FVrDesconto = preco.VrDesconto;
        FPDesconto = preco.pDesconto;
    }
    FDescontoPromocional = preco.DescontoPromocional;
    FDesctoPromoProd = preco.DesctoPromocionalProd;
    FUnitarioBruto = preco.UnitarioBruto;
    FUnitarioBrutoVKT = preco.UnitarioBrutoVKT;
    FCodPrecoProd = preco.CodPrecoProd;
    CalculaUnitario();
}

namespace {

// The base price less the item's own discounts, before the order's; may be below 0.
double LiquidoDoItem(double x, double vrDesconto, double pDesconto) {
    // With x = 100, 5 per pair and 10 %, this gives 95 and the percent then takes 10 (a tenth of
    // 100, not of 95), leaving 85.
    double u = x - vrDesconto;
    // The item percent is taken on the base price and the discounted price rounded again.
    if (pDesconto > 0)
        u -= x - RoundHalfUp(x - RoundHalfUp(x * pDesconto / 100, 2), 2);
    return u;
}

} // namespace

bool DescontoAlemDoPreco(double x, double vrDesconto, double pDesconto) {
    return LiquidoDoItem(x, vrDesconto, pDesconto) < 0;
}

double CalcularLiquido(double x, double vrDesconto, double pDesconto, double descontoPedido,
                       double descontoTabelaPedido) {
    double u = LiquidoDoItem(x, vrDesconto, pDesconto);
    if (descontoPedido > 0 || descontoTabelaPedido > 0) {
        // The order's compound percent applies to the price after the item's discounts, rounded to
        // cents. Continuing with 100, 5 and 10 %, b is 85, and a compound of 10 % takes 8.5 and
        // leaves 76.5.
        const double b = RoundHalfUp(x - vrDesconto - x * pDesconto / 100, 2);
        const double composto = CalcularDescontoComposto(descontoPedido, descontoTabelaPedido);
        // Algebraically this subtracts composto percent of b; shortening the expression could
        // change the last floating-point digit.
        u -= b - (b - composto * b / 100);
    }
    // Discounts that add up to more than the price leave the pair free, never at a negative price.
    return std::max(0.0, u);
}

TListaCompraItem::TListaCompraItem(TdmSincronia* sincronia) : FDMSincronia(&ModuloSincronia(sincronia)) {}

double TListaCompraItem::Liquido(double x) const {
    return CalcularLiquido(x, FVrDesconto, FPDesconto, FDescontoPedido, FDescontoTabelaPedido);
}

void TListaCompraItem::CalculaUnitario() {
    CalculaUnitario(TRegrasPreco::Ler(*FDMSincronia));
}

void TListaCompraItem::CalculaUnitario(const TRegrasPreco& regras) {
    const int d = regras.Precisao;
    // Both promotional percents are taken on the full FUnitarioBrutoVKT and rounded separately, so
    // they add up and do not compound: 100 with 10 % and 5 % and a rebate of 2 gives 83.
    FUnitarioDesconto = FUnitarioBrutoVKT - RoundHalfUp(FUnitarioBrutoVKT * FDescontoPromocional / 100, d) -
                        RoundHalfUp(FUnitarioBrutoVKT * FDesctoPromoProd / 100, d) - FVrAbatimento;
    if (regras.PorPrazo)
        FUnitarioDesconto = CorrigirPrecoPrazo(*FDMSincronia, FCodPrecoProd, FUnitarioDesconto);
    // The item and order discounts come last, on both prices. The totals depend on these two
    // results, hence Calcular at the end.
    FUnitario = Liquido(FUnitarioBruto);
    FUnitarioLiqVKT = Liquido(FUnitarioDesconto);
    Calcular();
}

void TListaCompraItem::Calcular() {
    // 64-bit, so that no grid size times multiplier wraps around.
    const double pares = static_cast<double>(static_cast<qint64>(FPares) * FMult);
    // The net unit prices arrive unrounded, so rounding waits until they are multiplied: 12 pairs,
    // multiplier 2 and 76.5 give 1836. Net totals keep four decimals, the gross total two.
    FTotal = RoundHalfUp(pares * FUnitario, 4);
    FTotalLiqVKT = RoundHalfUp(pares * FUnitarioLiqVKT, 4);
    FTotalBruto = RoundHalfUp(pares * FUnitarioBruto, 2);
}

void TListaCompraItem::setPares(int value) {
    FPares = value;
    Calcular();
}

// Every generated setter reads the price rules again and may run the per-term query, so code that
// changes several inputs at once does better to store them together and price once, as
// AplicarPreco does.
#define SETTER_REPRECIFICA(Type, Name)                                                                       \
    void TListaCompraItem::set##Name(Type value) {                                                           \
        F##Name = value;                                                                                     \
        CalculaUnitario();                                                                                   \
    }
SETTER_REPRECIFICA(int, CodPrecoProd)
SETTER_REPRECIFICA(double, DescontoPedido)
SETTER_REPRECIFICA(double, DescontoPromocional)
SETTER_REPRECIFICA(double, DesctoPromoProd)
SETTER_REPRECIFICA(double, DescontoTabelaPedido)
SETTER_REPRECIFICA(double, PDesconto)
SETTER_REPRECIFICA(double, UnitarioBruto)
SETTER_REPRECIFICA(double, UnitarioBrutoVKT)
SETTER_REPRECIFICA(double, VrAbatimento)
SETTER_REPRECIFICA(double, VrDesconto)
#undef SETTER_REPRECIFICA

void TListaCompraItem::setDescontosPedido(double pedido, double tabela, const TRegrasPreco& regras) {
    // Equal discounts leave the unit prices as they are, and `regras` is not consulted. The totals
    // are still redone because FMult is a public field that may have changed since.
    if (pedido == FDescontoPedido && tabela == FDescontoTabelaPedido) {
        Calcular();
        return;
    }
    FDescontoPedido = pedido;
    FDescontoTabelaPedido = tabela;
    CalculaUnitario(regras);
}

bool TListaCompra::Exist(const QString& ref, const QString& pad) const {
    for (const auto& item : *this)
        if (item->FReferencia == ref && item->FPadronizacao == pad)
            return true;
    return false;
}

bool TListaCompra::Exist(const QString& ref, const QString& pad, int codEstoque,
                         const QString& agrupamento) const {
    for (const auto& item : *this)
        if (item->FReferencia == ref && item->FPadronizacao == pad && item->FCodEstoque == codEstoque &&
            item->FAgrupamentoEstoque == agrupamento)
            return true;
    return false;
}
