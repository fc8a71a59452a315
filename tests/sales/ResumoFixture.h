#pragma once
// A company database opened by the global data module in the test's data folder, with the
// synchronisation module of the user-interface thread plugged in and a small catalogue: three
// references (sizes 34 to 37 and 35 to 37 of grid G1, 20 to 24 of grid G2), price table 1 with
// terms 3 (instalments checked by their mean, 50 days, no discount tiers) and 4 (discounts up to
// 6 %), and a ready-stock table 2. Main thread only.

#include "data/uDMSincronia.h"
#include "data/udmGlobal.h"

#include <gtest/gtest.h>
#include <memory>

class TConnection;

class ResumoFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TConnection& Banco();
    void Exec(const QString& sql);
    void Configurar(const QString& grupo, const QString& parametro, const QString& valor);
    // A grid of sizes "34:2 35:4" with grid code G1.
    static TNumeracao Grade(const QString& tamanhos);

    std::unique_ptr<TdmSincronia> FDM;
    std::unique_ptr<TdmGlobal> FGlobal;
};
