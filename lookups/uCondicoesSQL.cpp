/*
 * Gathers conditions and their values side by side, so that the finished statement and its
 * parameters reach the query together.
 */
#include "lookups/uCondicoesSQL.h"

#include "lookups/uCodigosEscolhidos.h"
#include "platform/db/Query.h"

void AbrirConsulta(TQuery& Query, const TConsultaPesquisa& Consulta) {
    Query.Close();
    Query.SetSQL(Consulta.SQL);
    for (const auto& [nome, valor] : Consulta.Params.Values())
        Query.ParamByName(nome, valor);
    Query.Open();
}

void TCondicoesSQL::Adicionar(const QString& condicao, const TParams& valores) {
    FCondicoes << condicao;
    // All conditions share one set of values, so two of them may use the same parameter name only
    // for the same value.
    for (const auto& [nome, valor] : valores.Values())
        FParams.Set(nome, valor);
}

void TCondicoesSQL::AdicionarEm(const QString& coluna, const QString& nome, const QList<int>& codigos) {
    TParams valores;
    for (qsizetype i = 0; i < codigos.size(); ++i)
        valores.Set(nome + QString::number(i), codigos[i]);
    // Codes 5 and 9 under the name "tabela" give "in (:tabela0, :tabela1)", numbered as in the
    // loop above.
    Adicionar(coluna + " in (" + MarcadoresCodigos(nome, codigos.size()) + ")", valores);
}

QString TCondicoesSQL::Where() const {
    return FCondicoes.isEmpty() ? QString() : " where " + FCondicoes.join(" and ");
}
