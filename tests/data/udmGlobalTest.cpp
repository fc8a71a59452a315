/*
 * Checks the data module TdmGlobal on real SQLite files: how it opens the manager and company
 * databases, calls its hooks, refuses damaged files, and keeps configuration, cache and error log
 * rows. Tests select a company with setBanco before its connection opens, and opening brings the
 * schema up to date. Results are then read back with plain SQL, so that a method is not verified
 * solely through its own counterpart. Tests that need an open company database share a fixture,
 * while those about construction, opening or failure build their own module.
 */
#include "data/udmGlobal.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "platform/sys/DataFolder.h"
#include "platform/sys/Exception.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Fills 8192 bytes from a fixed formula, so each run writes the same content: the first bytes are
// 13 and 252, which is not how an SQLite file begins. The bytes are returned so the caller can
// compare them with the file later.
QByteArray WriteJunk(const QString& path) {
    QByteArray junk(8192, '\0');
    for (int i = 0; i < junk.size(); ++i)
        junk[i] = char((i * 7919 + 13) % 256);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(junk);
    return junk;
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The message of the Exception that opening the company database raises; "" when it opens.
QString OpenFailure(TdmGlobal& dm) {
    // Only the project's exception is turned into a text; another kind would escape and fail the
    // test. Callers also check Connected(), so the message is not the sole evidence.
    try {
        dm.sqlConn().Open();
    } catch (const Exception& e) {
        return e.Message();
    }
    return {};
}

// Answers true so that getSincronizando() can be seen to ask this object: a module built without
// the hook answers false.
class FakeSincronia final : public TSincroniaBase {
public:
    bool Sincronizando() const override { return true; }
};

// A data module with a company database open.
class dmGlobalCompany : public ::testing::Test {
protected:
    // The file must be chosen before the connection opens. Opening also creates the tables, which
    // the tests then fill through db().
    dmGlobalCompany() {
        dm.setBanco("kq1f1.db");
        dm.sqlConn().Open();
    }
    TConnection& db() { return dm.sqlConn().Connection(); }
    QString Scalar(const QString& sql) { return db().ExecSQLScalar(sql).toString(); }
    TdmGlobal dm;
};

} // namespace

// The hooks append to one list, which fixes their order across construction, opening, closing and
// destruction. The list is declared outside the inner block because the module's destructor still
// adds to it.
TEST(dmGlobal, ConnectsInOrderAndRegistersItselfAsTheGlobalModule) {
    QStringList calls;
    TdmGlobalHooks hooks;
    hooks.CriarSincronia = [&] {
        // The thread writes to the manager database at once, so its schema is current by now.
        TConnection manager(DataFolder::Banco() + "gerenciador.db");
        calls << "sincronia " + manager.ExecSQLScalar("SELECT max(codigo) FROM atualizacoes").toString();
        return std::make_unique<FakeSincronia>();
    };
    // Called with the connection on opening and with null on closing. The first entry is "conexao
    // 0" because the hook runs on a new file before its tables exist, so a handler may not query
    // them; the colours hook comes afterwards.
    hooks.AtualizarConexao = [&](TConnection* db) {
        calls << (db != nullptr ? QString("conexao %1").arg(db->TableExists("cores"))
                                : QString("desconexao"));
    };
    hooks.PreencheCores = [&] { calls << "cores"; };
    {
        TdmGlobal dm(hooks);
        EXPECT_EQ(dmGlobal, &dm);
        EXPECT_TRUE(dm.getSincronizando());
        EXPECT_EQ(dm.DBPath("x.db"), DataFolder::Banco() + "x.db");

        EXPECT_THROW(dm.TabelaExiste("cores"), Exception) << "no company selected yet";
        dm.setBanco("kq1f1.db");
        // No Open() comes before this: with a company selected, asking for a table is enough to
        // get the database opened.
        EXPECT_TRUE(dm.TabelaExiste("cores"));
        EXPECT_TRUE(dm.TabelaGerenciadorExiste("fabrica"));
        EXPECT_EQ(dm.Database(), DataFolder::Banco() + "kq1f1.db");
        EXPECT_EQ(dm.Agrupar(), "-1");

        dm.setConfiguracao("PEDVENDA", "AGRUPAR_PRODUTOS_MOBILE", "2");
        // The setting is read back after a close and a reopen. These also give the first
        // "desconexao" and the second pair of opening entries, now with "conexao 1" since the
        // tables exist.
        dm.sqlConn().Close();
        dm.sqlConn().Open();
        EXPECT_EQ(dm.Agrupar(), "2");
    }
    // The connection was still open at the end of the block, so the last "desconexao" comes from
    // the destructor, which also clears the global pointer.
    EXPECT_EQ(dmGlobal, nullptr);
    EXPECT_EQ(calls, QStringList({"sincronia 27", "conexao 0", "cores", "desconexao", "conexao 1", "cores",
                                  "desconexao"}));

    TdmGlobal plain;
    EXPECT_FALSE(plain.getSincronizando());
    EXPECT_EQ(plain.Sincronia(), nullptr);
}

TEST(dmGlobal, AFileThatIsNoDatabaseIsRefusedAndLeftUntouched) {
    const QByteArray company = WriteJunk(DataFolder::Banco() + "kq1f2.db");
    TdmGlobal dm;
    dm.setBanco("kq1f2.db");
    const QString message = OpenFailure(dm);
    EXPECT_TRUE(message.contains("kq1f2.db")) << message.toStdString();
    EXPECT_FALSE(dm.sqlConn().Connected());
    EXPECT_EQ(FileBytes(DataFolder::Banco() + "kq1f2.db"), company);

    // A separate folder holds the damaged manager file, since the module above has its own manager
    // database. Here the constructor itself throws, because the manager is opened during
    // construction.
    const QString folder = DataFolder::Root() + "outro/";
    QDir().mkpath(folder);
    const QByteArray manager = WriteJunk(folder + "gerenciador.db");
    EXPECT_THROW(TdmGlobal broken({}, folder), Exception);
    EXPECT_EQ(FileBytes(folder + "gerenciador.db"), manager);
}

TEST(dmGlobal, AFailingUpdateKeepsTheCompanyClosedAndNamesTheUpdate) {
    // A database that recorded the updates up to 127 but has lost its payment-term table.
    {
        // This module builds the full schema and then goes out of scope, which closes the file.
        // With the rows above 127 deleted, the next opening has to run the later updates again and
        // meets the missing table.
        TdmGlobal dm;
        dm.setBanco("kq1f3.db");
        dm.sqlConn().Connection().ExecScript(
            "DROP TABLE tabelaprazo; DELETE FROM atualizacoes WHERE codigo > 127");
    }
    TdmGlobal dm;
    dm.setBanco("kq1f3.db");
    const QString message = OpenFailure(dm);
    EXPECT_TRUE(message.contains("Renomeia a tabela tabelaprazo")) << message.toStdString();
    EXPECT_TRUE(message.contains("no such table: tabelaprazo")) << message.toStdString();
    EXPECT_FALSE(dm.sqlConn().Connected());
    // A direct connection is used because the module refuses this database. The highest code is
    // still 127, so a failed update is not recorded and will be tried again at the next opening.
    TConnection db(DataFolder::Banco() + "kq1f3.db");
    EXPECT_EQ(db.ExecSQLScalar("SELECT max(codigo) FROM atualizacoes").toInt(), 127);
}

TEST_F(dmGlobalCompany, ConfigurationFallsBackToItsDefaultOnlyWithoutARow) {
    EXPECT_EQ(dm.getConfiguracao("PEDVENDA", "QTDE_NUM_GRADE_IMPR", "16"), "16");
    db().ExecSQL("INSERT INTO configuracoes VALUES ('PEDVENDA', 'QTDE_NUM_GRADE_IMPR', NULL), "
                 "('PEDVENDA', 'VALIDAR_OBS', '')");
    // A row holding NULL counts as a row: the result is an empty text, not the default "16".
    EXPECT_EQ(dm.getConfiguracao("PEDVENDA", "QTDE_NUM_GRADE_IMPR", "16"), "");
    EXPECT_EQ(dm.getConfiguracao("pedvenda", "VALIDAR_OBS", "N"), "N") << "groups compare case-sensitively";

    dm.setConfiguracao("PEDVENDA", "VALIDAR_OBS", "S");
    dm.setConfiguracao("DATABASE", "ATUALIZADO", "S");
    dm.setConfiguracao("DATABASE", "ATUALIZADO", "N");
    EXPECT_EQ(dm.getConfiguracao("PEDVENDA", "VALIDAR_OBS", "N"), "S");
    EXPECT_EQ(dm.getConfiguracao("DATABASE", "ATUALIZADO", "S"), "N");
    // Three rows are the two inserted above plus one for DATABASE. Setting an existing key
    // replaces its value instead of adding a second row.
    EXPECT_EQ(Scalar("SELECT count(*) FROM configuracoes"), "3");
}

TEST_F(dmGlobalCompany, ClearingATableKeepsTheDevicesOwnConfiguration) {
    db().ExecSQL("INSERT INTO configuracoes VALUES ('DATABASE', 'ATUALIZADO', 'S'), ('PROXY', 'P', '1'), "
                 "(NULL, 'SEM_GRUPO', '1'), ('PEDVENDA', 'A', 'N'), ('SARVELINKO', 'B', 'S')");
    // The DATABASE and PROXY groups and the row without a group stay, while PEDVENDA and
    // SARVELINKO go. A condition on the group has to allow for NULL, which compares as neither
    // equal nor different in SQL.
    dm.LimparTabela("configuracoes");
    EXPECT_EQ(Scalar("SELECT group_concat(parametro) FROM (SELECT parametro FROM configuracoes ORDER BY 1)"),
              "ATUALIZADO,P,SEM_GRUPO");

    db().ExecSQL("INSERT INTO cores VALUES ('1', 'Preto')");
    dm.LimparTabela("cores");
    EXPECT_EQ(Scalar("SELECT count(*) FROM cores"), "0");

    // Only the tables that the import refills whole may be cleared.
    db().ExecSQL("INSERT INTO cores VALUES ('1', 'Preto')");
    // The name must match as a whole: "cores; DELETE FROM cores" begins with a permitted table and
    // is still refused. The row counted afterwards shows that no part of it was executed.
    for (const char* name : {"cliente", "pedido", "cores; DELETE FROM cores", "atualizacoes", ""})
        EXPECT_THROW(dm.LimparTabela(name), Exception) << name;
    EXPECT_EQ(Scalar("SELECT count(*) FROM cores"), "1");
    // This is the number of updates recorded in a company database, so a new update that records a
    // row changes it.
    EXPECT_EQ(Scalar("SELECT count(*) FROM atualizacoes"), "179");
}

TEST_F(dmGlobalCompany, TheCacheKeepsOneRowPerKey) {
    EXPECT_EQ(dm.getCache("PEDIDO_RESTAURACAO", "{}"), "{}");
    // Removing a key that has no row is not an error.
    dm.removeCache("PEDIDO_RESTAURACAO");
    dm.updateCache("PEDIDO_RESTAURACAO", "{\"a\":1}");
    dm.updateCache("PEDIDO_RESTAURACAO", "{\"pedido\":\"ação\"}");
    dm.updateCache("CONSULTA_RANKING", "[]");
    EXPECT_EQ(Scalar("SELECT count(*) FROM cache WHERE chave = 'PEDIDO_RESTAURACAO'"), "1");
    EXPECT_EQ(dm.getCache("PEDIDO_RESTAURACAO", ""), "{\"pedido\":\"ação\"}");
    dm.removeCache("PEDIDO_RESTAURACAO");
    EXPECT_EQ(dm.getCache("PEDIDO_RESTAURACAO", "vazio"), "vazio");
    EXPECT_EQ(dm.getCache("CONSULTA_RANKING", ""), "[]");
}

TEST(dmGlobal, ErrorLogRowsWaitToBeSent) {
    TdmGlobal dm;
    dm.InserirLogErro("12", "3", "Falha 'grave'");
    TConnection& db = dm.sqlGerenciador().Connection();
    // The brackets are needed because || binds tighter than + in SQLite. Here 12 + 3 gives 15, and
    // the quotes in the message must survive unchanged.
    EXPECT_EQ(db.ExecSQLScalar("SELECT (usuario + mv) || ' ' || mensagem || ' ' || enviado || ' ' || "
                               "(horario IS NOT NULL) FROM log_erros")
                  .toString(),
              "15 Falha 'grave' false 1");
    // The sum above would be 15 for numbers stored as text too, because SQLite converts them, so
    // the stored type is checked separately.
    EXPECT_EQ(db.ExecSQLScalar("SELECT typeof(usuario) FROM log_erros").toString(), "integer");
}
