/*
 * Looks up a variant's code, setting the shared parameters anew for each call.
 */
#include "data/uCodigosPadronizacao.h"

#include "platform/db/Connection.h"

int TCodigosPadronizacao::Codigo(const QString& produto, const QString& padronizacao) {
    static const QString Select =
        "SELECT codigo FROM padronizacao WHERE produto = :produto AND padroniz = :padronizacao";
    FParams.Set("produto", produto).Set("padronizacao", padronizacao);
    const QVariant codigo = FDb.ExecSQLScalar(Select, FParams);
    // Null is tested first because toInt would turn it into 0.
    return codigo.isNull() ? -1 : codigo.toInt();
}
