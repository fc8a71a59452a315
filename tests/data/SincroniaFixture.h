#pragma once
// A company database in the test's data folder with the module pointed at it, and small
// helpers that fill it. Main thread only.

#include "data/uDMSincronia.h"
#include "platform/db/Connection.h"

#include <gtest/gtest.h>
#include <memory>

class SincroniaFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens (creating and bringing up to date) a company database in the data folder.
    static std::unique_ptr<TConnection> AbrirBancoEmpresa(const QString& nome);

    // A reference with its size list, range and standard quantities.
    void InserirReferencia(const QString& ref, const QString& tamanhos, const QString& inicial,
                           const QString& final, const QString& gradePadrao = {}, bool buscarGPadrao = false);
    void InserirPadronizacao(int codigo, const QString& ref, const QString& padroniz);

    std::unique_ptr<TConnection> FBanco;
    std::unique_ptr<TdmSincronia> FDM;
};
