/*
 * Writes the records of a JSON array into a table inside one transaction that TImportacao's
 * constructor opens and its destructor commits. PercorrerRegistros walks the array and hands each
 * record to Registro, which puts NomearFalha inside the savepoint made by Unidade, or to
 * NomearFalha alone when one statement is enough. A thread-local flag, raised while a
 * TImportacaoDesfeitaInteira lives, makes Unidade skip the savepoint. TGravacaoPorChave stands
 * beside this: it builds one insert-or-update statement for each list of columns and reuses it.
 */
#include "data/uImportacao.h"

#include "data/LogCategory.h"
#include "data/uCacheLog.h"
#include "data/uProgressoImportacao.h"
#include "library/fmx/JSON.h"
#include "platform/db/Connection.h"
#include "platform/db/Params.h"
#include "platform/db/Transaction.h"

#include <QStringList>
#include <optional>

EImportacao::EImportacao(const QString& tabela, int registro, const QString& motivo)
    : Exception(QString("Erro ao importar a tabela \"%1\", registro %2: %3")
                    .arg(tabela)
                    .arg(registro)
                    .arg(motivo)) {}

TImportacao::TImportacao(TConnection& db, const QString& tabela, TCacheLog& log)
    : FDb(db), FTabela(tabela), FLog(log), FTransacao(std::make_unique<TTransaction>(db)) {}

TImportacao::~TImportacao() {
    // An exception leaving a destructor would end the program, so a failed commit is only logged.
    try {
        FLog.Fixar();
        FTransacao->Commit();
    } catch (...) {
        // Nothing sensible is left to do here; SQLite keeps the file whole.
        qCWarning(lcData) << "Importação de" << FTabela << "não gravada:" << CurrentExceptionMessage();
    }
}

namespace {
thread_local bool DesfeitaInteira = false;
} // namespace

// The earlier value is kept so that objects may nest: when an inner one ends, the flag goes back
// to true for the outer one, not to false.
TImportacaoDesfeitaInteira::TImportacaoDesfeitaInteira() : FAnterior(DesfeitaInteira) {
    DesfeitaInteira = true;
}

TImportacaoDesfeitaInteira::~TImportacaoDesfeitaInteira() {
    DesfeitaInteira = FAnterior;
}

bool TImportacaoDesfeitaInteira::Ativa() {
    return DesfeitaInteira;
}

void TImportacao::Unidade(const std::function<void()>& trabalho) {
    if (DesfeitaInteira) {
        trabalho();
        return;
    }
    // The fixed name also works for a unit inside another, because SQLite matches the most recent
    // savepoint of that name.
    FDb.ExecSQL(QStringLiteral("SAVEPOINT importacao_registro"));
    try {
        trabalho();
    } catch (...) {
        FDb.ExecSQL(QStringLiteral("ROLLBACK TO importacao_registro"));
        // ROLLBACK TO undoes the work but leaves the savepoint open; RELEASE then takes it off the
        // stack.
        FDb.ExecSQL(QStringLiteral("RELEASE importacao_registro"));
        throw;
    }
    FDb.ExecSQL(QStringLiteral("RELEASE importacao_registro"));
}

void TImportacao::Registro(int registro, const std::function<void()>& trabalho) {
    // The failure is named inside the unit, so Unidade undoes the record and passes on the
    // finished EImportacao.
    Unidade([&] { NomearFalha(registro, trabalho); });
}

void TImportacao::NomearFalha(int registro, const std::function<void()>& trabalho) const {
    try {
        trabalho();
    } catch (const EImportacao&) {
        // Already names its record. This handler must stay before the one for Exception, its base
        // class, or the message would be wrapped a second time.
        throw;
    } catch (const Exception& e) {
        // Positions count from 0 and the message from 1: position 0 is reported as "registro 1".
        throw EImportacao(FTabela, registro + 1, e.Message());
    } catch (const std::exception& e) {
        throw EImportacao(FTabela, registro + 1, QString::fromUtf8(e.what()));
    }
}

TGravacaoPorChave::TGravacaoPorChave(TConnection& db, const QString& tabela, const QString& chave)
    : FDb(db), FTabela(tabela), FChave(chave) {}

TGravacaoPorChave::~TGravacaoPorChave() = default;

void TGravacaoPorChave::Gravar(const TParams& colunas) {
    FDb.ExecSQL(Comando(colunas), colunas);
}

// A record usually names the same columns as the one before it: the text made for that set is
// checked first, so that the connection finds its prepared statement by the text's address.
const QString& TGravacaoPorChave::Comando(const TParams& colunas) {
    // Order counts: the same names in another order make a separate statement.
    const auto mesmasColunas = [&](const TComando& comando) {
        if (comando.colunas.size() != colunas.Values().size())
            return false;
        for (std::size_t i = 0; i < comando.colunas.size(); ++i)
            if (comando.colunas[i] != colunas.Values()[i].first)
                return false;
        return true;
    };
    if (FUltimo < FComandos.size() && mesmasColunas(FComandos[FUltimo]))
        return FComandos[FUltimo].sql;
    // The member itself is the loop counter. A hit leaves it on the statement found; a miss leaves
    // it equal to the list's size, which is the index of the statement added below.
    for (FUltimo = 0; FUltimo < FComandos.size(); ++FUltimo)
        if (mesmasColunas(FComandos[FUltimo]))
            return FComandos[FUltimo].sql;
    TComando comando;
    QStringList atribuicoes;
    for (const auto& [nome, valor] : colunas.Values()) {
        comando.colunas.push_back(nome);
        if (nome != FChave)
            atribuicoes << nome + " = excluded." + nome;
    }
    const QStringList nomes(comando.colunas.begin(), comando.colunas.end());
    // For table T, key id and columns id and nome this gives INSERT INTO T (id, nome) VALUES (:id,
    // :nome) ON CONFLICT (id) DO UPDATE SET nome = excluded.nome. With the key alone there is
    // nothing to assign, and DO NOTHING keeps the SQL valid.
    comando.sql = QString("INSERT INTO %1 (%2) VALUES (:%3) ON CONFLICT (%4) ")
                      .arg(FTabela, nomes.join(", "), nomes.join(", :"), FChave) +
                  (atribuicoes.isEmpty() ? QString("DO NOTHING") : "DO UPDATE SET " + atribuicoes.join(", "));
    FComandos.push_back(std::move(comando));
    // The reference holds until a later call adds a statement, which may move the vector's
    // elements; Gravar uses it at once.
    return FComandos.back().sql;
}

void PercorrerRegistros(TImportacao& importacao, const TJSONArray& json, TProgresso progresso,
                        bool UpdateProgress, TEscrita escrita,
                        const std::function<void(const TJSONObject& registro)>& gravar) {
    std::optional<TContadorLidos> lidos;
    if (progresso == TProgresso::PorLidos)
        lidos.emplace(UpdateProgress);
    for (int i = 0; i < json.length(); ++i) {
        auto registro = [&] { gravar(*json.getJSONObject(i)); };
        if (escrita == TEscrita::Varios)
            importacao.Registro(i, registro);
        else
            importacao.NomearFalha(i, registro);
        // Reached only when the record raised nothing, so a failed record is not counted.
        if (lidos)
            lidos->Lido();
    }
    if (progresso == TProgresso::NoFim && UpdateProgress)
        ReportarProgresso(json.length());
}
