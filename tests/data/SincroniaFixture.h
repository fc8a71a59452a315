#pragma once
// A company database in the test's data folder, opened by the global data module with its
// schema updates and the synchronisation module plugged in, and small helpers that fill it.
// Main thread only.

#include "data/uDMSincronia.h"
#include "data/udmGlobal.h"
#include "platform/db/Connection.h"

#include <gtest/gtest.h>
#include <memory>

class SincroniaFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Closes the company database and opens another one of the data folder, as choosing
    // another company does; FBanco follows.
    void SelecionarBanco(const QString& nome);

    // A reference with its size list, range and standard quantities.
    void InserirReferencia(const QString& ref, const QString& tamanhos, const QString& inicial,
                           const QString& final, const QString& gradePadrao = {}, bool buscarGPadrao = false);
    void InserirPadronizacao(int codigo, const QString& ref, const QString& padroniz);

    std::unique_ptr<TdmSincronia> FDM;
    std::unique_ptr<TdmGlobal> FGlobal;
    TConnection* FBanco = nullptr;
};
