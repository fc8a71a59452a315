#pragma once
// A company database opened by the global data module in the test's data folder, a form with a
// host control the pickers open over, and helpers that press the picker's buttons and read the
// warning it shows. Main thread only.

#include "data/udmGlobal.h"
#include "platform/db/Connection.h"
#include "platform/ui/Form.h"

#include <gtest/gtest.h>
#include <memory>

class TListBoxItem;
class TPesquisa;
class TRectangle;

class PesquisaFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the statements on the company database.
    void Executar(const QString& script);

    // The texts of the rows the filter leaves visible, in list order.
    static QStringList Visiveis(const TPesquisa& pesquisa);
    // The codes of the checked rows, in list order.
    static QStringList Marcados(const TPesquisa& pesquisa);
    static TListBoxItem* Linha(const TPesquisa& pesquisa, const QString& codigo);
    static void Digitar(TPesquisa& pesquisa, const QString& texto);
    static void OK(TPesquisa& pesquisa);
    static void Cancelar(TPesquisa& pesquisa);
    // The text of the message dialog now shown (closed on reading); empty when none is.
    static QString Aviso();

    std::unique_ptr<TdmGlobal> FGlobal;
    TConnection* FBanco = nullptr;
    TForm FForm;
    TRectangle* FHost = nullptr;
};
