// Prices, discount limits and commission tiers of the price table in use.

#include "data/uDMSincronia.h"

namespace {

// The tiers that apply to an order type: its own, and those with no type.
const char* const TipoPedidoAplicavel = "(tipopedido = :tipopedido OR tipopedido = '' OR tipopedido IS NULL)";

} // namespace

// The order matters at one point: PreenchePrecosProds walks sqlTabelaPrecoProd, so that query must
// already be open for the new table.
void TdmSincronia::sqlTabelaPrecoAfterOpen() {
    // Null when the table does not exist, which leaves every dependent query empty.
    const QVariant tabela = sqlTabelaPreco.FieldByName("id").Value();
    sqlTabelaPrecoProd.ParamByName("tabela", tabela).Open();
    PreenchePrecosProds();
    sqlTabelaPrecoClientes.ParamByName("tabela", tabela).Open();
    // Term 0 is also the one the discount lookups below fall back to when the requested term gives
    // nothing.
    sqlTabelaPrecoDescontos.ParamByName("tabela", tabela).ParamByName("prazo", 0).Open();
    sqlTabelaPrecoUFReg.ParamByName("tabela", tabela).Open();
}

// Copies the open product query into FProdsTabPreco, the list handed to the price searches below.
// It is cleared first, so a table without products leaves no prices of the previous one behind.
// Refilling invalidates pointers handed out earlier by BuscarPrecoProd.
void TdmSincronia::PreenchePrecosProds() {
    FProdsTabPreco.clear();
    const double desctoPromo = sqlTabelaPreco.FieldByName("descontopromocional").AsFloat();
    TQuery& q = sqlTabelaPrecoProd;
    FProdsTabPreco.reserve(q.RecordCount());
    for (q.First(); !q.Eof(); q.Next()) {
        TTabelaPrecoProd row;
        row.Codigo = q.FieldByName("codigo").AsInteger();
        row.Referencia = q.FieldByName("referencia").AsString();
        row.Padronizacao = q.FieldByName("padronizacao").AsString();
        row.Marca = q.FieldByName("marca").AsString();
        row.ProdCli = q.FieldByName("prodcli").AsString();
        row.PDescto = q.FieldByName("pdescto").AsFloat();
        row.TpComis = q.FieldByName("tpcomis").AsString();
        row.Preco = q.FieldByName("preco").AsFloat();
        row.VrDesconto = q.FieldByName("vrdesconto").AsFloat();
        row.PComis = q.FieldByName("pcomis").AsFloat();
        row.VrComis = q.FieldByName("vrcomis").AsFloat();
        row.VrAbatimento = q.FieldByName("vrabatimento").AsFloat();
        row.DesctoPromo = desctoPromo;
        row.DesctoPromoProd = q.FieldByName("desctopromocional").AsFloat();
        row.PrecoMin = q.FieldByName("precomin").AsFloat();
        row.PrecoMax = q.FieldByName("precomax").AsFloat();
        row.PrecoSugerido = q.FieldByName("precosugerido").AsFloat();
        row.VrDesctoAVista = q.FieldByName("vrdesctoavista").AsFloat();
        FProdsTabPreco.append(row);
    }
}

int TdmSincronia::VerificaPrecoTabela(const QString& referencia, const QString& padronizacao,
                                      const QString& marca) const {
    return ::VerificaPrecoTabela(FProdsTabPreco, referencia, padronizacao, marca);
}

// The pointer refers to an element inside FProdsTabPreco: use it before the next
// PreenchePrecosProds, and check for null, the answer when the search gives a negative index.
const TTabelaPrecoProd* TdmSincronia::BuscarPrecoProd(const QString& referencia,
                                                      const QString& codigoPadronizacao,
                                                      const QString& marca) const {
    const int index = LocalizarPrecoProd(FProdsTabPreco, referencia, codigoPadronizacao, marca);
    return index < 0 ? nullptr : &FProdsTabPreco[index];
}

// Turns padroniz into its code, as text, because BuscarPrecoProd searches by code. Without a
// matching row the result keeps the initial values of TPrecoItem.
TPrecoItem TdmSincronia::buscaPrecoMinMax(const QString& ref, const QString& padroniz, const QString& marca) {
    TPrecoItem result;
    const QString codigo = QString::number(CodigoPadronizacao(ref, padroniz));
    if (const TTabelaPrecoProd* row = BuscarPrecoProd(ref, codigo, marca)) {
        result.PrecoMin = row->PrecoMin;
        result.PrecoMax = row->PrecoMax;
    }
    return result;
}

// Tries the requested term, then term 0, and takes the first that has a discount. Tiers of the
// order type and those without a type are pooled: with 5 for the type and 10 untyped, MAX gives 10
// and MIN gives 5. A result of -1 means neither term has one, which differs from a limit of 0.
double TdmSincronia::DescontoLimite(const char* agregado, int tabelaPreco, int prazo,
                                    const QString& tipopedido) {
    TQuery q(FConexao, QString("SELECT %1(desconto) AS desconto FROM tabelaprecodescontos "
                               "WHERE codtabelapreco = :tabela AND prazopagamento = :prazo AND %2")
                           .arg(agregado, TipoPedidoAplicavel));
    for (const int termo : {prazo, 0}) {
        q.ParamByName("tabela", tabelaPreco)
            .ParamByName("prazo", termo)
            .ParamByName("tipopedido", tipopedido);
        q.Open();
        // An aggregate without GROUP BY returns one row even when nothing matches, so a missing
        // tier shows as NULL and not as an empty result.
        if (!q.FieldByName("desconto").IsNull())
            return q.FieldByName("desconto").AsFloat();
        // With prazo 0 both passes would run the same query, so one is enough.
        if (termo == 0)
            break;
    }
    return -1;
}

double TdmSincronia::buscaDescMaxTabelaPreco(int tabelaPreco, int prazo, const QString& tipopedido) {
    return DescontoLimite("MAX", tabelaPreco, prazo, tipopedido);
}

double TdmSincronia::buscaDescMinTabelaPreco(int tabelaPreco, int prazo, const QString& tipopedido) {
    return DescontoLimite("MIN", tabelaPreco, prazo, tipopedido);
}

// Finds the smallest tier that still covers the discount: with tiers 5, 10 and 15, a discount of 7
// gets the 10 tier. A discount of 16 exceeds them all, so term 0 is tried next, even though the
// requested term has tiers.
TTabelaPrecoDescto TdmSincronia::buscarDescontoTabelaPreco(int tabelaPreco, int prazo, double desconto,
                                                           const QString& tipopedido) {
    // Among equal discounts a named order type sorts before an empty one, and that before NULL.
    TQuery q(FConexao, QString("SELECT * FROM tabelaprecodescontos WHERE codtabelapreco = :tabela "
                               "AND prazopagamento = :prazo AND desconto >= :desconto AND %1 "
                               "ORDER BY desconto, tipopedido DESC LIMIT 1")
                           .arg(TipoPedidoAplicavel));
    for (const int termo : {prazo, 0}) {
        q.ParamByName("tabela", tabelaPreco).ParamByName("prazo", termo);
        q.ParamByName("desconto", desconto).ParamByName("tipopedido", tipopedido);
        q.Open();
        if (!q.IsEmpty()) {
            TTabelaPrecoDescto tier;
            tier.Desconto = q.FieldByName("desconto").AsFloat();
            tier.ComissFat = q.FieldByName("comissfat").AsFloat();
            tier.ComissRec = q.FieldByName("comissrec").AsFloat();
            tier.ComisFatP = q.FieldByName("comissfatp").AsFloat();
            tier.ComisRecP = q.FieldByName("comissrecp").AsFloat();
            tier.QtdeMin = q.FieldByName("qtdemin").AsInteger();
            tier.ValorMin = q.FieldByName("valormin").AsFloat();
            return tier;
        }
        if (termo == 0)
            break;
    }
    TTabelaPrecoDescto none;
    // With no covering tier the requested discount itself comes back, the other fields at their
    // initial values; a found tier carries its own limit instead.
    none.Desconto = desconto;
    return none;
}
