/*
 * Runs ScriptManutencao from end to end against a simulated central service and real SQLite files
 * in the database folder. A test queues the text the service will hand out, makes the call, and
 * then checks the return value, the reports posted back to the service and the messages shown to
 * the user. File transfers outlive the call, so the tests that start one wait until Transferindo
 * is false before they look at files or final reports. Requests pile up in FCentral during a test,
 * so loops that count reports clear them before each case.
 */
#include "platform/db/Connection.h"
#include "platform/sys/DataFolder.h"
#include "platform/sys/Exception.h"
#include "server/uConfigManutencao.h"
#include "server/uProgresso.h"
#include "server/uTempos.h"
#include "tests/server/ServerTest.h"
#include "tests/support/BancoTeste.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

// Each test starts with x.db holding one empty table, vazio, and with a central service that
// accepts the login and the reports. The answer that carries the script is left to the test.
class DmServicesManutencaoTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        ConfigManutencao().SenhaServico = "senhaservico";
        // File transfers go to the same simulated server as the login and the scripts, so FCentral
        // records uploads and downloads too.
        ConfigManutencao().ArquivosURL = FCentral.URL();
        FCentral.Answer("login/validateuser", "{\"TOKEN\":\"tk1\"}");
        FCentral.Answer("scriptsmobile/atualizar", "{}");
        // The connection goes out of scope with SetUp, so the fixture itself does not hold x.db
        // while a test deletes or replaces it.
        TConnection banco(Caminho("x.db"));
        banco.ExecScript("create table vazio (a integer)");
    }

    void TearDown() override {
        // TemposServidor is global, so a silence shortened by one test would leak into the next.
        // The value comes from a freshly built TTemposServidor instead of a number repeated here.
        TemposServidor.SilencioTransferencia = TTemposServidor().SilencioTransferencia.load();
        ServerTest::TearDown();
    }

    static QString Caminho(const QString& nome) { return DataFolder::Banco() + nome; }

    // Sets the answer to the next search for a script; executado "1" marks one that has already
    // run. Building it with QJsonDocument escapes the quotes and backslashes of the SQL, which
    // pasted text would not.
    void Script(const QString& texto, const QString& executado = "0") {
        const QJsonObject resposta{{"executado", executado}, {"script", texto}};
        FCentral.Answer("scriptsmobile/buscar", QJsonDocument(resposta).toJson());
    }

    // The reports sent so far, as "success|message".
    QStringList Relatos() const {
        QStringList relatos;
        for (const TReceivedRequest& pedido : FCentral.Requests("scriptsmobile/atualizar")) {
            // The retorno field is itself JSON text and needs its own parse. Both values are read
            // with toString, so a success sent as a JSON boolean would come out empty and fail the
            // comparisons.
            const QJsonObject retorno =
                QJsonDocument::fromJson(pedido.FormValue("retorno").toUtf8()).object();
            relatos << retorno["success"].toString() + "|" + retorno["message"].toString();
        }
        return relatos;
    }

    static QByteArray Ler(const QString& caminho) {
        QFile file(caminho);
        // A file that cannot be opened reads as empty bytes, so a comparison with known content
        // fails cleanly.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(DmServicesManutencaoTest, SqlRunsAgainstTheNamedDatabaseAndIsReported) {
    // The cases share one x.db and run in order: the select that expects [] must come before the
    // insert of 7, whose row is checked after the loop. Relato and Mensagem are compared as
    // beginnings, because an error text goes on after the colon.
    const struct {
        QString Script;
        bool Resultado;
        QString Relato;
        QString Mensagem;
    } casos[] = {
        {"SELECT DATABASE \"x.db\";select 1 as a", true, "true|[{\"a\":1}]", "Script executado com sucesso."},
        {"SELECT DATABASE \"x.db\"; select a from vazio", true, "true|[]", "Script executado com sucesso."},
        {"SELECT DATABASE \"x.db\";insert into vazio values (7)", true, "true|Script executado com sucesso",
         "Script executado com sucesso."},
        {"SELECT DATABASE \"x.db\";select * from nada", false,
         "false|Erro ao executar script: ", "Erro ao executar script: "},
        // An empty name is no directive: the whole text is run as a query and fails.
        {"SELECT DATABASE \"\";select 1", false,
         "false|Erro ao executar script: ", "Erro ao executar script: "},
    };
    for (const auto& caso : casos) {
        // Without this the second case would find two reports and fail the count below.
        FCentral.ClearRequests();
        Script(caso.Script);
        EXPECT_EQ(FServices->ScriptManutencao("C1", nullptr), caso.Resultado) << caso.Script.toStdString();
        const QStringList relatos = Relatos();
        ASSERT_EQ(relatos.size(), 1) << caso.Script.toStdString();
        EXPECT_TRUE(relatos[0].startsWith(caso.Relato)) << relatos[0].toStdString();
        const QStringList mensagens = FecharMensagens();
        ASSERT_EQ(mensagens.size(), 1);
        EXPECT_TRUE(mensagens[0].startsWith(caso.Mensagem)) << mensagens[0].toStdString();
    }
    // A new connection reads the row back, which shows that the script's insert was committed and
    // not just visible to the connection that ran it.
    TConnection banco(Caminho("x.db"));
    EXPECT_EQ(banco.ExecSQLScalar("select a from vazio").toInt(), 7);

    const TReceivedRequest busca = FCentral.Requests("scriptsmobile/buscar").last();
    // tk1 is the token of the login answer given in SetUp, so finding it here and in the report
    // shows that the login result is carried into both later requests.
    EXPECT_EQ(busca.QueryValue("pid"), "tk1");
    EXPECT_EQ(busca.QueryValue("codigo"), "C1");
    const TReceivedRequest relato = FCentral.Requests("scriptsmobile/atualizar").last();
    EXPECT_EQ(relato.FormValue("pid"), "tk1");
    EXPECT_EQ(relato.FormValue("codigo"), "C1");
    // The last case failed, hence false. The raw text also fixes the order of the two keys and
    // success as a string, and the order is something the parse in Relatos would hide.
    EXPECT_TRUE(relato.FormValue("retorno").startsWith("{\"success\":\"false\",\"message\":"));
    EXPECT_EQ(FCentral.Requests("login/validateuser").last().QueryValue("cnpj"), "MOBILE");
}

TEST_F(DmServicesManutencaoTest, ScriptsStayInsideTheirDatabase) {
    QTemporaryDir fora;
    const QString alheio = fora.filePath("alheio.db");
    // The unnamed connection ends with the statement, so the table is complete and the file
    // released before a script names it.
    TConnection(alheio).ExecScript("create table segredo (s text); insert into segredo values ('senha')");
    const QString copia = fora.filePath("copia.db");
    // Each script tries to reach beyond x.db, and Comando is the wording expected in the refusal.
    // The same sentence must go to the service and to the user.
    const struct {
        QString Script;
        QString Comando;
    } casos[] = {
        {"SELECT DATABASE \"x.db\";ATTACH DATABASE '" + alheio +
             "' AS a; create table roubado as select * from a.segredo",
         "ATTACH"},
        {"SELECT DATABASE \"x.db\";VACUUM INTO '" + copia + "'", "VACUUM INTO"},
        {"SELECT DATABASE \"x.db\";DETACH DATABASE a", "DETACH"},
        {"SELECT DATABASE \"x.db\";select load_extension('" + fora.filePath("mod.so") + "')", "load_extension"},
    };
    for (const auto& caso : casos) {
        FCentral.ClearRequests();
        Script(caso.Script);
        EXPECT_FALSE(FServices->ScriptManutencao("C1", nullptr)) << caso.Script.toStdString();
        const QString mensagem = "Script de manutenção recusado: o comando " + caso.Comando + " não é permitido.";
        EXPECT_EQ(Relatos(), QStringList{"false|" + mensagem});
        EXPECT_EQ(FecharMensagens(), QStringList{mensagem});
    }
    // Looks at the effects as well as the messages: copia.db would be listed here if VACUUM INTO
    // had run, and roubado would exist in x.db if the first script had got past ATTACH.
    EXPECT_EQ(QDir(fora.path()).entryList(QDir::Files), QStringList{"alheio.db"});
    EXPECT_EQ(QDir(DataFolder::Banco()).entryList(QDir::Files), QStringList{"x.db"});
    EXPECT_FALSE(TConnection(Caminho("x.db")).TableExists("roubado"));

    // What scripts are for still runs: a rebuild of the file, and a query that answers.
    for (const QString& texto : {QString("SELECT DATABASE \"x.db\";VACUUM"),
                                 QString("SELECT DATABASE \"x.db\";select count(*) as n from vazio")}) {
        FCentral.ClearRequests();
        Script(texto);
        EXPECT_TRUE(FServices->ScriptManutencao("C1", nullptr)) << texto.toStdString();
        EXPECT_EQ(FecharMensagens(), QStringList{"Script executado com sucesso."});
    }
    // The clear at the start of each pass leaves just the report of the count query. The table
    // vazio is still empty, so n is 0.
    EXPECT_EQ(Relatos(), QStringList{"true|[{\"n\":0}]"});
}

TEST_F(DmServicesManutencaoTest, AScriptThatAlreadyRanRunsNothing) {
    // A drop makes the check telling: if the "1" were ignored, vazio would be gone at the end.
    Script("SELECT DATABASE \"x.db\";drop table vazio", "1");
    EXPECT_FALSE(FServices->ScriptManutencao("C1", nullptr));
    EXPECT_EQ(FecharMensagens(), QStringList{"Script de manutenção já executado anteriormente."});
    EXPECT_TRUE(Relatos().isEmpty());
    EXPECT_TRUE(TConnection(Caminho("x.db")).TableExists("vazio"));
}

TEST_F(DmServicesManutencaoTest, AnUnreachableServiceEndsSilently) {
    // The login still works here, so the failure is that of the search alone, which gives false
    // with no message.
    FCentral.Refuse("scriptsmobile/buscar");
    EXPECT_FALSE(FServices->ScriptManutencao("C1", nullptr));
    EXPECT_TRUE(FecharMensagens().isEmpty());
    // The search carries the login's token, so the login comes first and its refusal is the one
    // met, although the search is still refused too. This failure reaches the caller as an
    // exception.
    FCentral.Refuse("login/validateuser");
    EXPECT_THROW(FServices->ScriptManutencao("C1", nullptr), Exception);
}

TEST_F(DmServicesManutencaoTest, ANameOutsideTheDatabaseFolderIsRefusedAndTouchesNothing) {
    QTemporaryDir fora;
    const QString alheio = fora.filePath("x.db");
    // Copies are placed outside the folder so that a name that got through would have something to
    // delete. With no file there the test would pass even if the name were accepted.
    QFile::copy(Caminho("x.db"), alheio);
    const QString irmao = QDir(DataFolder::Root()).filePath("x.db");
    QFile::copy(Caminho("x.db"), irmao);
    // Four ways to name a wrong file: up one folder, an absolute path, up one folder with a
    // backslash, and an extension other than .db. DELETEDB is the command used because its effect
    // is easy to see.
    for (const QString& nome : {QString("../x.db"), alheio, QString("..\\x.db"), QString("x.txt")}) {
        FCentral.ClearRequests();
        Script("SELECT DATABASE \"" + nome + "\";DELETEDB");
        EXPECT_FALSE(FServices->ScriptManutencao("C1", nullptr));
        ASSERT_EQ(Relatos().size(), 1);
        EXPECT_TRUE(Relatos()[0].startsWith("false|Erro ao executar script: ")) << nome.toStdString();
        FecharMensagens();
    }
    EXPECT_TRUE(QFile::exists(alheio));
    EXPECT_TRUE(QFile::exists(irmao));
    EXPECT_TRUE(QFile::exists(Caminho("x.db")));
}

TEST_F(DmServicesManutencaoTest, DeleteRemovesTheNamedDatabase) {
    Script("SELECT DATABASE \"x.db\";DELETEDB");
    // False does not mean failure here. In these tests true comes back for SQL that ran, while
    // DELETEDB, UPLOADDB, UPLOADJSON and DOWNLOADDB give false even when they succeed, so their
    // outcome has to be read from the reports.
    EXPECT_FALSE(FServices->ScriptManutencao("C1", nullptr));
    EXPECT_FALSE(QFile::exists(Caminho("x.db")));
    EXPECT_EQ(Relatos(), QStringList{"true|ARQUIVO EXCLUIDO"});
    EXPECT_TRUE(FecharMensagens().isEmpty());

    // A deletion the central service cannot be told of is shown as a failed deletion.
    { TConnection criado(Caminho("z.db")); }
    Script("SELECT DATABASE \"z.db\";DELETEDB");
    // The login and the search still answer, so the report of the deletion is the one step that
    // fails.
    FCentral.Refuse("scriptsmobile/atualizar");
    EXPECT_FALSE(FServices->ScriptManutencao("C1", nullptr));
    EXPECT_EQ(FecharMensagens(), QStringList{"Erro ao excluir o arquivo."});
    FCentral.Answer("scriptsmobile/atualizar", "{}");

    // A lower-case directive word is SQL, and fails as such.
    FCentral.ClearRequests();
    Script("SELECT DATABASE \"y.db\";deletedb");
    { TConnection criado(Caminho("y.db")); }
    EXPECT_FALSE(FServices->ScriptManutencao("C1", nullptr));
    EXPECT_TRUE(QFile::exists(Caminho("y.db")));
    EXPECT_TRUE(Relatos()[0].startsWith("false|Erro ao executar script: "));
}

TEST_F(DmServicesManutencaoTest, UploadSendsTheFileAndReportsItsEnd) {
    Script("SELECT DATABASE \"x.db\";UPLOADDB");
    FCentral.Answer("services/analise.php", "ok");
    EXPECT_FALSE(FServices->ScriptManutencao("C1", nullptr));
    // The call returns while the upload is running. The second report below is sent when it ends,
    // so checking before this wait could find just the first.
    ASSERT_TRUE(EsperarAte([&] { return !FServices->Transferindo(); }));
    const QList<TReceivedRequest> envios = FCentral.Requests("services/analise.php");
    ASSERT_EQ(envios.size(), 1);
    EXPECT_EQ(envios[0].FormValue("nome"), "x.db");
    ASSERT_EQ(envios[0].Files.size(), 1);
    EXPECT_EQ(envios[0].Files[0].FieldName, "arquivo");
    EXPECT_EQ(envios[0].Files[0].Data, Ler(Caminho("x.db")));
    EXPECT_EQ(Relatos(),
              (QStringList{"true|INICIANDO UPLOAD DE ARQUIVO", "true|UPLOAD DE ARQUIVO FINAIZADO"}));
}

TEST_F(DmServicesManutencaoTest, AnUploadShowsTheMegabytesSentOfTheWhole) {
    {
        TConnection banco(Caminho("x.db"));
        banco.ExecSQL("create table grande (b blob)");
        // 3 * 1048576 bytes of blob plus SQLite's own pages make a file slightly over 3 MiB. The
        // expected last pair is still 3.0 of 3.0, so the odd fraction does not show in the bar.
        banco.ExecSQL("insert into grande values (zeroblob(3 * 1048576))");
    }
    // The bar of every pop-up opened meanwhile: its largest total and its last position.
    struct TBarra final : TProgressState {
        explicit TBarra(QList<QPair<double, double>>& barras) : FBarras(barras) {}
        void setBarValue(double value) override {
            TProgressState::setBarValue(value);
            // Pairs go to a list owned by the test because the bar belongs to whoever asked the
            // factory for it and may be gone when the test looks. Max is read with each value, so
            // a pair tells how much of which total.
            FBarras << qMakePair(Max, value);
        }
        QList<QPair<double, double>>& FBarras;
    };
    QList<QPair<double, double>> barras;
    RegisterProgressFactory(
        [&](QWidget*, const TProgressSetup&) { return std::make_unique<TBarra>(barras); });
    Script("SELECT DATABASE \"x.db\";UPLOADDB");
    FCentral.Answer("services/analise.php", "ok");
    FServices->ScriptManutencao("C1", nullptr);
    ASSERT_TRUE(EsperarAte([&] { return !FServices->Transferindo(); }));
    // The factory captures barras by reference, so it must not stay registered once that list is
    // gone.
    RegisterProgressFactory(nullptr);
    ASSERT_FALSE(barras.isEmpty());
    EXPECT_EQ(barras.last(), qMakePair(3.0, 3.0));
}

TEST_F(DmServicesManutencaoTest, OrderCopiesAreSentWithTheScriptCode) {
    // Two names start with x, like x.db, and yP1.json must stay behind, which the count of 2
    // envios proves. Each file contains its own name, so data sent under the wrong name would
    // show.
    for (const QString nome : {"xP1.json", "xP2.json", "yP1.json"}) {
        QFile file(Caminho(nome));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(nome.toUtf8());
    }
    Script("SELECT DATABASE \"x.db\";UPLOADJSON");
    FCentral.Answer("services/analise.php", "ok");
    EXPECT_FALSE(FServices->ScriptManutencao("C9", nullptr));
    ASSERT_TRUE(EsperarAte([&] { return !FServices->Transferindo(); }));
    const QList<TReceivedRequest> envios = FCentral.Requests("services/analise.php");
    ASSERT_EQ(envios.size(), 2);
    // The copies are expected in name order, P1 before P2, and not in whatever order the folder
    // gives them.
    EXPECT_EQ(envios[0].FormValue("nome"), "xP1.json");
    EXPECT_EQ(envios[1].FormValue("nome"), "xP2.json");
    EXPECT_EQ(envios[1].FormValue("id"), "C9");
    EXPECT_EQ(envios[1].Files[0].Data, "xP2.json");
}

TEST_F(DmServicesManutencaoTest, ADownloadReplacesTheDatabaseOnlyWithAnSqliteFile) {
    QTemporaryDir pasta;
    {
        TConnection novo(pasta.filePath("novo.db"));
        novo.ExecScript("create table novidade (b integer)");
    }
    const QByteArray bytesNovo = Ler(pasta.filePath("novo.db"));
    const QByteArray bytesAntigo = Ler(Caminho("x.db"));

    // Neither other bytes nor the head of a database alone take the old file's place.
    for (const QByteArray& ruim : {QByteArray("isto nao e um banco"), BytesDeBanco("metade").left(4096)}) {
        FCentral.ClearRequests();
        // The second case is cut at 4096 bytes and still begins like a database, so a check of the
        // first bytes alone would let it replace x.db.
        FCentral.Answer("services/download.php", ruim);
        Script("SELECT DATABASE \"x.db\";DOWNLOADDB");
        EXPECT_FALSE(FServices->ScriptManutencao("C1", nullptr));
        ASSERT_TRUE(EsperarAte([&] { return !FServices->Transferindo(); }));
        EXPECT_EQ(Ler(Caminho("x.db")), bytesAntigo);
        EXPECT_EQ(Relatos(), (QStringList{"true|DOWNLOAD DE ARQUIVO", "false|Falha ao efetuar o download."}));
        EXPECT_EQ(FecharMensagens(), QStringList{"Falha ao efetuar o download."});
    }

    // Clears the recorded requests but not the prepared answers, so the DOWNLOADDB script from the
    // loop is still handed out.
    FCentral.ClearRequests();
    FCentral.Answer("services/download.php", bytesNovo);
    EXPECT_FALSE(FServices->ScriptManutencao("C1", nullptr));
    ASSERT_TRUE(EsperarAte([&] { return !FServices->Transferindo(); }));
    EXPECT_EQ(Ler(Caminho("x.db")), bytesNovo);
    // A successful download ends with the same text as an upload; the first report is what tells
    // them apart.
    EXPECT_EQ(Relatos(), (QStringList{"true|DOWNLOAD DE ARQUIVO", "true|UPLOAD DE ARQUIVO FINAIZADO"}));
    const TReceivedRequest pedido = FCentral.Requests("services/download.php").last();
    EXPECT_EQ(pedido.QueryValue("filename"), "x.db");
    EXPECT_EQ(pedido.QueryValue("db"), "1");
    // Nothing but x.db may remain, so a partial or temporary file left by the two failed downloads
    // or by the good one would fail here.
    EXPECT_EQ(QDir(DataFolder::Banco()).entryList(QDir::Files), QStringList{"x.db"});
}

TEST_F(DmServicesManutencaoTest, ATransferEndsAfterASilenceHoweverLongItRuns) {
    // Fixes the default at 60000 ms, since the rest of the test runs with 1000 to stay short.
    EXPECT_EQ(TTemposServidor().SilencioTransferencia, 60000);
    TemposServidor.SilencioTransferencia = 1000;
    QTemporaryDir pasta;
    {
        TConnection novo(pasta.filePath("novo.db"));
        novo.ExecScript("create table novidade (b integer)");
    }
    const QByteArray bytesNovo = Ler(pasta.filePath("novo.db"));
    const QByteArray bytesAntigo = Ler(Caminho("x.db"));
    // The slow download must come last: it replaces x.db, while the two silent cases expect the
    // old bytes to be there still.
    const struct {
        const char* Nome;
        QString Script;
        std::function<void()> Preparar;
        QString Falha; // empty: the transfer goes through
    } casos[] = {
        {"download mudo", "SELECT DATABASE \"x.db\";DOWNLOADDB",
         [&] { FCentral.Silence("services/download.php"); }, "Falha ao efetuar o download."},
        {"upload mudo", "SELECT DATABASE \"x.db\";UPLOADDB",
         [&] { FCentral.Silence("services/analise.php"); }, "Falha ao efetuar o upload."},
        // A piece every 100 ms: more than twice the silence allowed in all, never silent that long.
        {"download lento", "SELECT DATABASE \"x.db\";DOWNLOADDB",
         [&] {
             // The first case silenced this same route, so its delay and its answer are set again
             // before the pieces are timed.
             FCentral.Stall("services/download.php", 0);
             FCentral.Answer("services/download.php", bytesNovo);
             // A piece of size / 25 + 1 bytes makes about 25 pieces. For 8192 bytes that is 327 +
             // 1 = 328, hence 25 pieces at 100 ms, or about 2.5 s against an allowed silence of 1
             // s. The + 1 also keeps the piece above zero.
             FCentral.Dribble("services/download.php", 100, int(bytesNovo.size() / 25 + 1));
         },
         ""},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        caso.Preparar();
        Script(caso.Script);
        QElapsedTimer relogio;
        relogio.start();
        EXPECT_FALSE(FServices->ScriptManutencao("C1", nullptr));
        ASSERT_TRUE(EsperarAte([&] { return !FServices->Transferindo(); }, 20000));
        EXPECT_EQ(FServices->Progress(), nullptr);
        if (caso.Falha.isEmpty()) {
            // Twice the allowed silence has passed and the transfer still succeeded, so the limit
            // runs from the last data received and not from the start.
            EXPECT_GE(relogio.elapsed(), 2000);
            EXPECT_TRUE(FecharMensagens().isEmpty());
            EXPECT_EQ(Ler(Caminho("x.db")), bytesNovo);
            EXPECT_EQ(Relatos().last(), "true|UPLOAD DE ARQUIVO FINAIZADO");
        } else {
            EXPECT_EQ(FecharMensagens(), QStringList{caso.Falha});
            EXPECT_EQ(Ler(Caminho("x.db")), bytesAntigo);
            // Requests are not cleared between these cases, so the last report is the one that
            // belongs to this case.
            EXPECT_EQ(Relatos().last(), "false|" + caso.Falha);
        }
    }
}

TEST_F(DmServicesManutencaoTest, ASecondTransferWaitsForTheFirst) {
    FCentral.Answer("services/analise.php", "ok");
    // The delay of 500 ms keeps the first upload running while the script asks for another;
    // without it the first might already be over.
    FCentral.Stall("services/analise.php", 500);
    FServices->UploadDB(Caminho("x.db"));
    Script("SELECT DATABASE \"x.db\";UPLOADDB");
    EXPECT_FALSE(FServices->ScriptManutencao("C1", nullptr));
    // The second upload is not queued behind the first. It is reported as an error at once, and
    // the single request counted at the end shows that it was not sent later either.
    EXPECT_TRUE(Relatos().last().startsWith("false|Erro ao executar script: "));
    ASSERT_TRUE(EsperarAte([&] { return !FServices->Transferindo(); }));
    EXPECT_EQ(FCentral.Requests("services/analise.php").size(), 1);
}
