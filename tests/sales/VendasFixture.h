#pragma once
// The completion and ready-stock windows over a company database of the test's data folder: the data
// modules and the server link (pointed at a simulated gateway on 127.0.0.1), a small catalogue with
// prices and terms, and in place of the gallery and the summary a recorder that holds the order.
// Main thread only.

#include "data/uDMSincronia.h"
#include "data/uPedido.h"
#include "data/udmGlobal.h"
#include "sales/uPedidoVendas.h"
#include "server/uDmServices.h"
#include "tools/simulated_servers/SimulatedServer.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

// The gallery and the summary as the windows see them; records what they were asked.
class TVendasGravadas final : public TPedidoVendas {
public:
    TPedido& Pedido() override { return *FPedido; }
    TTipoGaleria Tipo() override { return FTipo; }
    void SetTipo(TTipoGaleria tipo) override { FTipo = tipo; }
    void CarregarTabelas() override;
    void PedidoConclusao() override { ++FConclusoes; }
    TPrecoItem CalcularPrecos(const QString& ref, const QString& pad, const QString& marca) override;
    std::unique_ptr<TListaCompraItem> AddItemListaCompra(const TItemProntaEntrega& item) override;
    QString TextoResumo(const QString& label) override { return label + " do resumo"; }
    void DefineDescontoResumo(double valor) override { FDescontosResumo << valor; }
    void DefineDescontoTabelaResumo(double valor) override { FDescontosTabela << valor; }
    void AddItem(TListaCompraItem* item) override { FItensResumo << item; }
    void VoltarExecute() override { ++FVoltas; }

    std::unique_ptr<TPedido> FPedido;
    TTipoGaleria FTipo = TTipoGaleria::tgPedido;
    int FConclusoes = 0;
    int FVoltas = 0;
    QList<double> FDescontosResumo, FDescontosTabela;
    QList<TListaCompraItem*> FItensResumo;
};

class VendasFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TConnection& Banco();
    void Configurar(const QString& grupo, const QString& parametro, const QString& valor);
    QVariant Valor(const QString& sql);
    // A fresh order of customer 1 under price table 1 and term 3, with one item of 12 pairs at
    // R$ 100,00 each, freight CIF and type "1": an order every rule accepts.
    void NovoPedido();

    TSimulatedServer FGateway{TSimulatedServer::TService::Gateway};
    std::unique_ptr<TdmSincronia> FDM;
    std::unique_ptr<TdmGlobal> FGlobal;
    std::unique_ptr<TdmServices> FServices;
    TVendasGravadas FVendas;
};
