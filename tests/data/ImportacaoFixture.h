#pragma once
// A company database opened as SincroniaFixture does, with the progress reports of the
// importers collected and small helpers to build arrays and read the tables back. Main thread only.

#include "tests/data/SincroniaFixture.h"

#include "library/fmx/JSON.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class ImportacaoFixture : public SincroniaFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The array parsed from JSON text.
    static std::unique_ptr<TJSONArray> Json(const QString& texto);
    // An array of `quantidade` objects, each the text `registro` gives for its position.
    static std::unique_ptr<TJSONArray> Gerar(int quantidade, const std::function<QString(int)>& registro);

    // The first column of the first row of a query on the company database.
    QVariant Valor(const QString& sql);
    // The first column of every row as text ("NULL" for a null), in the query's order.
    QStringList Coluna(const QString& sql);
    int Contar(const QString& tabela);

    // Each report the importers made, in order.
    QList<int> FProgresso;
};
