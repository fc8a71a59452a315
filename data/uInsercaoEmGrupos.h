#pragma once
// Rows of one table inserted several to a statement: the statement's own start and end (opening the
// table and its indexes, closing them, its constraint checks, reading and writing back an
// AUTOINCREMENT counter) then weigh once a group of rows instead of once a row.
// Thread of the connection.

#include "platform/db/Params.h"

#include <QByteArray>
#include <QString>
#include <vector>

class TConnection;

// The inserts of one table and its columns, with the names of their parameters: made once, and
// kept while any insertion uses them (a static of the importer). Any thread once made.
class TComandosInsercao final {
public:
    // `tabela` and `colunas` are fixed names of the calling code; the columns' texts must live as
    // long as the commands (literals).
    TComandosInsercao(const QString& tabela, std::vector<const char*> colunas);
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
};

class TInsercaoEmGrupos final {
public:
    // The names a row's values go under, one a column in their order.
    using TNomes = std::vector<const char*>;

    TInsercaoEmGrupos(TConnection& db, const TComandosInsercao& comandos) : FDb(db), FComandos(comandos) {}
    TInsercaoEmGrupos(const TInsercaoEmGrupos&) = delete;
    TInsercaoEmGrupos& operator=(const TInsercaoEmGrupos&) = delete;

    // Runs `trabalho`, which adds rows through Adicionar; every row it added has gone in when it
    // returns. When it raises, or a row fails to go in, the rows before the failure go in first, one
    // by one, as they would have without the group: a failure among them is the one raised.
    template <class F> void Gravar(F&& trabalho) {
        try {
            trabalho();
        } catch (...) {
            Concluir();
            throw;
        }
        Concluir();
    }
    // Adds a row: `valores(params, nomes)` sets every column's value, in the columns' order, each
    // under its name in `nomes`. A full group goes in at once.
    template <class F> void Adicionar(F&& valores) {
        valores(FGrupo, FComandos.FNomesGrupo[std::size_t(FLinhas)]);
        if (++FLinhas == FComandos.FLinhasGrupo)
            GravarGrupo();
    }

private:
    void GravarGrupo();
    // The rows added and not written go in, one by one.
    void Concluir();

    TConnection& FDb;
    const TComandosInsercao& FComandos;
    // Every row sets the same names in the same order: they are found where they were, and bound
    // by the address of their text.
    TParams FGrupo, FLinha;
    int FLinhas = 0; // rows added to the group and not written
};
