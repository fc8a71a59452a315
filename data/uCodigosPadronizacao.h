#pragma once
// The codes of colour variants, found by their reference and variant code through one statement whose
// parameters a series of look-ups (an importer's records) shares. Thread of its connection.

#include "platform/db/Params.h"

#include <QString>

class TConnection;

class TCodigosPadronizacao final {
public:
    explicit TCodigosPadronizacao(TConnection& db) : FDb(db) {}
    TCodigosPadronizacao(const TCodigosPadronizacao&) = delete;
    TCodigosPadronizacao& operator=(const TCodigosPadronizacao&) = delete;

    // The code of the variant, or -1 when the reference has no such variant.
    int Codigo(const QString& produto, const QString& padronizacao);

private:
    TConnection& FDb;
    TParams FParams;
};
