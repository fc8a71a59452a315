#include "lookups/uCondicoesSQL.h"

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
    for (const auto& [nome, valor] : valores.Values())
        FParams.Set(nome, valor);
}

void TCondicoesSQL::AdicionarEm(const QString& coluna, const QString& nome, const QList<int>& codigos) {
    if (codigos.isEmpty()) {
        Adicionar("0 = 1");
        return;
    }
    QStringList marcadores;
    TParams valores;
    for (int i = 0; i < codigos.size(); ++i) {
        const QString parametro = nome + QString::number(i);
        marcadores << ":" + parametro;
        valores.Set(parametro, codigos[i]);
    }
    Adicionar(coluna + " IN (" + marcadores.join(", ") + ")", valores);
}

QString TCondicoesSQL::Where() const {
    return FCondicoes.isEmpty() ? QString() : " where " + FCondicoes.join(" and ");
}
