#pragma once
// A company database built by the global data module's schema updates, with the
// synchronisation module pointed at it, the logged-in representative set and a small
// catalogue, customers and price tables. Main thread only.

#include "data/uDMSincronia.h"

#include <gtest/gtest.h>
#include <memory>

class TdmGlobal;
class TConnection;

class PedidoFixture : public ::testing::Test {
protected:
    PedidoFixture();
    ~PedidoFixture() override;

    TConnection& Banco();
    void Exec(const QString& sql);
    void Configurar(const QString& grupo, const QString& parametro, const QString& valor);
    // The company database file's bytes, to show that a failed save left it untouched.
    QByteArray BytesDoBanco();

    std::unique_ptr<TdmGlobal> FGlobal;
    TdmSincronia FDM;
};
