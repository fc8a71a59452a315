#include "data/uImportacao.h"

#include "data/uCacheLog.h"
#include "platform/db/Connection.h"

EImportacao::EImportacao(const QString& tabela, int registro, const QString& motivo)
    : Exception(QString("Erro ao importar a tabela \"%1\", registro %2: %3")
                    .arg(tabela)
                    .arg(registro)
                    .arg(motivo)) {}

TImportacao::TImportacao(TConnection& db, const QString& tabela, TCacheLog& log)
    : FDb(db), FTabela(tabela), FLog(log) {
    FDb.ExecSQL(QStringLiteral("SAVEPOINT importacao"));
}

TImportacao::~TImportacao() {
    try {
        FLog.Fixar();
        FDb.ExecSQL(QStringLiteral("RELEASE importacao"));
    } catch (...) {
        // Nothing sensible is left to do here; SQLite keeps the file whole.
    }
}

void TImportacao::Unidade(const std::function<void()>& trabalho) {
    FDb.ExecSQL(QStringLiteral("SAVEPOINT importacao_registro"));
    try {
        trabalho();
    } catch (...) {
        FDb.ExecSQL(QStringLiteral("ROLLBACK TO importacao_registro"));
        FDb.ExecSQL(QStringLiteral("RELEASE importacao_registro"));
        throw;
    }
    FDb.ExecSQL(QStringLiteral("RELEASE importacao_registro"));
}

void TImportacao::Registro(int registro, const std::function<void()>& trabalho) {
    Unidade([&] { NomearFalha(registro, trabalho); });
}

void TImportacao::NomearFalha(int registro, const std::function<void()>& trabalho) const {
    try {
        trabalho();
    } catch (const EImportacao&) {
        throw;
    } catch (const Exception& e) {
        throw EImportacao(FTabela, registro + 1, e.Message());
    } catch (const std::exception& e) {
        throw EImportacao(FTabela, registro + 1, QString::fromUtf8(e.what()));
    }
}
