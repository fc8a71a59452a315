#include "data/uIndicesAdiados.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <exception>

const QStringList IndicesSemBuscaNaImportacao = {
    "REFPADRON",
    "clienteendereco_cliente",
    "clientecontato_cliente",
    "referenciacaixa_referencia",
    "referenciacaixagrade_referenciacaixa",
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
    for (const QString& nome : indices) {
        TQuery indice(&FDb, definicao);
        indice.ParamByName("nome", nome);
        indice.Open();
        if (indice.Eof())
            continue;
        const QString tabela = indice.Field(0).AsString();
        if (FDb.ExecSQLScalar("SELECT 1 FROM " + Identificador(tabela) + " LIMIT 1").isValid())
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
