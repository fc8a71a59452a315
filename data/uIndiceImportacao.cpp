#include "data/uIndiceImportacao.h"

#include "platform/db/Connection.h"

TIndiceImportacao::TIndiceImportacao(TConnection& db, const QString& tabela, const QString& coluna)
    : FDb(db), FNome("importacao_" + tabela + "_" + coluna) {
    FDb.ExecSQL("CREATE INDEX IF NOT EXISTS " + FNome + " ON " + tabela + " (" + coluna + ")");
}

TIndiceImportacao::~TIndiceImportacao() {
    try {
        FDb.ExecSQL("DROP INDEX IF EXISTS " + FNome);
    } catch (...) {
        // An index left behind changes no result; the next import drops it.
    }
}
