#pragma once
// The WHERE clause of a search that the pickers compose from what the user typed: every
// condition carries its values as named parameters, so typed text never becomes SQL.
// Plain value type; any thread.

#include "platform/db/Params.h"

#include <QList>
#include <QString>

// A statement with the values of its parameters, ready for a query.
struct TConsultaPesquisa {
    QString SQL;
    TParams Params;
};

class TQuery;

// Closes the query, gives it the statement and its values, and opens it.
void AbrirConsulta(TQuery& Query, const TConsultaPesquisa& Consulta);

class TCondicoesSQL final {
public:
    // Adds one condition (SQL of the calling code, never outside text) and the values of the
    // parameters it names.
    void Adicionar(const QString& condicao, const TParams& valores = {});
    // "coluna in (:nome0, :nome1, ...)" with one bound parameter per code; an empty list is a
    // condition no row meets.
    void AdicionarEm(const QString& coluna, const QString& nome, const QList<int>& codigos);

    // " where a and b ..." or empty without conditions.
    QString Where() const;
    const TParams& Params() const { return FParams; }

private:
    QStringList FCondicoes;
    TParams FParams;
};
