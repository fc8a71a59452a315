#pragma once
// One order item (a reference in one colour variant and brand, with its size grid) that
// prices itself, the order's item and instalment lists, and the price rules they share with
// the order screens. Used by the thread of the bound TdmSincronia only.

#include "data/uListaObjetos.h"
#include "data/uPedidoRegistros.h"

#include <QDate>
#include <QString>

class TdmSincronia;

// The module a model object binds to: the one given, else the global dmSincronia; raises
// when there is neither.
TdmSincronia& ModuloSincronia(TdmSincronia* sincronia);

// Decimals of a price: 2, or what the configured price mask ("0.000") shows after its point.
int PrecisaoPreco(TdmSincronia& sincronia);
int PrecisaoMascaraPreco(const QString& mascara);

// Prices by payment term switched on in the company configuration.
bool PrecoPorPrazo(TdmSincronia& sincronia);
// The two switches an item's unit prices depend on, read together: a pass over every item of an
// order reads them once for all.
struct TRegrasPreco {
    int Precisao = 2;
    bool PorPrazo = false;
    static TRegrasPreco Ler(TdmSincronia& sincronia);
};

// `preco` corrected by the price row's per-term values under the selected term: less its
// discount, then plus its surcharge, in that order so every place gets the same last digit;
// unchanged when the row has none or no term is selected.
double CorrigirPrecoPrazo(TdmSincronia& sincronia, int codPrecoProd, double preco);

// The prices of a reference in a colour variant (text code) and brand under the selected
// price table and payment term, from the price row that applies; zeros when none does.
TPrecoItem BuscarPrecoItem(TdmSincronia& sincronia, const QString& ref, const QString& pad,
                           const QString& marca);

// The net price of base price `x` after the discount per pair, the item percent and the
// order's compound percent of order and table discounts; left unrounded, and never below 0. The
// summary screen's preview uses it too, so that preview and item agree to the last digit.
double CalcularLiquido(double x, double vrDesconto, double pDesconto, double descontoPedido,
                       double descontoTabelaPedido);
// Whether the discount per pair and the item percent take more than the whole base price `x`: the net
// price then stops at 0, and the order's checks refuse the item.
bool DescontoAlemDoPreco(double x, double vrDesconto, double pDesconto);

class TListaCompraItem final {
public:
    explicit TListaCompraItem(TdmSincronia* sincronia = nullptr);
    TListaCompraItem(const TListaCompraItem&) = delete;
    TListaCompraItem& operator=(const TListaCompraItem&) = delete;

    // Price inputs: each stores the value, then re-prices the item (CalculaUnitario).
    void setCodPrecoProd(int value);
    void setDescontoPedido(double value);
    void setDescontoPromocional(double value);
    void setDesctoPromoProd(double value);
    void setDescontoTabelaPedido(double value);
    void setPDesconto(double value);
    void setUnitarioBruto(double value);
    void setUnitarioBrutoVKT(double value);
    void setVrAbatimento(double value);
    void setVrDesconto(double value);
    // The order's two discounts together: one re-pricing under `regras` when either changed, else
    // the totals only.
    void setDescontosPedido(double pedido, double tabela, const TRegrasPreco& regras);
    // Takes the prices of a price answer (all but the suggested price, which is only shown);
    // `manterDescontos` keeps the user's discount per pair and item percent.
    void AplicarPreco(const TPrecoItem& preco, bool manterDescontos);
    // Stores the pairs of one grid and recomputes the totals only.
    void setPares(int value);

    // Unit prices from the inputs, then the totals.
    void CalculaUnitario();
    void CalculaUnitario(const TRegrasPreco& regras);
    // Totals from the unit prices and pairs × multiplier. Whoever changes FMult or FGrade calls it.
    void Calcular();

    int CodPrecoProd() const { return FCodPrecoProd; }
    double DescontoPedido() const { return FDescontoPedido; }
    double DescontoPromocional() const { return FDescontoPromocional; }
    double DesctoPromoProd() const { return FDesctoPromoProd; }
    double DescontoTabelaPedido() const { return FDescontoTabelaPedido; }
    double PDesconto() const { return FPDesconto; }
    double UnitarioBruto() const { return FUnitarioBruto; }
    double UnitarioBrutoVKT() const { return FUnitarioBrutoVKT; }
    double VrAbatimento() const { return FVrAbatimento; }
    double VrDesconto() const { return FVrDesconto; }
    int Pares() const { return FPares; }
    // Computed.
    double Unitario() const { return FUnitario; }
    double UnitarioDesconto() const { return FUnitarioDesconto; }
    double UnitarioLiqVKT() const { return FUnitarioLiqVKT; }
    double Total() const { return FTotal; }
    double TotalBruto() const { return FTotalBruto; }
    double TotalLiqVKT() const { return FTotalLiqVKT; }
    TdmSincronia& Sincronia() const { return *FDMSincronia; }

    QString FReferencia;
    QString FPadronizacao; // the colour variant's text code
    QString FCor;
    QString FCodigoMarca;
    QString FMarca;
    TNumeracao FGrade;
    int FMult = 1;
    QString FTpComis;
    QString FObsProduto;
    QString FObs;
    double FPComis = 0;
    QDate FDataEntrega;
    QString FProdCli;
    QString FSituacao = "B";
    double FVrComis = 0;
    QString FCxColet;
    int FCodigo = 0;
    bool FPersonalizavel = false;
    TPersonalizacoes FPersonalizacoes;
    bool FPersonalizacaoConfirmada = false;
    double FPrecoMax = 0;
    double FPrecoMin = 0;
    bool FTravarGrade = false;
    int FCodEstoque = 0;
    QString FEstoqueAvulso = "N";
    int FMultMax = 0;
    int FNumItem = 0;
    QString FAgrupamentoEstoque;

private:
    double Liquido(double x) const;

    TdmSincronia* FDMSincronia;
    int FPares = 0;
    double FDescontoPromocional = 0;
    double FDesctoPromoProd = 0;
    double FVrAbatimento = 0;
    double FUnitarioBruto = 0;
    double FUnitario = 0;
    double FDescontoPedido = 0;
    double FTotalBruto = 0;
    double FUnitarioDesconto = 0;
    double FTotal = 0;
    double FVrDesconto = 0;
    double FDescontoTabelaPedido = 0;
    double FPDesconto = 0;
    double FTotalLiqVKT = 0;
    double FUnitarioLiqVKT = 0;
    int FCodPrecoProd = 0;
    double FUnitarioBrutoVKT = 0;
};

class TPedido;

// The items of an order, which the list owns.
class TListaCompra final : public TListaObjetos<TListaCompraItem> {
public:
    explicit TListaCompra(TPedido* owner) : FOwner(owner) {}
    // True when an item has exactly that reference and colour variant (case counts).
    bool Exist(const QString& ref, const QString& pad) const;
    // The same, also matching the ready-stock code and stock grouping.
    bool Exist(const QString& ref, const QString& pad, int codEstoque, const QString& agrupamento) const;

    TPedido* FOwner;
};

// One instalment: its term in days and its local row code.
class TParcela final {
public:
    int FDias = 0;
    int FCodigo = 0;
};

class TParcelas final : public TListaObjetos<TParcela> {
public:
    explicit TParcelas(TPedido* owner) : FOwner(owner) {}
    TPedido* FOwner;
};
