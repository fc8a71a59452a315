#pragma once
// What the two order printouts share: the order codes, the switches of the company, the
// customer, payment-term and price texts, the thumbnails and the personalisations block.
// User-interface thread only, over dmGlobal's and dmSincronia's company queries.

#include "printing/uRelatorioPDF.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class TListaCompraItem;
class TPedido;

struct TOpcoesImpressao {
    bool PrecoBruto = false;
    bool DataFaturamento = false;
    bool Marca = false;
    bool DescricaoProduto = false;
    bool Personalizacoes = false;

    // The "PEDVENDA" switches of the selected company.
    static TOpcoesImpressao Ler();
};

// The codes of a comma-separated list; one that is not a whole number raises.
QList<int> CodigosPedido(const QString& pedidos);
// The order with its items; a code that names no order raises.
std::unique_ptr<TPedido> CarregarPedidoImpressao(int codigo);

// The order's number, or its local code marked as not yet sent.
QString NumeroPedido(const TPedido& pedido);
// The name of whoever is logged in: the agent's for an agent, else the representative's.
QString NomeUsuario();
// "dd/mm/yyyy", or nothing for no date.
QString DataImpressa(const QDate& data);
QString FreteImpresso(const TPedido& pedido);
// The payment term's description, followed by its instalment days unless the term says "M".
QString CondicaoPagamento(const TPedido& pedido);
// The unit price printed: gross or with the item's price reductions, as the company says.
double UnitarioImpresso(const TListaCompraItem& item, bool precoBruto);
// Pairs of the item: quantity times multiplier over its grid.
qint64 ParesItem(const TListaCompraItem& item);
// The item's net unit price after its discounts and the order's compound discount.
double LiquidoImpresso(const TPedido& pedido, const TListaCompraItem& item, double unitario);

struct TClienteImpresso {
    QString Nome, CNPJ, IE, Fone, Email, Grupo;
    QString Rua, Numero, Bairro, CEP, Cidade, UF;
};
// The customer with its main address ("00").
TClienteImpresso LerCliente(int codigo);

// The branch of the company, as the printouts' header shows it.
struct TFilialImpressa {
    QString Nome, Endereco, Numero, Bairro, CEP, Cidade, UF, CNPJ, Inscricao, Fone;
};
TFilialImpressa LerFilial();

// The thumbnails of the colour variants, each encoded into the document once; -1 for a variant
// without a picture that can be printed.
class TMiniaturas final {
public:
    explicit TMiniaturas(TPDF& pdf) : FPDF(pdf) {}
    int Indice(const QString& referencia, const QString& padronizacao);
    // A picture added to the document, -1 when it is empty or cannot be encoded.
    static int Adicionar(TPDF& pdf, const QImage& imagem);

private:
    TPDF& FPDF;
    QHash<int, int> FIndices;
};

// The personalisations of the order's items, breaking pages with `novaPagina`.
void ImprimirPersonalizacoes(TRelatorioPDF& r, const TPedido& pedido, const std::function<void()>& novaPagina);

// "Pagina n/total" (and the credit line) on every page, at `y` in `colunas` columns.
void ImprimirRodapes(TRelatorioPDF& r, double y, int colunas, int tamanhoFonte, bool negrito);
