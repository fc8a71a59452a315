#include "data/uLoteInsercao.h"

#include "data/uCacheLog.h"
#include "data/uImportacao.h"
#include "platform/db/Connection.h"
#include "platform/sys/DataFolder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Each value as text, NULL for a null, tagged with its SQLite type when it is not text.
QStringList Gravadas(TConnection& db) {
    QStringList linhas;
    const int total = db.ExecSQLScalar("SELECT COUNT(*) FROM t").toInt();
    for (int rowid = 1; rowid <= total; ++rowid)
        linhas << db.ExecSQLScalar(
                        "SELECT ifnull(a, 'NULL') || iif(typeof(a) IN ('text', 'null'), '', ':' || "
                        "typeof(a)) || '|' || ifnull(b, 'NULL') || '|' || ifnull(c, 'NULL') FROM t "
                        "WHERE rowid = :r",
                        {{"r", rowid}})
                      .toString();
    return linhas;
}

// The rows written when the rows given, the record of each its position, go as one batch into a
// table of a fresh file.
QStringList GravarLote(const QList<QVariantList>& linhas) {
    const QString caminho = DataFolder::Banco() + "lote.db";
    QFile::remove(caminho);
    TConnection db(caminho);
    db.ExecScript("CREATE TABLE t (a, b, c)");
    TCacheLog log;
    {
        TImportacao importacao(db, "t", log);
        TLoteInsercao lote("t", {"a", "b", "c"});
        for (int i = 0; i < linhas.size(); ++i)
            lote.Adicionar(i, linhas[i]);
        lote.Gravar(importacao, log);
    }
    return Gravadas(db);
}

} // namespace

// Identical rows of a batch are written once, at the place of the first, as QVariant compares them
// (text "1" and the number 1 alike; a null and an empty text apart; a row missing its last value
// apart from one holding a null there), whatever their distance.
TEST(LoteInsercaoTest, IdenticalRowsOfABatchAreWrittenOnceInTheirOrder) {
    const struct {
        const char* caso;
        QList<QVariantList> linhas;
        QStringList gravadas;
    } casos[] = {
        {"apart",
         {{"A", 1, "x"}, {"B", 1, "x"}, {"A", 1, "x"}, {"C", 1, "x"}, {"B", 1, "x"}},
         {"A|1|x", "B|1|x", "C|1|x"}},
        {"last column", {{"A", 1, "x"}, {"A", 1, "y"}, {"A", 1, "x"}}, {"A|1|x", "A|1|y"}},
        {"number and text",
         {{1, "b", "c"}, {"1", "b", "c"}, {qint64(1), "b", "c"}, {"01", "b", "c"}},
         {"1:integer|b|c"}},
        {"null and empty",
         {{QVariant(), "b", "c"}, {QString(""), "b", "c"}, {QVariant(), "b", "c"}},
         {"NULL|b|c", "|b|c"}},
        {"short row", {{"A", "b"}, {"A", "b", QVariant()}, {"A", "b"}}, {"A|b|NULL", "A|b|NULL"}},
    };
    // Each case alone, and after enough other rows that the batch is no longer a small one.
    for (const int antes : {0, 12}) {
        for (const auto& caso : casos) {
            SCOPED_TRACE(QString("%1 after %2 rows").arg(caso.caso).arg(antes).toStdString());
            QList<QVariantList> linhas;
            QStringList gravadas;
            for (int i = 0; i < antes; ++i) {
                linhas << QVariantList{QString("F%1").arg(i), "f", "f"};
                gravadas << QString("F%1|f|f").arg(i);
            }
            EXPECT_EQ(GravarLote(linhas + caso.linhas), gravadas + caso.gravadas);
        }
    }

    // A large batch with its repeats spread through it keeps the first of each in order.
    QList<QVariantList> linhas;
    QStringList esperadas;
    for (int i = 0; i < 300; ++i) {
        const int valor = (i * 37) % 120;
        linhas << QVariantList{QString("R%1").arg(valor), valor % 7, "x"};
        const QString texto = QString("R%1|%2|x").arg(valor).arg(valor % 7);
        if (!esperadas.contains(texto))
            esperadas << texto;
    }
    EXPECT_EQ(GravarLote(linhas), esperadas);
}
