#pragma once
// A company known to the manager database, its database open in the global data module, and helpers that
// put customers, orders and visits into it, for the tests of the upload queue. Main thread only.

#include "data/udmGlobal.h"
#include "tests/server/ServerTest.h"

class TConnection;

class SincroniaTestBase : public ServerTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static constexpr const char* Banco = "kq11222333000181f1.db";

    TConnection& Empresa();
    TConnection& Gerenciador();
    // A customer; without a company code when codigoFabrica is 0.
    int NovoCliente(const QString& nome, int codigoFabrica = 0);
    int NovoPedido(int cliente, bool prontaEntrega = false);
    int NovaVisita(int cliente);
    // The queue row of a record: situacao, msg_notificacao, lido, titulo_notificacao, protocolo.
    QVariantMap Linha(const QString& tipo, int chave);
    QVariant Valor(const QString& sql, const TParams& params = {});
    // The record's own code in the upload text of a send ("envio").
    static int CodigoEnviado(const QString& envio);

    std::unique_ptr<TdmGlobal> FGlobal;
};
