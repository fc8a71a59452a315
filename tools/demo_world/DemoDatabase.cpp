/*
 * Fills a fresh SQL database from one demo company. The schema comes first, then the records, the
 * synchronisation dates and a configuration flag, and last the pictures, which update rows the
 * records created. Everything after the schema runs in one transaction, committed once the last
 * picture is stored.
 */
#include "tools/demo_world/DemoDatabase.h"

#include "data/schema/SchemaUpdater.h"
#include "data/uTabelasSincronizadas.h"
#include "library/util/UpdateList.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "tools/demo_world/DemoDocuments.h"
#include "tools/demo_world/DemoPictures.h"

#include <QFile>
#include <QtConcurrent/QtConcurrentMap>

namespace {

// Runs the company updates over the empty file instead of keeping a separate table script. The
// first entry of the list is read directly, so the list must not be empty.
void CreateSchema(TConnection& db) {
    TQKUpdateList updates;
    PreencherAtualizacoes(updates, CompanyUpdates());
    AplicarAtualizacoes(db, updates.List(), 1, updates.List()[0]);
}

// The first part of the key picks the table and the rest the row: "detalhe/12" updates codigo 12.
// An unlisted prefix falls to detalhe360. These are updates, so a row that was not inserted
// earlier is not created here.
void StorePicture(TConnection& db, const QString& key, const TDemoPictureBytes& bytes) {
    const QStringList parts = key.split('/');
    if (parts.first() == "padronizacao")
        db.ExecSQL("UPDATE padronizacao SET imagem=:imagem, thumb_med=:med, thumb=:thumb, semimagem=0 "
                   "WHERE produto=:produto AND padroniz=:padroniz",
                   {{"imagem", bytes.Imagem},
                    {"med", bytes.ThumbMed},
                    {"thumb", bytes.Thumb},
                    {"produto", parts.at(1)},
                    {"padroniz", parts.at(2)}});
    else if (parts.first() == "detalhe")
        db.ExecSQL("UPDATE padronizacaodetalhe SET imagem=:imagem, thumb=:thumb WHERE codigo=:codigo",
                   {{"imagem", bytes.Imagem}, {"thumb", bytes.Thumb}, {"codigo", parts.at(1).toLongLong()}});
    else if (parts.first() == "marketing")
        db.ExecSQL("UPDATE marketing SET imagem=:imagem, thumb=:thumb WHERE codigo=:codigo",
                   {{"imagem", bytes.Imagem}, {"thumb", bytes.Thumb}, {"codigo", parts.at(1).toLongLong()}});
    else
        db.ExecSQL("UPDATE detalhe360 SET imagem=:imagem WHERE id=:id",
                   {{"imagem", bytes.Imagem}, {"id", parts.at(1).toLongLong()}});
}

} // namespace

int DemoDatabaseSteps(const TDemoCompany& empresa) {
    return int(empresa.Tabelas.size() + empresa.Imagens.size());
}

void BuildDemoDatabase(const TDemoWorld& world, const TDemoCompany& empresa, TDemoPictures& pictures,
                       const QString& path, const std::function<void(int)>& progress) {
    QFile::remove(path);
    TConnection db(path);
    CreateSchema(db);
    const TDemoCRC crc = pictures.Resolver(empresa);
    int done = 0;
    // Counts up to the value of DemoDatabaseSteps; the date and configuration rows are not
    // counted.
    const auto step = [&] {
        if (progress)
            progress(++done);
    };
    TTransaction transaction(db);
    for (const TDemoTable& table : empresa.Tabelas) {
        InsertRecords(db, table.Table, table.Records, crc);
        step();
    }
    // Every synchronised table gets the same date, written in the format of the update document.
    const QString date = DemoDateText(world.DataSincronia());
    for (const QString& table : TabelasSincronizadas())
        db.ExecSQL("INSERT INTO atualizacao (tabela, dataatualizacao) VALUES (:tabela, :data)",
                   {{"tabela", table}, {"data", date}});
    db.ExecSQL("INSERT INTO configuracoes (grupo, parametro, valor) VALUES ('DATABASE', 'ATUALIZADO', 'S')");

    // Drawn (or taken from those the pictures keep) a batch at a time on every core, stored in order
    // on this thread.
    const QList<QString> keys = empresa.Imagens.keys();
    // Limits how many drawn pictures are held at once: 100 keys go as 48, 48 and 4.
    constexpr qsizetype Batch = 48;
    for (qsizetype first = 0; first < keys.size(); first += Batch) {
        const QList<QString> batch = keys.mid(first, Batch);
        // Blocks until the batch is drawn and keeps its order, so result i belongs to key i. Only
        // the drawing leaves this thread; the connection is used on this one alone.
        const QList<TDemoPictureBytes> drawn = QtConcurrent::blockingMapped<QList<TDemoPictureBytes>>(
            batch, [&](const QString& key) { return *pictures.Bytes(empresa, key); });
        for (qsizetype i = 0; i < batch.size(); ++i) {
            StorePicture(db, batch.at(i), drawn.at(i));
            step();
        }
    }
    transaction.Commit();
}
