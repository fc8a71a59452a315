#include "data/uIndicesAdiados.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <algorithm>
#include <exception>

const QStringList IndicesSemBuscaNaImportacao = {
    "REFPADRON",
    "clienteendereco_cliente",
    "clientecontato_cliente",
    "referenciacaixa_referencia",
    "padronizacaobloqueado_padronizacao",
    "padronizacaodetalhe_padronizacao",
};

namespace {

QString Identificador(const QString& nome) {
    return '"' + QString(nome).replace('"', "\"\"") + '"';
}

} // namespace

TIndicesAdiados::TIndicesAdiados(TConnection& db, const QStringList& indices) : FDb(db) {
    // Unique indexes check every row as it goes in, so they always stay; an index made by a
    // constraint keeps no SQL text of its own.
    static const QString definicao =
        "SELECT m.tbl_name, m.sql FROM sqlite_master m WHERE m.type = 'index' AND m.name = :nome "
        "AND m.sql IS NOT NULL AND NOT EXISTS (SELECT 1 FROM pragma_index_list(m.tbl_name) l "
        "WHERE l.name = m.name AND l.\"unique\")";
    // Rows of a parent are what an import deletes or replaces, together with their children, as it
    // updates them: the children's table is then searched by its key to the parent.
    static const QString pais = "SELECT DISTINCT \"table\" FROM pragma_foreign_key_list(:tabela)";
    for (const QString& nome : indices) {
        TQuery indice(&FDb, definicao);
        indice.ParamByName("nome", nome);
        indice.Open();
        if (indice.Eof())
            continue;
        QStringList tabelas{indice.Field(0).AsString()};
        TQuery referidas(&FDb, pais);
        referidas.ParamByName("tabela", tabelas.first());
        for (referidas.Open(); !referidas.Eof(); referidas.Next())
            tabelas << referidas.Field(0).AsString();
        if (std::any_of(tabelas.cbegin(), tabelas.cend(), [this](const QString& tabela) {
                return FDb.ExecSQLScalar("SELECT 1 FROM " + Identificador(tabela) + " LIMIT 1").isValid();
            }))
            continue;
        try {
            FDb.ExecScript("DROP INDEX " + Identificador(nome));
        } catch (const std::exception&) {
            continue; // kept: the import only runs as it would without setting it aside
        }
        FAdiados.push_back({nome, indice.Field(1).AsString()});
    }
}

void TIndicesAdiados::Recriar() {
    while (!FAdiados.empty()) {
        FDb.ExecScript(FAdiados.front().SQL);
        FAdiados.erase(FAdiados.begin());
    }
}

QStringList TIndicesAdiados::Adiados() const {
    QStringList nomes;
    for (const TIndice& indice : FAdiados)
        nomes << indice.Nome;
    return nomes;
}
