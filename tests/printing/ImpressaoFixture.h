#pragma once
// A company database with a branch, a customer, a payment term, references with thumbnails and
// orders written row by row, the data modules the printing module reads, a fake system shell
// that records what is opened, and the printing module itself. Main thread only.

#include "data/uDMSincronia.h"
#include "data/udmGlobal.h"
#include "platform/ui/DeviceServicesFake.h"
#include "printing/uDMImpressao.h"

#include <QColor>
#include <QList>
#include <gtest/gtest.h>
#include <memory>

class TConnection;

// One item of a test order: reference REF<n> in variant "P<n>" unless said otherwise.
struct TItemTeste {
    QString Referencia = "REF1";
    QString Padronizacao = "01";
    double Unitario = 100;       // gross unit price after the price table (the printed U)
    double VrDesconto = 0;       // discount per pair
    double PDesconto = 0;        // item discount %
    QList<int> Quantidades{2, 4, 4, 2}; // by size, from the reference's first size
    int Mult = 1;
    QString Marca;
    bool Personalizavel = false;
};

struct TPedidoTeste {
    QList<TItemTeste> Itens;
    double Desconto = 0;       // header discount %
    double DescontoTabela = 0; // price-table discount %
    QString Numero;            // empty: not yet sent
    QString TipoFrete = "1";
};

class ImpressaoFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TConnection& Banco();
    void Configurar(const QString& grupo, const QString& parametro, const QString& valor);
    // A reference with its sizes ("33 34 35 36"), grid identifier and a variant per colour.
    void InserirReferencia(const QString& ref, const QString& tamanhos, const QString& grade = "A",
                           const QString& nome = {});
    // A colour variant with its thumbnail (none when the colour is invalid); gives its code.
    int InserirPadronizacao(const QString& ref, const QString& padroniz, const QString& descricao,
                            const QColor& cor, const QByteArray& thumb = {});
    int InserirPedido(const TPedidoTeste& pedido);
    // The selected company's logo in the manager database, read through dmGlobal->sqlFabricas.
    void DefinirLogo(const QByteArray& png);
    static QByteArray PNG(const QColor& cor, int largura = 256, int altura = 192);

    // Order of n items over references REF1 (sizes 33-36) and its variant 01.
    TPedidoTeste PedidoDe(int itens, const TItemTeste& modelo = {});

    std::unique_ptr<TdmSincronia> FDM;
    std::unique_ptr<TdmGlobal> FGlobal;
    std::unique_ptr<TdmImpressao> FImpressao;
    TFakeShell* FShell = nullptr;
};
