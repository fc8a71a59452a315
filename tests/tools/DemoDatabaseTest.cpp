/*
 * Builds a database file from one company of the demo world and checks it against the records it
 * came from. The expected row counts are gathered by walking the company's nested records, then
 * compared table by table. Further queries check the applied updates, the download marks, the
 * foreign keys and the stored pictures.
 */
#include "tools/demo_world/DemoDatabase.h"
#include "data/schema/SchemaUpdates.h"
#include "platform/db/Connection.h"
#include "platform/sys/Checksum.h"
#include "tests/support/TempHome.h"
#include "tests/tools/DemoFixture.h"
#include "tools/demo_world/DemoPictures.h"

#include <QImage>
#include <QMap>
#include <gtest/gtest.h>

namespace {

// Rows each table should hold: one a record, nested records included.
void CountRows(const QString& table, const QList<TDemoRecord>& records, QMap<QString, int>& counts) {
    for (const TDemoRecord& record : records) {
        // Records without a table name add no rows, but their children are still counted. Two
        // records with three children each give 2 for the parent table and 6 for the child table.
        if (!table.isEmpty())
            ++counts[table];
        for (const TDemoChildren& children : record.Children)
            CountRows(children.Table, children.Records, counts);
    }
}

QImage Decoded(const QVariant& blob) {
    // Bytes that are no JPEG give a null image of size 0x0, so the size checks below fail on them.
    return QImage::fromData(blob.toByteArray(), "JPEG");
}

} // namespace

TEST(DemoDatabaseTest, HoldsEveryRecordAndPictureOfTheCompanyInTheApplicationSchema) {
    const TDemoWorld& world = SmallDemoWorld();
    const TDemoCompany& empresa = world.Empresas().at(1);
    TDemoPictures pictures;
    const QString path = TestHome() + "demo.db";
    // Keeps only the last value reported, so progress has to end exactly at the announced number
    // of steps.
    int reported = 0;
    BuildDemoDatabase(world, empresa, pictures, path, [&](int done) { reported = done; });
    EXPECT_EQ(reported, DemoDatabaseSteps(empresa));

    TConnection db(path);
    // Every update of the company list but the first, which makes the table of applied updates.
    EXPECT_EQ(db.ExecSQLScalar("select count(*) from atualizacoes").toInt(),
              int(CompanyUpdates().size()) - 1);
    QMap<QString, int> expected;
    for (const TDemoTable& table : empresa.Tabelas)
        CountRows(table.Table, table.Records, expected);
    // Without this floor an empty world would pass, as the loop below would have nothing to
    // compare.
    EXPECT_GE(expected.size(), 30);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const int extra = it.key() == "configuracoes" ? 1 : 0; // the completed-download mark
        EXPECT_EQ(db.ExecSQLScalar("select count(*) from " + it.key()).toInt(), it.value() + extra)
            << it.key().toStdString();
    }
    EXPECT_EQ(
        db.ExecSQLScalar("select valor from configuracoes where grupo='DATABASE' and parametro='ATUALIZADO'"),
        "S");
    EXPECT_EQ(db.ExecSQLScalar("select count(*) from atualizacao where dataatualizacao='15.01.2025 09:30:00'")
                  .toInt(),
              16);
    EXPECT_FALSE(db.ExecSQLScalar("pragma foreign_key_check").isValid());

    // Pictures are stored with the checksum the records carry, and thumbnails of the stored sizes.
    const auto variant = [&](const QString& column) {
        // The fixed order makes each call read the same row, so the picture, its checksum and its
        // thumbnails belong together.
        return db.ExecSQLScalar("select " + column + " from padronizacao order by codigo limit 1");
    };
    EXPECT_EQ(Checksum::CRC32Hex(variant("imagem").toByteArray()), variant("crc").toString());
    EXPECT_EQ(Decoded(variant("imagem")).size(), DemoFullSize);
    EXPECT_EQ(Decoded(variant("thumb_med")).size(), DemoThumbMedSize);
    EXPECT_EQ(Decoded(variant("thumb")).size(), DemoThumbSize);
    EXPECT_EQ(
        db.ExecSQLScalar("select count(*) from padronizacao where imagem is null or semimagem<>0").toInt(),
        0);
    EXPECT_EQ(db.ExecSQLScalar("select count(*) from marketing where imagem is null").toInt(), 0);
    EXPECT_EQ(db.ExecSQLScalar("select count(*) from detalhe360 where imagem is null").toInt(), 0);
    // Details of type '3' may lack a picture; the others must have one.
    EXPECT_EQ(db.ExecSQLScalar("select count(*) from padronizacaodetalhe where tipo<>'3' and imagem is null")
                  .toInt(),
              0);
}
