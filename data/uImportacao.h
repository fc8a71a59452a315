#pragma once
// One JSON array being written into a table. The array runs in one transaction, which keeps a
// large import fast; each record (or batch of records) runs in a savepoint of its own, so that
// a record that fails leaves the rows it was replacing as they were, while the records before
// it stay written. Thread of the connection.

#include "platform/sys/Exception.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TCacheLog;
class TConnection;
class TJSONArray;
class TJSONObject;
class TParams;
class TTransaction;

// A failure of one record of an import, its message naming the table and the record.
class EImportacao final : public Exception {
public:
    EImportacao(const QString& tabela, int registro, const QString& motivo);
};

class TImportacao final {
public:
    // `log` is the importer's last-statement log, composed when the import ends.
    TImportacao(TConnection& db, const QString& tabela, TCacheLog& log);
    // Commits what the records wrote, also when a record failed.
    ~TImportacao();
    TImportacao(const TImportacao&) = delete;
    TImportacao& operator=(const TImportacao&) = delete;

    // Runs the work of the record at position `registro` (from 0): when it fails, what it
    // wrote is undone and the failure is raised again as an EImportacao.
    void Registro(int registro, const std::function<void()>& trabalho);
    // Runs work that is undone whole on failure, and raises the failure unchanged (by the caller's
    // unit, while a TImportacaoDesfeitaInteira lives).
    void Unidade(const std::function<void()>& trabalho);
    // Runs the work of a record without a savepoint of its own, raising a failure as an
    // EImportacao that names the record.
    void NomearFalha(int registro, const std::function<void()>& trabalho) const;

    const QString& Tabela() const { return FTabela; }
    TConnection& Conexao() const { return FDb; }

private:
    TConnection& FDb;
    QString FTabela;
    TCacheLog& FLog;
    std::unique_ptr<TTransaction> FTransacao;
};

// While one lives on a thread, the imports there run inside a unit that their caller undoes whole
// when any record fails (a table of the update document): records and batches then get no
// savepoint of their own, which would only copy every page they touch once more.
class TImportacaoDesfeitaInteira final {
public:
    TImportacaoDesfeitaInteira();
    ~TImportacaoDesfeitaInteira();
    TImportacaoDesfeitaInteira(const TImportacaoDesfeitaInteira&) = delete;
    TImportacaoDesfeitaInteira& operator=(const TImportacaoDesfeitaInteira&) = delete;

    // Whether one lives on this thread.
    static bool Ativa();

private:
    bool FAnterior;
};

// Writes the rows of one table by their key (the value named `chave`, a primary key or unique column
// of `tabela`): a row is inserted, or the row with the same key takes the values given, keeping the
// columns not named. The columns are the names of the values, fixed names of the calling code; each
// set of them has its statement made once. Thread of the connection.
class TGravacaoPorChave final {
public:
    TGravacaoPorChave(TConnection& db, const QString& tabela, const QString& chave);
    ~TGravacaoPorChave();
    TGravacaoPorChave(const TGravacaoPorChave&) = delete;
    TGravacaoPorChave& operator=(const TGravacaoPorChave&) = delete;

    void Gravar(const TParams& colunas);

private:
    struct TComando {
        std::vector<QString> colunas;
        QString sql;
    };
    const QString& Comando(const TParams& colunas);

    TConnection& FDb;
    QString FTabela;
    QString FChave;
    std::vector<TComando> FComandos;
    std::size_t FUltimo = 0;
};

// When an importer reports its progress: every MaxLidos records as it goes (and the rest when it
// ends, also by a failure), or the array's length once when it ends normally.
enum class TProgresso { PorLidos, NoFim };
// What one record writes: a single statement, whole by itself, or several that need a savepoint.
enum class TEscrita { Comando, Varios };

// Runs `gravar` on every record of the array, in order, within the import, reporting progress
// as `progresso` says when `UpdateProgress` is true; the first failure raises naming its record.
void PercorrerRegistros(TImportacao& importacao, const TJSONArray& json, TProgresso progresso,
                        bool UpdateProgress, TEscrita escrita,
                        const std::function<void(const TJSONObject& registro)>& gravar);
