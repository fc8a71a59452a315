/*
 * Collects the importers' progress reports in FProgresso during a test and reads results back by
 * SQL through the connection that the base fixture opens.
 */
#include "tests/data/ImportacaoFixture.h"

#include "data/uProgressoImportacao.h"
#include "platform/db/Query.h"

void ImportacaoFixture::SetUp() {
    SincroniaFixture::SetUp();
    RegistrarTarefaInc([this](int lidos) { FProgresso << lidos; });
}

void ImportacaoFixture::TearDown() {
    // The callback holds a pointer to this fixture, so it is removed before the fixture goes.
    RegistrarTarefaInc(nullptr);
    SincroniaFixture::TearDown();
}

std::unique_ptr<TJSONArray> ImportacaoFixture::Json(const QString& texto) {
    return std::make_unique<TJSONArray>(texto);
}

std::unique_ptr<TJSONArray> ImportacaoFixture::Gerar(int quantidade,
                                                     const std::function<QString(int)>& registro) {
    QStringList registros;
    for (int i = 0; i < quantidade; ++i)
        registros << registro(i);
    // Two records {"a":0} and {"a":1} give [{"a":0},{"a":1}]; a quantity of zero gives the empty
    // array [].
    return Json('[' + registros.join(',') + ']');
}

QVariant ImportacaoFixture::Valor(const QString& sql) {
    return FBanco->ExecSQLScalar(sql);
}

QStringList ImportacaoFixture::Coluna(const QString& sql) {
    TQuery query(FBanco, sql);
    query.Open();
    QStringList valores;
    for (; !query.Eof(); query.Next())
        valores << (query.Field(0).IsNull() ? QString("NULL") : query.Field(0).Value().toString());
    return valores;
}

int ImportacaoFixture::Contar(const QString& tabela) {
    return Valor("SELECT COUNT(*) FROM " + tabela).toInt();
}
