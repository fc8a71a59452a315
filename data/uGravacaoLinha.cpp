/*
 * Builds INSERT and UPDATE statements from the names of the bound values: names go into the SQL
 * text, values travel as parameters.
 */
#include "data/uGravacaoLinha.h"

#include "platform/db/Connection.h"

#include <QDate>
#include <QStringList>

void GravarLinha(TConnection& conexao, const QString& tabela, const TParams& colunas, int& codigo,
                 bool existe) {
    QStringList nomes;
    for (const auto& coluna : colunas.Values())
        nomes << coluna.first;
    if (existe) {
        QStringList atribuicoes;
        for (const QString& nome : nomes)
            atribuicoes << nome + " = :" + nome;
        // The code joins a copy, after the names were collected, so it serves the WHERE clause
        // without entering the SET list.
        TParams valores = colunas;
        valores.Set("codigo", codigo);
        conexao.ExecSQL("UPDATE " + tabela + " SET " + atribuicoes.join(", ") + " WHERE codigo = :codigo",
                        valores);
        return;
    }
    conexao.ExecSQL(
        "INSERT INTO " + tabela + " (" + nomes.join(", ") + ") VALUES (:" + nomes.join(", :") + ")", colunas);
    // Read directly after the insert, since another insert on this connection would replace it.
    codigo = static_cast<int>(conexao.LastInsertRowId());
}

// Code 0 counts as not stored and is answered without a query.
bool ExisteLinha(TConnection& conexao, const QString& tabela, int codigo) {
    return codigo != 0 &&
           conexao.ExecSQLScalar("SELECT 1 FROM " + tabela + " WHERE codigo = :codigo", {{"codigo", codigo}})
               .isValid();
}

QVariant ValorData(const QDate& data) {
    return data.isValid() ? QVariant(data) : QVariant();
}
