// The indexes the update sets aside while it fills empty tables: every lookup of the import still has
// its index, and the database ends with the schema it had, whatever part of the import fails.

#include "data/uIndicesAdiados.h"
#include "library/fmx/JSON.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/StatementLog.h"
#include "platform/db/Transaction.h"
#include "server/uContextoCatalogo.h"
#include "server/uFalhas.h"
#include "tests/server/CatalogoTest.h"
#include "tests/support/EsquemaBanco.h"
#include "tools/demo_world/DemoDocuments.h"
#include "tools/demo_world/DemoPictures.h"

#include <QFile>
#include <QRegularExpression>
#include <map>

namespace {

class DmServicesAtualizacaoIndicesTest : public CatalogoTest {
protected:
    void SetUp() override {
        CatalogoTest::SetUp();
        Selecionar(Empresa(1));
        FDocumento = std::make_unique<TJSONObject>(QString::fromUtf8(Documento()));
    }

    // The update of a company with tables of many pages, so that every grouped write and every
    // lookup among many rows takes place.
    static const QByteArray& Documento() {
        static const QByteArray documento = [] {
            TDemoWorldOptions opcoes;
            opcoes.Referencias = 80;
            opcoes.VariantesPorReferencia = 4;
            opcoes.Clientes = 150;
            const TDemoWorld mundo(opcoes);
            for (const TDemoCompany& empresa : mundo.Empresas())
                if (empresa.Download == 1) {
                    TDemoPictures pictures;
                    return DemoUpdateDocument(mundo, empresa, pictures.Resolver(empresa), true);
                }
            return QByteArray();
        }();
        return documento;
    }

    void ImportarDocumento() {
        TContextoCatalogo contexto;
        FServices->ImportarDocumento(contexto, *FDocumento);
    }

    QStringList Falhas() const {
        QStringList metodos;
        for (const TFalha& falha : FServices->Falhas().Itens())
            metodos << falha.Metodo;
        return metodos;
    }

    // A whole read of `lida` in the plan of a plain insert into the parent of one of its foreign keys
    // only settles deferred foreign keys: SQLite skips it while none is pending, and none of this
    // schema is deferred. An insert that replaces, or that updates the parent's key on a conflict,
    // does read the children.
    bool SoChavesAdiadas(const QString& sql, const QString& lida) {
        static const QRegularExpression insercao(
            R"(^INSERT\s+INTO\s+(\w+)\b(?:.*\bDO\s+UPDATE\s+SET\b(.*))?)",
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch insert = insercao.match(sql);
        if (!insert.hasMatch())
            return false;
        TQuery chaves(&Banco(), "SELECT \"to\" FROM pragma_foreign_key_list(:filha) WHERE \"table\" = :mae");
        chaves.ParamByName("filha", lida);
        chaves.ParamByName("mae", insert.captured(1));
        chaves.Open();
        if (chaves.Eof())
            return false;
        for (; !chaves.Eof(); chaves.Next()) {
            const QString coluna = chaves.Field(0).AsString();
            const QRegularExpression atribuida("\\b" + QRegularExpression::escape(coluna) + "\\s*=",
                                               QRegularExpression::CaseInsensitiveOption);
            if (coluna.isEmpty() || atribuida.match(insert.captured(2)).hasMatch())
                return false;
        }
        return true;
    }

    std::unique_ptr<TJSONObject> FDocumento;
};

} // namespace

TEST_F(DmServicesAtualizacaoIndicesTest,
       AFirstUpdateBuildsTheIndexesNoImportSearchesByAtTheEndAndEveryLookupKeepsOne) {
    const QStringList antes = EsquemaBanco(Banco());
    for (const QString& indice : IndicesSemBuscaNaImportacao)
        EXPECT_TRUE(antes.filter(QRegularExpression("^index " + indice + " ON \\w+: CREATE INDEX ")).size() ==
                    1)
            << "not a non-unique index of the schema: " << indice.toStdString();
    EXPECT_TRUE(antes.filter("DEFERRED", Qt::CaseInsensitive).isEmpty());

    std::map<QString, int> execucoes;
    {
        const TStatementLog log({&Banco()});
        ImportarDocumento();
        execucoes = log.Runs();
    }
    EXPECT_EQ(Linhas(Falhas()), "");
    EXPECT_EQ(Linhas(EsquemaBanco(Banco())), Linhas(antes));
    for (const QString& indice : IndicesSemBuscaNaImportacao)
        EXPECT_EQ(execucoes.count("DROP INDEX \"" + indice + "\""), 1u) << indice.toStdString();

    // Planned over the filled tables as they were while the import ran: without those indexes, no
    // statement it ran reads a table whole that it read by an index.
    std::map<QString, QStringList> comIndices;
    for (const auto& [sql, vezes] : execucoes)
        comIndices[sql] = TablesScanned(sql, QueryPlan(Banco(), sql));
    TTransaction semIndices(Banco());
    for (const QString& indice : IndicesSemBuscaNaImportacao)
        Banco().ExecScript("DROP INDEX " + indice);
    for (const auto& [sql, vezes] : execucoes)
        for (const QString& lida : TablesScanned(sql, QueryPlan(Banco(), sql)))
            EXPECT_TRUE(comIndices[sql].contains(lida) || SoChavesAdiadas(sql, lida))
                << lida.toStdString() << " read whole " << vezes << "x by " << sql.toStdString();
}

TEST_F(DmServicesAtualizacaoIndicesTest, AnUpdateIntoFilledTablesLeavesTheirIndexesInPlace) {
    ImportarDocumento();
    ASSERT_EQ(Linhas(Falhas()), "");
    const QStringList antes = EsquemaBanco(Banco());
    const TStatementLog log({&Banco()});
    ImportarDocumento();
    EXPECT_EQ(Linhas(Falhas()), "");
    EXPECT_EQ(Linhas(EsquemaBanco(Banco())), Linhas(antes));
    for (const auto& [sql, vezes] : log.Runs())
        EXPECT_FALSE(sql.startsWith("DROP INDEX")) << sql.toStdString();
}

TEST_F(DmServicesAtualizacaoIndicesTest, AnImportThatRunsOutOfRoomEndsWithTheSchemaItStartedWith) {
    // The pages a whole first import takes.
    const QStringList antes = EsquemaBanco(Banco());
    const int vazio = Banco().ExecSQLScalar("PRAGMA page_count").toInt();
    ImportarDocumento();
    ASSERT_EQ(Linhas(Falhas()), "");
    const int cheio = Banco().ExecSQLScalar("PRAGMA page_count").toInt();
    ASSERT_GT(cheio - vazio, 40);

    // A database that can grow only so far: a table that does not fit is undone, or the whole import
    // is, and the indexes set aside are back either way.
    for (const int limite : {vazio + 2, (vazio + cheio) / 2, cheio - 8, cheio - 1}) {
        SCOPED_TRACE(limite);
        FGlobal->sqlConn().Close();
        ASSERT_TRUE(QFile::remove(CaminhoBanco()));
        Selecionar(Empresa(1));
        ASSERT_EQ(Banco().ExecSQLScalar("PRAGMA page_count").toInt(), vazio);
        Banco().ExecScript("PRAGMA max_page_count = " + QString::number(limite));
        ImportarDocumento();
        EXPECT_FALSE(Falhas().isEmpty());
        Banco().ExecScript("PRAGMA max_page_count = 1073741823");
        EXPECT_EQ(Linhas(EsquemaBanco(Banco())), Linhas(antes));
        EXPECT_EQ(Banco().ExecSQLScalar("PRAGMA integrity_check").toString(), "ok");
    }
}
