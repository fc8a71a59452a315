/*
 * Keeps an order's totals and commissions in step with its discounts and type. The setters of
 * those values end in CalcularDesconto, which first re-prices the items through CalculaTotal and
 * then derives the commissions from the resulting discount. The commission rules come from the
 * bound TdmSincronia: its configuration, its representative and the price table row it has open,
 * so that row must be the order's before a setter is called. Writing the public fields directly
 * recomputes nothing, and the quantity has its own method, CalcularQuantidade.
 */
#include "data/uPedido.h"

#include "data/uDMSincronia.h"
#include "library/uFuncoes.h"
#include "platform/text/DateText.h"

#include <algorithm>

// Members are initialised in the order the class declares them, not the order written here.
// Objects given `this` receive an order still under construction: FDMSincronia is ready, but later
// members such as FDesconto are not, so their constructors must not read them.
TPedido::TPedido(TdmSincronia* sincronia)
    : FDMSincronia(&ModuloSincronia(sincronia)), FCliente(std::make_unique<TClienteInfo>(FDMSincronia)),
      FRepresentante(std::make_unique<TRepresInfo>(FDMSincronia)),
      FPreposto(std::make_unique<TPrepostoInfo>(FDMSincronia)), FEmissao(QDate::currentDate()),
      FTabelaPreco(std::make_unique<TTabelaPrecoInfo>(this, FDMSincronia)),
      FPrazoPagamento(std::make_unique<TPrazoPagtoInfo>(this, FDMSincronia)),
      FListaCompra(std::make_unique<TListaCompra>(this)), FParcelas(std::make_unique<TParcelas>(this)),
      FTransportadora(std::make_unique<TTranspInfo>(FDMSincronia)),
      FNFTriangular(std::make_unique<TNFTriangularInfo>(FDMSincronia)),
      FDigitacao(QDateTime::currentDateTime()) {
    FPrevisaoEntrega = PrevisaoEntregaInicial();
}

TPedido::~TPedido() = default;

QDate TPedido::PrevisaoEntregaInicial() const {
    const QDate hoje = QDate::currentDate();
    // "-1" stands for no minimum configured.
    const QString minima = FDMSincronia->getConfiguracao("PEDVENDA", "DTENTREGA_MIN_PEDVENDA", "-1");
    QDateTime data;
    // TryStrToDate must come before the comparison, as it fills `data`. If today is 10 March, a
    // minimum of 15 March is used, while 1 March or unreadable text gives today.
    if (minima != "-1" && TryStrToDate(minima, data) && data.date() >= hoje)
        return data.date();
    return hoje;
}

void TPedido::Limpar() {
    FListaCompra->Clear();
    FCliente->FCodigo = 0;
    FCliente->FCodigoFabrica = 0;
    FCliente->FNome.clear();
    FCliente->FMarca = {};
    FTransportadora->setCodigo(0);
    FTransportadora->FNome.clear();
    // Written straight to the fields: going through the setters would total the order and work out
    // commissions twice during the reset.
    FDesconto = 0;
    FDescontoTabela = 0;
    FEmissao = QDate::currentDate();
    FDigitacao = QDateTime::currentDateTime();
    FPrevisaoEntrega = QDate::currentDate();
    FSituacao = "A";
    FTabelaPreco->setCodigo(0);
    FPrazoPagamento->setCodigo(0);
    FNFTriangular->setCodigo(0);
    FNFTriangular->FNome.clear();
    FProntaEntrega = 0;
}

namespace {

// More than the whole price cannot be taken off. A negative discount is kept: the order's checks refuse it.
double DescontoAteCem(double percent) {
    return std::min(percent, 100.0);
}

} // namespace

// The cap looks at this discount alone: 60 here and 60 as table discount are both kept.
void TPedido::setDesconto(double percent) {
    FDesconto = DescontoAteCem(percent);
    CalcularDesconto();
}

void TPedido::setDescontoTabela(double percent) {
    FDescontoTabela = DescontoAteCem(percent);
    CalcularDesconto();
}

// The type is part of the key CalcularComissoes uses to find discount tiers, so a new type can
// change the commissions.
void TPedido::setTipoPedido(const QString& codigo) {
    FTipoPedido = codigo;
    CalcularDesconto();
}

void TPedido::setPrevisaoEntrega(const QDate& data) {
    FPrevisaoEntrega = data;
    // Overwrites dates set on single items. An item added later is not reached by this loop.
    for (const auto& item : *FListaCompra)
        item->FDataEntrega = data;
}

void TPedido::CalculaTotal() {
    FValorTotal = 0;
    FValorBruto = 0;
    // Read when the order is totalled, once for all its items.
    const TRegrasPreco regras = TRegrasPreco::Ler(*FDMSincronia);
    for (const auto& item : *FListaCompra) {
        // Must precede the two sums, which read the item's prices under the discounts set here.
        item->setDescontosPedido(FDesconto, FDescontoTabela, regras);
        FValorTotal += item->Total();
        FValorBruto += item->TotalBruto();
    }
}

void TPedido::CalcularQuantidade() {
    // The cast comes before the multiplication so that the product is 64-bit too: 50,000 × 50,000
    // would not fit in a 32-bit int.
    qint64 total = 0;
    for (const auto& item : *FListaCompra)
        total += static_cast<qint64>(item->Pares()) * item->FMult;
    FQuantidadeTotal = total;
}

double TPedido::CalcularProporcaoDesconto() const {
    // Avoids dividing by zero. Otherwise gross 300 and net 280 give 20 × 100 / 300 = 6.67. Both
    // sums are those of the last CalculaTotal.
    if (FValorBruto == 0)
        return 0;
    return RoundHalfUp(getValorDescto() * 100 / FValorBruto, 2);
}

void TPedido::CalcularDesconto() {
    CalculaTotal();
    TdmSincronia& dm = *FDMSincronia;
    // With the setting on, only the order's own discount counts; otherwise it is the share
    // actually taken off the gross value. An order with FDesconto 5, gross 200 and net 180 is
    // judged by 5 in the first case and by 10 in the second.
    const double desconto = StringToBoolean(dm.getConfiguracao("PEDVENDA", "VALIDAR_APENAS_DESCTO_PV", "N"))
                                ? FDesconto
                                : CalcularProporcaoDesconto();
    // Without an open price table the totals are already updated, but the commissions keep the
    // values they had.
    if (!dm.sqlTabelaPreco.Active())
        return;
    if (dm.sqlTabelaPreco.FieldByName("alterarcomissao").AsBoolean())
        CalcularComissoes(desconto);
    // Only the representative who takes the order earns on it.
    if (dm.FConfig.FRepresentante.FCodigo != FRepresentante->Codigo()) {
        // Comes after CalcularComissoes because it overrides its result, the agent's pair
        // included.
        FComissFat = 0;
        FComissRec = 0;
        FComisFatP = 0;
        FComisRecP = 0;
    }
}

namespace {

// Lowers a pair of commissions by `reducao`, split in halves when both are set; never below 0.
void ReduzirComissoes(double reducao, double& fat, double& rec) {
    // A negative discount gives a negative reduction, which would raise the commissions if it went
    // on.
    if (reducao <= 0)
        return;
    const auto reduzir = [](double& comissao, double valor) { comissao = std::max(0.0, comissao - valor); };
    // What one half cannot take is not moved to the other: a reduction of 3 on rec 1 and fat 4
    // leaves 0 and 2.5.
    if (rec > 0 && fat > 0) {
        reduzir(rec, reducao / 2);
        reduzir(fat, reducao / 2);
    } else if (rec > 0) {
        reduzir(rec, reducao);
    } else if (fat > 0) {
        reduzir(fat, reducao);
    }
}

} // namespace

// Works in two stages: it picks base commissions for the representative and the agent, then lowers
// them where the table says so. The two people have separate flags, so one may be reduced while
// the other is not.
void TPedido::CalcularComissoes(double desconto) {
    TdmSincronia& dm = *FDMSincronia;
    const int tabela = FTabelaPreco->Codigo();
    const int prazo = FPrazoPagamento->Codigo();
    const TQuery& tabelaPreco = dm.sqlTabelaPreco;
    const bool diminuir = tabelaPreco.FieldByName("diminuircomissdesc").AsBoolean();
    const bool diminuirPreposto = tabelaPreco.FieldByName("diminuircomissdescprep").AsBoolean();
    const bool temPreposto = FPreposto->Codigo() > 0;

    // The maximum itself is still within the limit: a discount of 10 passes against a maximum of
    // 10.
    if (dm.buscaDescMaxTabelaPreco(tabela, prazo, FTipoPedido) >= desconto) {
        // With a reducing table the base is the commission without discount: the person's
        // own when the table has no zero-discount tier, else that tier's.
        const bool semFaixaZero = (diminuir || (temPreposto && diminuirPreposto)) &&
                                  dm.buscaDescMinTabelaPreco(tabela, prazo, FTipoPedido) != 0;
        const auto faixa = [&](double d) {
            return dm.buscarDescontoTabelaPreco(tabela, prazo, d, FTipoPedido);
        };
        // `diminuir` is tested again because semFaixaZero can be true on account of the agent's
        // flag alone.
        if (diminuir && semFaixaZero) {
            FComissFat = dm.FConfig.FRepresentante.FComissFat;
            FComissRec = dm.FConfig.FRepresentante.FComissRec;
        } else {
            // A reducing table starts from the zero-discount tier because the discount is charged
            // further down; otherwise the tier of the discount itself already holds the final
            // commission.
            const TTabelaPrecoDescto base = faixa(diminuir ? 0 : desconto);
            FComissFat = base.ComissFat;
            FComissRec = base.ComissRec;
        }
        if (temPreposto) {
            if (diminuirPreposto && semFaixaZero) {
                TQuery& preposto = dm.sqlPreposto;
                // The open row is the order's agent unless something else selected another.
                if (!preposto.Active() || preposto.FieldByName("codigo").AsInteger() != FPreposto->Codigo())
                    preposto.ParamByName("preposto", FPreposto->Codigo()).Open();
                FComisFatP = preposto.FieldByName("comissfat").AsFloat();
                FComisRecP = preposto.FieldByName("comissrec").AsFloat();
            } else {
                const TTabelaPrecoDescto base = faixa(diminuirPreposto ? 0 : desconto);
                FComisFatP = base.ComisFatP;
                FComisRecP = base.ComisRecP;
            }
        }
    }
    // In percentage points: 50 in the table and a discount of 10 give 5, so commissions of 8 and 6
    // become 5.5 and 3.5. The agent's pair is lowered by the same full amount, not by a share of
    // it.
    const double reducao = tabelaPreco.FieldByName("pdescdiminuircomiss").AsFloat() / 100 * desconto;
    if (diminuir)
        ReduzirComissoes(reducao, FComissFat, FComissRec);
    if (temPreposto && diminuirPreposto)
        ReduzirComissoes(reducao, FComisFatP, FComisRecP);
}
