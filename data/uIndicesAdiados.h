#pragma once
// Secondary indexes set aside while a large import fills tables that were empty: dropped inside
// the import's transaction and created again, from the SQL text the database keeps for them,
// before it commits. An index built over a filled table sorts its keys once, instead of being
// written row by row by every insert statement. Thread of the connection.

#include <QString>
#include <QStringList>
#include <vector>

class TConnection;

// The non-unique indexes of the update document's tables that no statement of its import finds
// rows by: without them every lookup the importers make per record still has its index.
extern const QStringList IndicesSemBuscaNaImportacao;

class TIndicesAdiados final {
public:
    // Drops those of `indices` that exist, are not unique and whose table has no row, nor any
    // table it refers to by a foreign key; the connection must be inside a transaction, which then
    // takes their absence with it when it is undone. One that cannot be dropped stays as it is.
    TIndicesAdiados(TConnection& db, const QStringList& indices);
    TIndicesAdiados(const TIndicesAdiados&) = delete;
    TIndicesAdiados& operator=(const TIndicesAdiados&) = delete;

    // Creates the dropped ones again, as they were. Raises when one cannot be made: the
    // transaction must then be undone, not committed.
    void Recriar();

    // The names of the indexes dropped and not yet made again.
    QStringList Adiados() const;

private:
    struct TIndice {
        QString Nome;
        QString SQL;
    };
    TConnection& FDb;
    std::vector<TIndice> FAdiados;
};
