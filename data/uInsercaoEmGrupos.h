#pragma once
// Rows of one table inserted several to a statement: the statement's own start and end (opening the
// table and its indexes, closing them, its constraint checks, reading and writing back an
// AUTOINCREMENT counter) then weigh once a group of rows instead of once a row.
// Thread of the connection.

#include "platform/db/Params.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

class TConnection;
class TImportacao;
class TJSONArray;
class TJSONObject;
enum class TEscrita;

// The inserts of one table and its columns, with the names of their parameters: made once, and
// kept while any insertion uses them (a static of the importer). Any thread once made.
class TComandosInsercao final {
public:
    // `tabela` and `colunas` are fixed names of the calling code; the columns' texts must live as
    // long as the commands (literals). `conflito`, when given, follows the rows in both inserts: an
    // ON CONFLICT clause, which SQLite applies to each row in turn as to a row inserted alone.
    TComandosInsercao(const QString& tabela, std::vector<const char*> colunas, const QString& conflito = {});
    TComandosInsercao(const TComandosInsercao&) = delete;
    TComandosInsercao& operator=(const TComandosInsercao&) = delete;

private:
    friend class TInsercaoEmGrupos;
    QString FInsert;      // of one row, its parameters named as the columns
    QString FInsertGrupo; // of FLinhasGrupo rows
    int FLinhasGrupo = 1;
    std::vector<const char*> FColunas;
    // Each row's parameter names in the group's insert; they point into FTextos, which never
    // changes once made, so their addresses stay.
    std::vector<std::vector<const char*>> FNomesGrupo;
    std::vector<QByteArray> FTextos;
    // Every name of the group, in order, without values: a group's values then find their places
    // at once from the first, instead of each new name being compared with those before it.
    TParams FNomesVazios;
};

class TInsercaoEmGrupos final {
public:
    // The names a row's values go under, one a column in their order.
    using TNomes = std::vector<const char*>;

    TInsercaoEmGrupos(TConnection& db, const TComandosInsercao& comandos)
        : FDb(db), FComandos(comandos), FGrupo(comandos.FNomesVazios) {}
    // Rows of several records of `importacao`, each added under its record's position: a row that
    // fails raises naming its record, as the import names a record's failure.
    TInsercaoEmGrupos(const TImportacao& importacao, const TComandosInsercao& comandos);
    TInsercaoEmGrupos(const TInsercaoEmGrupos&) = delete;
    TInsercaoEmGrupos& operator=(const TInsercaoEmGrupos&) = delete;

    // Runs `trabalho`, which adds rows through Adicionar; every row it added has gone in when it
    // returns. When it raises, or a row fails to go in, the rows before the failure go in first, one
    // by one, as they would have without the group: a failure among them is the one raised.
    template <class F> void Gravar(F&& trabalho) {
        try {
            trabalho();
        } catch (...) {
            ConcluirAposFalha();
            throw;
        }
        Concluir();
    }
    // Adds a row: `valores(params, nomes)` sets every column's value, in the columns' order, each
    // under its name in `nomes`. A full group goes in at once.
    template <class F> void Adicionar(F&& valores) { Adicionar(-1, std::forward<F>(valores)); }
    // The same for a row of the record at position `registro` (from 0) of the import.
    template <class F> void Adicionar(int registro, F&& valores) {
        valores(FGrupo, FComandos.FNomesGrupo[std::size_t(FLinhas)]);
        FRegistros[std::size_t(FLinhas)] = registro;
        if (++FLinhas == FComandos.FLinhasGrupo)
            GravarGrupo();
    }
    // The rows added and not written go in now, one by one: before a statement that reads or
    // changes what they would change.
    void GravarPendentes() { Concluir(); }
    // The position of the record of the first row added and not written; after a row failed, the
    // position of that row's record. -1 when neither.
    int RegistroPendente() const { return FLinhas > 0 ? FRegistros.front() : FRegistroFalho; }

private:
    void GravarGrupo();
    // The rows added and not written go in, one by one.
    void Concluir();
    // The same while a failure is being raised: not once SQLite has undone the transaction, after
    // which nothing more may be written.
    void ConcluirAposFalha();
    void GravarLinha(int linha);

    TConnection& FDb;
    const TImportacao* FImportacao = nullptr;
    const TComandosInsercao& FComandos;
    // Every row sets the same names in the same order: they are found where they were, and bound
    // by the address of their text.
    TParams FGrupo, FLinha;
    int FLinhas = 0; // rows added to the group and not written
    std::vector<int> FRegistros = std::vector<int>(std::size_t(FComandos.FLinhasGrupo), -1);
    int FRegistroFalho = -1;
};

// Runs `gravar(posição, registro)` on every record of the array, in order, as PercorrerRegistros does
// with progress by records read, while the rows the records add to `insercao` under their positions
// go in a group at a time across records. A statement of a record that reads or changes what the
// rows not yet written would change must have them written first (GravarPendentes). A record
// counts as read once its rows have gone in, so that progress after a failure stops where it would
// without groups. The rows of a record of several statements (TEscrita::Varios) go in within its
// unit, unless the import is undone whole on any failure (TImportacaoDesfeitaInteira).
void PercorrerRegistrosEmGrupos(TImportacao& importacao, const TJSONArray& json, bool UpdateProgress,
                                TEscrita escrita, TInsercaoEmGrupos& insercao,
                                const std::function<void(int posicao, const TJSONObject& registro)>& gravar);
