#pragma once
// An index that exists only while an import runs, where the import looks rows up by a column
// the schema does not index; it is dropped again before the import's transaction ends, so the
// schema stays as its update list makes it. Thread of the connection.

#include <QString>

class TConnection;

class TIndiceImportacao final {
public:
    TIndiceImportacao(TConnection& db, const QString& tabela, const QString& coluna);
    ~TIndiceImportacao();
    TIndiceImportacao(const TIndiceImportacao&) = delete;
    TIndiceImportacao& operator=(const TIndiceImportacao&) = delete;

private:
    TConnection& FDb;
    QString FNome;
};
