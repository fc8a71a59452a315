// The media downloads of the server link against the demo gateway: pictures into the company
// database, videos in checked chunks into the company's videos folder.

#include "data/uDMSincronia.h"
#include "data/udmGlobal.h"
#include "library/fmx/JSON.h"
#include "library/uFuncoesTela.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "platform/sys/Checksum.h"
#include "platform/sys/DataFolder.h"
#include "platform/sys/Exception.h"
#include "server/uContextoCatalogo.h"
#include "server/uDmServices.h"
#include "server/uLimites.h"
#include "server/uTempos.h"
#include "tests/support/Mensagens.h"
#include "tests/tools/DemoFixture.h"
#include "tools/demo_world/DemoDocuments.h"
#include "tools/demo_world/DemoPictures.h"
#include "tools/demo_world/DemoServers.h"
#include "tools/simulated_servers/SimulatedServer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>
#include <gtest/gtest.h>
#include <memory>

namespace {

// In ranges of 2048000 bytes this size makes three chunks, starting at 0, 2048000 and 4096000, the
// last one holding 904000 bytes.
constexpr qint64 TamanhoVideo = 5000000;

// The world is built on the first call and kept for the whole run, so references into it stay
// valid between tests. It is const and shared: a test that needs a changed record makes its own
// copy.
const TDemoWorld& MundoComVideos() {
    static const TDemoWorld world([] {
        TDemoWorldOptions options = SmallDemoOptions();
        options.Videos = 1;
        options.VideosMarketing = 1;
        options.TamanhoVideo = TamanhoVideo;
        return options;
    }());
    return world;
}

// The update document of the first company, made once.
const TJSONObject& Documento() {
    // Static like the document and declared before it, so the pictures exist while the resolver is
    // used. The checksums the tests expect are read from this one document.
    static TDemoPictures pictures;
    static const TJSONObject document(
        QString::fromUtf8(DemoUpdateDocument(MundoComVideos(), MundoComVideos().Empresas().first(),
                                             pictures.Resolver(MundoComVideos().Empresas().first()), true)));
    return document;
}

using TDownload = bool (TdmServices::*)(TContextoCatalogo&, const TJSONArray&);

// Gives each test its own pair of servers, a company database filled with the document's rows and
// a services object holding a gateway session. The imports create the rows without their pictures;
// the download steps under test then fill them in.
class DemoMidiasTest : public ::testing::Test {
protected:
    // The order counts: the hooks are linked before the database module is built on them, the
    // database is opened before the imports, and the gateway address is set before the session is
    // requested from it.
    void SetUp() override {
        // Short waits keep the tests that use up every try quick, as one refused picture alone is
        // asked for up to six times. These are process-wide settings, written again before each
        // test.
        TemposServidor.EsperaTentativa = 5;
        TemposServidor.EsperaFalha = 5;
        TemposServidor.EsperaImagem = 1;
        TemposServidor.EsperaParte = 1;
        // The global pointer refers to a member of this fixture, so it is valid only until
        // TearDown clears it.
        dmSincronia = &FSincronia;
        FSincronia.FConfig.FFabricaGateway = FDemo.GatewayURL(Empresa());
        LigarConexaoEmpresa(FHooks, FSincronia);
        FGlobal = std::make_unique<TdmGlobal>(FHooks);
        FGlobal->setBanco("kq" + MundoComVideos().Contas().first().CNPJ + "f1.db");
        FGlobal->sqlConn().Open();
        // The rows must exist before a download, because pictures are written by updating them.
        // The videos are imported with the same call as the other details.
        FGlobal->ImportarReferencias(*Documento().getJSONArray("produtos"), false);
        FGlobal->ImportarPadronizacao(*Documento().getJSONArray("padronizacoes"), false);
        FGlobal->ImportarDetalhes(*Documento().getJSONArray("detalhes"), false);
        FGlobal->ImportarDetalhes(*Documento().getJSONArray("videos"), false);
        FGlobal->ImportarDetalhes360(*Documento().getJSONArray("detalhes360"), false);
        for (const char* key : {"imagens", "videos"})
            FGlobal->ImportarMarketing(*Documento().getJSONObject("marketing")->getJSONArray(key), false);
        // The progress has to be open before a step runs, since the tests read its texts through
        // Progresso().
        FServices.AbrirProgresso(nullptr, {});
        FServices.FLockProgress = true;
        FSessao = SessaoDoGateway(FServices.Request, ConfigAtual().getGatewayUtilizar());
        // A fatal failure here makes gtest skip the test body, so no step runs without a session;
        // TearDown still runs.
        ASSERT_FALSE(FSessao.isEmpty());
        FTarefa.Sessao = FSessao;
        FTarefa.Base = Gateway();
        FTarefa.Chave = Empresa().Chave;
        FTarefa.Resolucao = DispRes();
    }
    // The database is closed before its module is destroyed, and the global pointer is cleared
    // because the object it refers to goes away with the fixture.
    void TearDown() override {
        FecharMensagens();
        FServices.FecharProgresso();
        FGlobal->sqlConn().Close();
        FGlobal.reset();
        dmSincronia = nullptr;
    }

    static const TDemoCompany& Empresa() { return MundoComVideos().Empresas().first(); }
    QString Gateway() const { return FGateway.URL("ws/"); }
    // The member pointer lets one loop run several download steps, which all share this signature
    // and the same task.
    bool Baixar(TDownload download, const TJSONArray& dados) { return (FServices.*download)(FTarefa, dados); }
    // The requests of the media route since the last look, and forgets them.
    QList<TReceivedRequest> Pedidos() {
        // The log is copied before it is cleared, so each call returns just what was sent since
        // the previous one. Tests use this to count the requests of a single step.
        const QList<TReceivedRequest> pedidos = FGateway.Requests("arquivos/download.php");
        FGateway.ClearRequests();
        return pedidos;
    }
    TConnection& Banco() { return FGlobal->sqlConn().Connection(); }
    // Valid only between AbrirProgresso and FecharProgresso. The cast to a reference throws
    // std::bad_cast if the progress object is of another type, so the test fails there.
    const TProgressState& Progresso() const {
        return dynamic_cast<const TProgressState&>(*FServices.Progress());
    }
    static const TJSONArray& Videos() { return *Documento().getJSONArray("videos"); }
    // The path a detail video must end up at: a code of 12 gives det12.mp4 in the folder named by
    // the company's key.
    QString ArquivoVideo() const {
        return DataFolder::Videos() + Empresa().Chave + "/det" + VideoId() + ".mp4";
    }
    static QString VideoId() { return Videos().getJSONObject(0)->getString("COD_DT"); }

    // Declaration order matters here. FDemo is constructed with both servers and FGlobal is built
    // on FHooks, so each comes after what it uses and is destroyed before it.
    TSimulatedServer FCentral{TSimulatedServer::TService::CentralService};
    TSimulatedServer FGateway{TSimulatedServer::TService::Gateway};
    TDemoServers FDemo{MundoComVideos(), FCentral, FGateway};
    TdmSincronia FSincronia;
    TdmGlobalHooks FHooks;
    std::unique_ptr<TdmGlobal> FGlobal;
    TdmServices FServices;
    QString FSessao;
    TContextoCatalogo FTarefa;
};

} // namespace

// Runs the four picture steps once against an empty database and once more against a full one. The
// first run proves what is asked for and stored, the second that a matching checksum saves the
// request.
TEST_F(DemoMidiasTest, EveryPictureKindIsStoredWithTheGatewaysChecksumAndARerunAsksOnlyFor360Frames) {
    const TJSONArray& padronizacoes = *Documento().getJSONArray("padronizacoes");
    const TJSONArray& detalhes = *Documento().getJSONArray("detalhes");
    const TJSONArray& frames = *Documento().getJSONArray("detalhes360");
    const TJSONArray& marketing = *Documento().getJSONObject("marketing")->getJSONArray("imagens");
    // The document's own image count is the target, so the four steps together must count exactly
    // that many pictures for the progress to end at 100%.
    FServices.FTotalImagens = Documento().getInt("imagens");
    FServices.FImagensBaixadas = 0;

    ASSERT_TRUE(Baixar(&TdmServices::DownloadMarketing, marketing));
    ASSERT_TRUE(Baixar(&TdmServices::DownloadPadronizacoes, padronizacoes));
    ASSERT_TRUE(Baixar(&TdmServices::DownloadDetalhes, detalhes));
    ASSERT_TRUE(Baixar(&TdmServices::DownloadDetalhes360, frames));
    const QString total = QString::number(FServices.FTotalImagens);
    EXPECT_EQ(FServices.FImagensBaixadas, FServices.FTotalImagens);
    EXPECT_EQ(Progresso().Progress, total + " de " + total);
    EXPECT_EQ(Progresso().Percent, "100%");

    // Each kind asks with its own parameters, in the order the gateway expects them.
    QMap<QString, QStringList> nomes;
    // The map keeps one entry per kind and a later request replaces an earlier one, so the lists
    // checked below are those of the last request of each kind.
    for (const TReceivedRequest& pedido : Pedidos()) {
        QStringList campos;
        for (const auto& [nome, valor] : pedido.Query)
            campos << nome;
        nomes.insert(pedido.QueryValue("arquivo"), campos);
    }
    EXPECT_EQ(nomes.value("marketing"),
              QStringList({"sessao", "chaveconfig", "arquivo", "imagem", "id", "size"}));
    EXPECT_EQ(nomes.value("padronizacao"),
              QStringList({"sessao", "chaveconfig", "arquivo", "res", "id", "size"}));
    EXPECT_EQ(nomes.value("detalhe"),
              QStringList({"sessao", "chaveconfig", "arquivo", "imagem", "res", "id", "size"}));
    EXPECT_EQ(nomes.value("detalhe360"), QStringList({"sessao", "chaveconfig", "arquivo", "id"}));

    for (int i = 0; i < padronizacoes.length(); ++i) {
        const TJSONObject& p = *padronizacoes.getJSONObject(i);
        // Compares the checksum of the picture now in the database with the one the document
        // announced for that variant.
        EXPECT_EQ(FGlobal->CRCPadronizacao(p.getString("PROD_PA"), p.getString("COD_PA")),
                  p.getString("CRC_PA"));
    }
    int imagensDetalhe = 0;
    for (int i = 0; i < detalhes.length(); ++i) {
        const TJSONObject& d = *detalhes.getJSONObject(i);
        // Details of other types are passed over. The counter proves that at least one picture was
        // really compared, as the loop would also pass without any.
        if (d.getString("TIPO_DT") == "I") {
            EXPECT_EQ(FGlobal->CRCDetalhe(d.getString("COD_DT").toInt()), d.getString("CRC_DT"));
            ++imagensDetalhe;
        }
    }
    EXPECT_GT(imagensDetalhe, 0);
    for (int i = 0; i < marketing.length(); ++i) {
        const TJSONObject& m = *marketing.getJSONObject(i);
        EXPECT_EQ(FGlobal->CRCMarketing(m.getString("ID").toInt()), m.getString("CRC"));
    }
    // Frames have no checksum to compare, so the rows holding a picture are counted instead.
    EXPECT_EQ(Banco().ExecSQLScalar("select count(*) from detalhe360 where imagem is not null").toInt(),
              frames.length());
    EXPECT_EQ(Banco().ExecSQLScalar("select count(*) from padronizacao where semimagem <> 0").toInt(), 0);

    // Nothing changed on the gateway: only the 360-degree frames, which carry no checksum, travel again.
    ASSERT_TRUE(Baixar(&TdmServices::DownloadMarketing, marketing));
    ASSERT_TRUE(Baixar(&TdmServices::DownloadPadronizacoes, padronizacoes));
    ASSERT_TRUE(Baixar(&TdmServices::DownloadDetalhes, detalhes));
    // Looking at the log here also empties it, so the count after the next step covers the
    // 360-degree frames alone, one request for each.
    EXPECT_TRUE(Pedidos().isEmpty());
    ASSERT_TRUE(Baixar(&TdmServices::DownloadDetalhes360, frames));
    EXPECT_EQ(Pedidos().size(), frames.length());
}

TEST_F(DemoMidiasTest, VariantsThatAreBlockedOrOnlyInformationAreCountedWithoutARequest) {
    const TJSONObject& modelo = *Documento().getJSONArray("padronizacoes")->getJSONObject(0);
    // N and E are fetched, S and X are not, and an APENAS_INFO of 1 holds back even a variant
    // marked N.
    const struct {
        const char* Bloqueio;
        const char* ApenasInfo;
        bool Pedido;
    } casos[] = {{"N", "0", true}, {"E", "0", true}, {"S", "0", false}, {"X", "0", false}, {"N", "1", false}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string(caso.Bloqueio) + "/" + caso.ApenasInfo);
        // With its picture still stored, a variant would be skipped for its matching checksum, and
        // a blocked one could not be told from one that is up to date.
        Banco().ExecSQL("update padronizacao set imagem = null");
        // The copy goes through text, so the changes below never reach the document the other
        // tests share.
        TJSONObject item(modelo.toString());
        item.put("BLOQUEIO_PA", caso.Bloqueio)
            .put("APENAS_INFO", caso.ApenasInfo)
            .put("ID", modelo.getInt("ID"));
        TJSONArray dados;
        dados.put(std::make_unique<TJSONObject>(item.toString()));
        FServices.FImagensBaixadas = 0;
        FServices.FTotalImagens = 1;
        ASSERT_TRUE(Baixar(&TdmServices::DownloadPadronizacoes, dados));
        EXPECT_EQ(Pedidos().size(), caso.Pedido ? 1 : 0);
        // A variant that is passed over is counted as well; otherwise the progress could not reach
        // the total.
        EXPECT_EQ(FServices.FImagensBaixadas, 1);
        EXPECT_EQ(Progresso().Progress, "1 de 1");
        // The no-picture flag follows what the variant holds now.
        EXPECT_EQ(Banco().ExecSQLScalar("select count(*) from padronizacao where semimagem = 0").toInt(),
                  caso.Pedido ? 1 : 0);
    }
}

// Stores the variants in batches under four kinds of failure and expects the same rows each time
// as if every picture had been stored alone. Only the failing picture may be missing, except when
// its request fails, which ends the step.
TEST_F(DemoMidiasTest, PicturesStoredInBatchesEndAsStoredOneByOneWhateverFailsAmongThem) {
    // Batches of five, and the seventh picture fails: a batch is already stored by then.
    const int lote = LimitesServidor.LoteImagens;
    // With batches of five, the pictures at index 0 to 4 form the first batch and index 6 falls
    // into the second. The limit is shared by the process, so the old value is put back at the
    // end.
    LimitesServidor.LoteImagens = 5;
    const TJSONArray& padronizacoes = *Documento().getJSONArray("padronizacoes");
    // Holds just the variants that cause a request, by the rule of the previous test, so an index
    // in this list is also a position in the order of requests. The pointers lead into the static
    // document and stay valid.
    QList<const TJSONObject*> buscadas;
    for (int i = 0; i < padronizacoes.length(); ++i) {
        const TJSONObject& p = *padronizacoes.getJSONObject(i);
        const QString bloqueio = p.getString("BLOQUEIO_PA");
        if ((bloqueio == "N" || bloqueio == "E") && p.getString("APENAS_INFO") == "0")
            buscadas << &p;
    }
    // Nine pictures put at least two, at index 7 and 8, behind the failing one, to show that
    // storing goes on after it.
    ASSERT_GE(buscadas.size(), 9);
    constexpr int Falha = 6;
    // The triggers recognise the failing row by its codigo. It is joined into their text because
    // SQLite allows no bound parameters inside a trigger.
    const QString codigo =
        Banco()
            .ExecSQLScalar(
                "select codigo from padronizacao where produto = :p and padroniz = :c",
                {{"p", buscadas[Falha]->getString("PROD_PA")}, {"c", buscadas[Falha]->getString("COD_PA")}})
            .toString();
    ASSERT_FALSE(codigo.isEmpty());

    // Raise(abort) undoes one statement, while raise(rollback) ends the transaction and takes the
    // good pictures of the batch with it, so those must be stored again. In the third case the row
    // in filho points to a pai that does not exist; the deferred foreign key accepts it until the
    // commit.
    const struct {
        const char* Caso;
        QString Preparo; // run on the company database before the download
        bool Pedido;     // every try of the failing picture's request is dropped
    } casos[] = {
        // The importer fails on the picture, and the batch goes on.
        {"falha do registro",
         "create trigger falha before update of imagem on padronizacao when new.codigo = " + codigo +
             " begin select raise(abort, 'recusada'); end",
         false},
        // SQLite undoes the whole batch, as after a full disk.
        {"lote desfeito",
         "create trigger falha before update of imagem on padronizacao when new.codigo = " + codigo +
             " begin select raise(rollback, 'recusada'); end",
         false},
        // The picture breaks a rule checked only at the commit, which then fails.
        {"commit recusado",
         "create table pai (id integer primary key); "
         "create table filho (pai integer references pai(id) deferrable initially deferred); "
         "create trigger falha after update of imagem on padronizacao when new.codigo = " +
             codigo + " begin insert into filho values (1); end",
         false},
        {"imagem não obtida", {}, true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Caso);
        Banco().ExecSQL("update padronizacao set imagem = null, thumb = null, thumb_med = null");
        // Run as a script because one of the cases consists of several statements.
        if (!caso.Preparo.isEmpty())
            Banco().ExecScript(caso.Preparo);
        FServices.FImagensBaixadas = 0;
        FServices.FTotalImagens = padronizacoes.length();
        // The first six requests succeed and numbers 7 to 12 are dropped, which uses up all six
        // tries of the picture at index 6.
        if (caso.Pedido) {
            // The requests before the failing one are those of the pictures fetched before it.
            FGateway.DropRequests(Falha + 1, 6);
            EXPECT_FALSE(Baixar(&TdmServices::DownloadPadronizacoes, padronizacoes));
            EXPECT_EQ(
                FecharMensagens(),
                QStringList{"Falha na atualização das padronizações, verifique sua conexão com a internet."});
            FGateway.DropRequests(0);
        } else {
            EXPECT_TRUE(Baixar(&TdmServices::DownloadPadronizacoes, padronizacoes));
            EXPECT_EQ(FecharMensagens(), QStringList());
            EXPECT_EQ(FServices.FImagensBaixadas, padronizacoes.length());
        }
        for (int i = 0; i < buscadas.size(); ++i) {
            // A lost request ends the step, so only index 0 to 5 are stored. A failure to store
            // leaves out index 6 alone, and index 7 and later must be there.
            const bool guardada = caso.Pedido ? i < Falha : i != Falha;
            const QString crc =
                FGlobal->CRCPadronizacao(buscadas[i]->getString("PROD_PA"), buscadas[i]->getString("COD_PA"));
            // A variant without a picture gives the checksum of empty data, so one comparison
            // serves both the stored and the missing ones.
            EXPECT_EQ(crc.toStdString(),
                      (guardada ? buscadas[i]->getString("CRC_PA") : Checksum::CRC32Hex(QByteArray()))
                          .toStdString())
                << i;
        }
        // The flag must be the opposite of having a picture. The query counts rows where both are
        // 1 or both are 0, and there may be none.
        EXPECT_EQ(
            Banco()
                .ExecSQLScalar("select count(*) from padronizacao where semimagem = (imagem is not null)")
                .toInt(),
            0);
        // Filho goes before pai because it refers to it, and "if exists" lets the same cleanup
        // follow every case.
        Banco().ExecScript(
            "drop trigger if exists falha; drop table if exists filho; drop table if exists pai");
        Pedidos();
    }
    LimitesServidor.LoteImagens = lote;
}

TEST_F(DemoMidiasTest, APictureTheGatewayKeepsRefusingEndsItsStepWithItsMessageAfterItsTries) {
    // Each step stops at its first picture, so the number of requests equals the tries given to
    // one picture: six for marketing and variants, four for details and frames.
    const struct {
        TDownload Download;
        const TJSONArray* Dados;
        int Tentativas;
        const char* Mensagem;
    } casos[] = {
        {&TdmServices::DownloadMarketing, Documento().getJSONObject("marketing")->getJSONArray("imagens"), 6,
         "Falha na atualização do Marketing, verifique sua conexão com a internet."},
        {&TdmServices::DownloadPadronizacoes, Documento().getJSONArray("padronizacoes"), 6,
         "Falha na atualização das padronizações, verifique sua conexão com a internet."},
        {&TdmServices::DownloadDetalhes, Documento().getJSONArray("detalhes"), 4,
         "Falha na atualização dos detalhes, verifique sua conexão com a internet."},
        {&TdmServices::DownloadDetalhes360, Documento().getJSONArray("detalhes360"), 4,
         "Falha na atualização dos Detalhes 360, verifique sua conexão com a internet."},
    };
    // Only the media route answers 503. The session was obtained in SetUp, so the steps get as far
    // as asking for a picture.
    FGateway.Refuse("arquivos/download.php", 503);
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Mensagem);
        FServices.FImagensBaixadas = 0;
        EXPECT_FALSE(Baixar(caso.Download, *caso.Dados));
        EXPECT_EQ(Pedidos().size(), caso.Tentativas);
        EXPECT_EQ(FecharMensagens(), QStringList{QString::fromUtf8(caso.Mensagem)});
        // A picture that never arrived must not move the counter.
        EXPECT_EQ(FServices.FImagensBaixadas, 0);
    }
}

TEST_F(DemoMidiasTest, AFiveMegabyteVideoComesInThreeChecksummedChunksAndARerunAsksNothing) {
    int corrompidos = 0;
    // Spoils the chunk at 2048000 once. The counter is touched only when the start matches, and
    // its old value is compared, so the first request for that chunk fails and the repeated one is
    // answered properly.
    FDemo.FalharPedacos([&corrompidos](const QString&, const QString&, qint64 inicio) {
        return inicio == 2048000 && corrompidos++ == 0 ? TDemoServers::TFalhaPedaco::CRCErrado
                                                       : TDemoServers::TFalhaPedaco::Nenhuma;
    });
    const TJSONArray& marketing = *Documento().getJSONObject("marketing")->getJSONArray("videos");
    FServices.FTotalVideos = Videos().length() + marketing.length();
    FServices.FVideoPos = 0;
    // On a pool thread, as the catalogue task runs it, handing the progress over to this thread.
    auto tarefa = QtConcurrent::run([&] {
        // The marketing videos are fetched only if the detail videos succeeded, so the result is
        // true only when both steps are.
        return Baixar(&TdmServices::DownloadVideos, Videos()) &&
               Baixar(&TdmServices::DownloadMarketingVideos, marketing);
    });
    // Turning the event loop while waiting lets the progress updates queued to this thread run;
    // blocking on the result at once would hold them back.
    while (!tarefa.isFinished())
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    // The counters the task queued before it ended.
    QApplication::processEvents();
    ASSERT_TRUE(tarefa.result());

    QList<qint64> inicios;
    // Keeps the chunk requests of the detail video. The marketing video has another kind, and a
    // request for a size carries no start.
    for (const TReceivedRequest& pedido : Pedidos())
        if (pedido.QueryValue("arquivo") == "detalhe" && !pedido.QueryValue("start").isEmpty()) {
            inicios << pedido.QueryValue("start").toLongLong();
            EXPECT_EQ(pedido.QueryValue("range"), "2048000");
        }
    // Four requests for three chunks: the second start appears twice because its first answer
    // failed the checksum. The last request asks for the full range too, although only 904000
    // bytes remain.
    EXPECT_EQ(inicios, QList<qint64>({0, 2048000, 2048000, 4096000}));
    QFile video(ArquivoVideo());
    ASSERT_TRUE(video.open(QIODevice::ReadOnly));
    EXPECT_EQ(video.size(), TamanhoVideo);
    EXPECT_EQ(Checksum::CRC32Hex(video), Videos().getJSONObject(0)->getString("CRC_DT"));
    const QString marketingVideo = DataFolder::Videos() + Empresa().Chave + "/mark" +
                                   marketing.getJSONObject(0)->getString("ID") + ".mp4";
    EXPECT_TRUE(QFile::exists(marketingVideo));
    // One detail video and one marketing video share the same counter.
    EXPECT_EQ(Progresso().Progress, "2 de 2");

    // Both files match the gateway's checksums: not even their sizes are asked for.
    FServices.FVideoPos = 0;
    ASSERT_TRUE(Baixar(&TdmServices::DownloadVideos, Videos()));
    ASSERT_TRUE(Baixar(&TdmServices::DownloadMarketingVideos, marketing));
    EXPECT_TRUE(Pedidos().isEmpty());
    // Videos that are already up to date are counted as well, so the counter climbs from 0 to 2
    // without a request.
    EXPECT_EQ(FServices.FVideoPos, 2);
}

// Checks for a wrong checksum and for a chunk without data that giving up halfway neither replaces
// nor damages the video already on disk.
TEST_F(DemoMidiasTest, AChunkThatKeepsFailingEndsTheVideosWithAMessageAndLeavesTheOldFileAsItWas) {
    for (const auto falha : {TDemoServers::TFalhaPedaco::CRCErrado, TDemoServers::TFalhaPedaco::SemDados}) {
        SCOPED_TRACE(int(falha));
        QDir().mkpath(DataFolder::Videos() + Empresa().Chave);
        QFile antigo(ArquivoVideo());
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        // Known contents, so that any write to the old file shows up in the comparison at the end.
        antigo.write("um video antigo");
        antigo.close();
        // The first chunk arrives intact and the later ones fail every time, so the step gives up
        // after part of the new video has come in.
        FDemo.FalharPedacos([falha](const QString&, const QString&, qint64 inicio) {
            return inicio > 0 ? falha : TDemoServers::TFalhaPedaco::Nenhuma;
        });
        FServices.FVideoPos = 0;
        EXPECT_FALSE(Baixar(&TdmServices::DownloadVideos, Videos()));
        EXPECT_EQ(FecharMensagens(),
                  QStringList{"Falha na atualização dos vídeos, verifique sua conexão com a internet."});
        EXPECT_EQ(FServices.FVideoPos, 0);
        ASSERT_TRUE(antigo.open(QIODevice::ReadOnly));
        EXPECT_EQ(antigo.readAll(), "um video antigo");
        antigo.close();
        // The old video must be the only file in the folder, so nothing of the partial download
        // may stay behind.
        EXPECT_EQ(QDir(DataFolder::Videos() + Empresa().Chave).entryList(QDir::Files),
                  QStringList{"det" + VideoId() + ".mp4"});
    }
}

TEST_F(DemoMidiasTest, VideoNamesFromTheGatewayThatAreNotPlainAreSkippedAndAVideoOfSizeZeroIsLeftAlone) {
    const TJSONObject& modelo = *Videos().getJSONObject(0);
    // Each pair breaks the file name in its own way: a path inside the code, a path inside the
    // extension, an extension without its dot, or one that is too long.
    const struct {
        const char* Codigo;
        const char* Extensao;
    } casos[] = {{"../1", ".mp4"}, {"1/2", ".mp4"}, {"7", "/../../x"}, {"7", "mp4"}, {"7", ".verylongext"}};
    TJSONArray dados;
    for (const auto& caso : casos) {
        TJSONObject item(modelo.toString());
        item.put("COD_DT", caso.Codigo).put("EXTENSAO_DT", caso.Extensao);
        dados.put(std::make_unique<TJSONObject>(item.toString()));
    }
    // A detail the gateway has no video for: its size is 0.
    TJSONObject semVideo(modelo.toString());
    semVideo.put("COD_DT", "1").put("EXTENSAO_DT", "");
    dados.put(std::make_unique<TJSONObject>(semVideo.toString()));
    FServices.FVideoPos = 0;
    FServices.FTotalVideos = dados.length();
    ASSERT_TRUE(Baixar(&TdmServices::DownloadVideos, dados));
    const QList<TReceivedRequest> pedidos = Pedidos();
    // Of the six records only the last one, with a plain code and an empty extension, gets as far
    // as a request. It asks for the size, and an answer of 0 ends the matter.
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_EQ(pedidos.first().FormValue("id"), "1");
    // Skipped names and the empty video still count, so the progress can reach its end.
    EXPECT_EQ(FServices.FVideoPos, dados.length());
    EXPECT_TRUE(QDir(DataFolder::Videos() + Empresa().Chave).entryList(QDir::Files).isEmpty());
    // The parent folder is checked too: det7/../../x leads out of the company's folder into this
    // one.
    EXPECT_TRUE(QDir(DataFolder::Videos()).entryList(QDir::Files).isEmpty());
    FTarefa.Chave = "../fora";
    // A company key that is not a plain name stops the whole step with an exception, while a bad
    // video name costs only that video.
    EXPECT_THROW(FServices.DownloadVideos(FTarefa, dados), Exception);
}

TEST_F(DemoMidiasTest, AnEmptyArrayShowsTheCounterAndAsksNothing) {
    const TJSONArray vazio;
    FServices.FTotalImagens = 7;
    FServices.FImagensBaixadas = 3;
    // The counters start at 3 of 7, so the expected text shows that an empty step writes the
    // current numbers and adds nothing to them.
    for (TDownload download : {&TdmServices::DownloadMarketing, &TdmServices::DownloadPadronizacoes,
                               &TdmServices::DownloadDetalhes, &TdmServices::DownloadDetalhes360}) {
        EXPECT_TRUE(Baixar(download, vazio));
        EXPECT_EQ(Progresso().Progress, "3 de 7");
    }
    FServices.FTotalVideos = 2;
    FServices.FVideoPos = 0;
    for (TDownload download : {&TdmServices::DownloadVideos, &TdmServices::DownloadMarketingVideos}) {
        EXPECT_TRUE(Baixar(download, vazio));
        EXPECT_EQ(Progresso().Progress, "0 de 2");
    }
    EXPECT_TRUE(Pedidos().isEmpty());
}
