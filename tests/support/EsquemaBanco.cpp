/*
 * Reads the schema from sqlite_master as sorted text lines, so two states can be compared.
 */
#include "tests/support/EsquemaBanco.h"

#include "platform/db/Query.h"

QStringList EsquemaBanco(TConnection& banco) {
    // Automatic indexes have a NULL sql, which would turn the whole line into NULL without ifnull.
    TQuery query(&banco, "SELECT type || ' ' || name || ' ON ' || tbl_name || ': ' || ifnull(sql, '') "
                         "FROM sqlite_master ORDER BY type, name");
    QStringList linhas;
    for (query.Open(); !query.Eof(); query.Next())
        linhas << query.Field(0).AsString();
    return linhas;
}

std::string Linhas(const QStringList& linhas) {
    return linhas.join('\n').toStdString();
}
