#include "tests/support/BancoTeste.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <QFile>
#include <QTemporaryDir>

QByteArray BytesDeBanco(const QString& tabela) {
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath("banco.db");
    {
        TConnection banco(caminho);
        TTransaction transacao(banco);
        banco.ExecScript("create table " + tabela + " (id integer primary key, texto text)");
        for (int i = 0; i < 300; ++i)
            banco.ExecSQL("insert into " + tabela + " (texto) values (:texto)",
                          {{"texto", QString("linha %1 ").arg(i).repeated(10)}});
        transacao.Commit();
    }
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}
