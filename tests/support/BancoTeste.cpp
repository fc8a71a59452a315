/*
 * Builds SQLite data for tests: a small database returned as bytes, and a table big enough to load
 * a connection's cache.
 */
#include "tests/support/BancoTeste.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <QFile>
#include <QTemporaryDir>

QByteArray BytesDeBanco(const QString& tabela) {
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath("banco.db");
    {
        // The block closes the connection before the file is read. The folder vanishes on return,
        // so only the bytes leave.
        TConnection banco(caminho);
        TTransaction transacao(banco);
        banco.ExecScript("create table " + tabela + " (id integer primary key, texto text)");
        for (int i = 0; i < 300; ++i)
            banco.ExecSQL("insert into " + tabela + " (texto) values (:texto)",
                          {{"texto", QString("linha %1 ").arg(i).repeated(10)}});
        transacao.Commit();
    }
    QFile arquivo(caminho);
    // A file that cannot be opened gives an empty array.
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

// Works once per database, since creating `paginas` again fails.
void EncherCache(TConnection& banco) {
    banco.ExecScript("CREATE TABLE paginas (x blob); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                     "FROM n WHERE i < 2000) INSERT INTO paginas SELECT randomblob(1000) FROM n;");
    banco.ExecSQLScalar("SELECT sum(length(x)) FROM paginas");
}
