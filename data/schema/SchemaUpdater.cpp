#include "data/schema/SchemaUpdater.h"

#include "data/LogCategory.h"
#include "library/util/UpdateList.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SQLScript.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Exception.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <optional>

namespace {

// Statements that SQLite ignores or refuses inside a transaction.
bool RunsOutsideTransaction(const QString& statement) {
    static const QRegularExpression outside(
        R"(^(VACUUM\b|PRAGMA\s+(\w+\s*\.\s*)?(foreign_keys|journal_mode)\b))",
        QRegularExpression::CaseInsensitiveOption);
    return outside.match(statement).hasMatch();
}

// An update that only adds a column, or creates a table or an index, fails when that is
// there already: its effect is present, so it counts as applied.
bool AlreadyPresent(const QStringList& statements, const QString& message) {
    static const QRegularExpression adds(
        R"(^(ALTER\s+TABLE\s+\S+\s+ADD\b|CREATE\s+(TABLE|(UNIQUE\s+)?INDEX)\b))",
        QRegularExpression::CaseInsensitiveOption);
    return statements.size() == 1 && adds.match(statements.first()).hasMatch() &&
           (message.startsWith("duplicate column name") || message.contains("already exists"));
}

[[noreturn]] void Falhou(const TConnection& db, const TQKUpdateItem& item, const QString& message) {
    throw Exception(
        QString("Não foi possível atualizar o banco de dados \"%1\": a atualização %2 (\"%3\") falhou: %4")
            .arg(QFileInfo(db.Path()).fileName())
            .arg(item.ID())
            .arg(item.Titulo(), message));
}

bool Registrada(TConnection& db, const TQKUpdateItem& item) {
    return db.ExecSQLScalar("SELECT 1 FROM atualizacoes WHERE codigo = :codigo", {{"codigo", item.ID()}}).isValid();
}

void Registrar(TConnection& db, const TQKUpdateItem& item) {
    db.ExecSQL("INSERT INTO atualizacoes (codigo, data, versao) VALUES (:codigo, CURRENT_DATE, :versao)",
               {{"codigo", item.ID()}, {"versao", item.Versao()}});
}

// Every connection of the system keeps foreign keys on, whatever an update switched.
struct TForeignKeysGuard {
    TConnection& db;
    bool active;
    ~TForeignKeysGuard() {
        if (!active)
            return;
        try {
            db.ExecScript("PRAGMA foreign_keys = ON");
        } catch (...) {
            // The connection is unusable then, and its next statement reports why.
            qCWarning(lcData) << "Chaves estrangeiras não religadas em" << db.Path() << ":"
                              << CurrentExceptionMessage();
        }
    }
};

// An update's statements, with those that cannot share its transaction at either end: they run just
// before or just after it.
struct TPartes {
    QStringList statements;
    qsizetype first = 0;
    qsizetype last = 0;

    explicit TPartes(const TQKUpdateItem& item) : statements(SplitSQLScript(item.SQLText())) {
        last = statements.size();
        while (first < last && RunsOutsideTransaction(statements[first]))
            ++first;
        while (last > first && RunsOutsideTransaction(statements[last - 1]))
            --last;
    }
    bool ForaDeTransacao() const { return first > 0 || last < statements.size(); }
};

void Aplicar(TConnection& db, const TQKUpdateItem& item, const TPartes& partes) {
    const QStringList& statements = partes.statements;
    const qsizetype count = statements.size();
    const qsizetype first = partes.first;
    const qsizetype last = partes.last;
    for (qsizetype i = first; i < last; ++i)
        if (RunsOutsideTransaction(statements[i]))
            Falhou(db, item,
                   "o comando \"" + statements[i] + "\" não pode ser executado dentro de uma transação");

    const TForeignKeysGuard guard{db, partes.ForaDeTransacao()};
    try {
        for (qsizetype i = 0; i < first; ++i)
            db.ExecScript(statements[i]);
        {
            // The transaction holds the write lock from this check to the record, so another copy
            // of the application walking the same file waits and then finds the update recorded.
            TTransaction transaction(db);
            if (Registrada(db, item)) {
                transaction.Commit();
                return;
            }
            for (qsizetype i = first; i < last; ++i)
                db.ExecScript(statements[i]);
            Registrar(db, item);
            transaction.Commit();
        }
        for (qsizetype i = last; i < count; ++i)
            db.ExecScript(statements[i]);
    } catch (const Exception& e) {
        if (!AlreadyPresent(statements, e.Message()))
            Falhou(db, item, e.Message());
        Registrar(db, item);
    }
}

QSet<int> Registradas(TConnection& db) {
    QSet<int> codes;
    TQuery query(&db, "SELECT codigo FROM atualizacoes");
    for (query.Open(); !query.Eof(); query.Next())
        codes.insert(query.FieldByName("codigo").AsInteger());
    return codes;
}

} // namespace

void PreencherAtualizacoes(TQKUpdateList& list, std::span<const TSchemaUpdate> updates) {
    for (const TSchemaUpdate& update : updates)
        list.List().Add(QString::fromUtf8(update.Titulo), QString::fromUtf8(update.Versao),
                        QString::fromUtf8(update.SQL));
}

void AplicarAtualizacoes(TConnection& db, const TQKUpdateCollection& list, int primeiro,
                         const TQKUpdateItem& criacao) {
    try {
        // Checked and created under the write lock, as two copies of the application may open a
        // new data folder at the same moment.
        TTransaction transaction(db);
        if (!db.TableExists("atualizacoes"))
            db.ExecScript(criacao.SQLText());
        transaction.Commit();
    } catch (const Exception& e) {
        Falhou(db, criacao, e.Message());
    }
    const QSet<int> registradas = Registradas(db);
    // The updates share one transaction, each in a savepoint of its own, so that a new database waits
    // for the disk once instead of once per update; an update that must run outside a transaction
    // ends the shared one before it.
    std::optional<TTransaction> lote;
    try {
        for (int i = primeiro; i < list.Count(); ++i) {
            const TQKUpdateItem& item = list[i];
            if (!item.Enabled() || registradas.contains(item.ID()))
                continue;
            const TPartes partes(item);
            if (partes.ForaDeTransacao()) {
                if (lote)
                    lote->Commit();
                lote.reset();
            } else if (!lote) {
                lote.emplace(db);
            }
            Aplicar(db, item, partes);
        }
    } catch (const Exception&) {
        // The failed update has undone itself; the ones before it stay applied.
        try {
            if (lote && db.InTransaction())
                lote->Commit();
        } catch (const Exception& e) {
            // Undone with them then, records included, so the next walk applies them again.
            qCWarning(lcData) << "Atualizações anteriores à que falhou não gravadas:" << e.Message();
        }
        throw;
    }
    if (lote)
        lote->Commit();
}
