#pragma once
// The sales order in memory: header, items and instalments, with its own prices, discounts,
// commissions and totals and its JSON document. Used by the thread of the bound TdmSincronia
// only (the global module's orders on the user-interface thread).

#include "data/uPedidoItem.h"
#include "data/uPedidoRefs.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <memory>

class TPedido final {
    // First, because every reference object binds to it.
    TdmSincronia* FDMSincronia;

public:
    explicit TPedido(TdmSincronia* sincronia = nullptr);
    ~TPedido();
    TPedido(const TPedido&) = delete;
    TPedido& operator=(const TPedido&) = delete;

    // Turns the order back into a fresh one; codes, number, representative, agent, type,
    // freight, remarks, commissions and totals stay.
    void Limpar();

    // Each stores the value, then recomputes totals and commissions (CalcularDesconto). A discount
    // above 100 % is stored as 100 %.
    void setDesconto(double percent);
    void setDescontoTabela(double percent);
    void setTipoPedido(const QString& codigo);
    // Also the delivery date of every item.
    void setPrevisaoEntrega(const QDate& data);
    double Desconto() const { return FDesconto; }
    double DescontoTabela() const { return FDescontoTabela; }
    const QString& TipoPedido() const { return FTipoPedido; }
    const QDate& PrevisaoEntrega() const { return FPrevisaoEntrega; }
    TdmSincronia& Sincronia() const { return *FDMSincronia; }

    // Re-prices every item with the order's discounts and sums net and gross values.
    void CalculaTotal();
    // Totals, then the four commissions under the price table's commission rules.
    void CalcularDesconto();
    // Sums pairs × multiplier of the items into FQuantidadeTotal.
    void CalcularQuantidade();
    // The discount share of the order in percent, 0 for an order without gross value.
    double CalcularProporcaoDesconto() const;
    double getValorDescto() const { return FValorBruto - FValorTotal; }

    // The order document; `completo` adds the order's quantity and state and each item's
    // computed prices.
    QString toJSON(bool completo) const;
    // Fills a freshly created order from a document; raises on text that is not JSON or
    // lacks a required member.
    void fromJSONMobile(const QString& text);

    const std::unique_ptr<TClienteInfo> FCliente;
    const std::unique_ptr<TRepresInfo> FRepresentante;
    double FValorBruto = 0;
    qint64 FQuantidadeTotal = 0;
    double FLatitude = 0;
    int FCodigo = 0;
    double FLongitude = 0;
    QString FNumero;
    double FComissRec = 0;
    double FValorTotal = 0;
    double FComisRecP = 0;
    const std::unique_ptr<TPrepostoInfo> FPreposto;
    QDate FEmissao;
    QString FSituacao = "A";
    const std::unique_ptr<TTabelaPrecoInfo> FTabelaPreco;
    double FComissFat = 0;
    QString FTipoFrete;
    double FComisFatP = 0;
    QString FNumeroCliente;
    const std::unique_ptr<TPrazoPagtoInfo> FPrazoPagamento;
    QString FObservacoes;
    const std::unique_ptr<TListaCompra> FListaCompra;
    const std::unique_ptr<TParcelas> FParcelas;
    const std::unique_ptr<TTranspInfo> FTransportadora;
    const std::unique_ptr<TNFTriangularInfo> FNFTriangular;
    QString FMarca;       // the order's brand description
    QString FCodigoMarca; // the order's brand code
    int FProntaEntrega = 0;
    QDateTime FDigitacao;
    QString FPrioridade;
    int FNumUltItem = 0;

private:
    // The earliest delivery date the company allows, when it is today or later; else today.
    QDate PrevisaoEntregaInicial() const;
    void CalcularComissoes(double desconto);

    double FDesconto = 0;
    QString FTipoPedido;
    QDate FPrevisaoEntrega;
    double FDescontoTabela = 0;
};
