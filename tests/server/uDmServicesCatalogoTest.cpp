/*
 * Tests the replacement of a company's empty database by the complete one of the gateway,
 * downloaded in parts to a file beside it. FServidor holds the bytes the gateway serves, and the
 * files on disk are compared with them or with the old database. Control runs from the creation
 * request through the parts and the checksum of the whole file to the swap and the videos. Tests
 * that put the old file back close the connection first, and FLogouts counts the log-outs a
 * failure causes.
 */
#include "platform/db/Connection.h"
#include "platform/sys/Checksum.h"
#include "tests/server/CatalogoTest.h"

#include <QFile>
#include <random>

namespace {

class DmServicesCatalogoTest : public CatalogoTest {
protected:
    void SetUp() override {
        CatalogoTest::SetUp();
        // Without the gateway's time the videos date is not written, so the database stays the served bytes.
        FGateway.Refuse("services/datasincronia");
        FServices->LogoutPrincipal = [this] { ++FLogouts; };
        Selecionar(Empresa(0));
        FServidor = BancoDoServidor(Empresa(0));
        ASSERT_FALSE(FServidor.isEmpty());
        FGateway.ClearRequests();
    }

    // Cuts ".db" off the path and adds the suffix, so x.db is downloaded as x-temp.db beside it.
    QString Download() const { return CaminhoBanco().chopped(3) + "-temp.db"; }

    void Gravar(const QString& caminho, const QByteArray& bytes) {
        QFile arquivo(caminho);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(bytes);
    }

    // The starts of the parts that fetch the served database from `inicio` on.
    QList<qint64> Partes(qint64 inicio) const {
        // Of 5000000 bytes, starting at 0 gives 0, 2048000 and 4096000, and resuming at 2500000
        // gives 2500000 and 4548000. The steps count from inicio, not from multiples of the range.
        QList<qint64> partes;
        for (qint64 parte = inicio; parte < FServidor.size(); parte += 2048000)
            partes << parte;
        return partes;
    }

    QList<qint64> Inicios() {
        QList<qint64> inicios;
        for (const TReceivedRequest& r : FGateway.Requests("arquivos/download_database.php"))
            inicios << r.QueryValue("start").toLongLong();
        return inicios;
    }

    // The gateway serves `bytes` as the database it built, with checksums and size that agree with them.
    void Servir(const QByteArray& bytes) {
        FGateway.Handle("arquivos/verificar.php", [bytes](const TReceivedRequest& r) {
            return TRouteAnswer{200, r.QueryValue("filesize") == "true" ? QByteArray::number(bytes.size()) : "-1"};
        });
        FGateway.Handle("arquivos/download_database.php", [bytes](const TReceivedRequest& r) {
            const QByteArray parte = bytes.mid(r.QueryValue("start").toLongLong(), r.QueryValue("range").toLongLong());
            return TRouteAnswer{200, parte + Checksum::CRC32Hex(parte).toLatin1()};
        });
        FGateway.Handle("arquivos/crc.php", [bytes](const TReceivedRequest& r) {
            // A size above zero asks for the checksum of that many leading bytes, which is what a
            // resumed download needs confirmed; zero or no size means the whole file.
            const qint64 tamanho = r.QueryValue("size").toLongLong();
            return TRouteAnswer{200, Checksum::CRC32Hex(tamanho > 0 ? bytes.left(tamanho) : bytes).toLatin1()};
        });
    }

    // Whether anything of the video step reached the gateway.
    bool PassoDosVideos() const {
        return !FGateway.Requests("services/datasincronia").isEmpty() ||
               !FGateway.Requests("arquivos/download.php").isEmpty();
    }

    QByteArray FServidor;
    int FLogouts = 0;
};

} // namespace

TEST_F(DmServicesCatalogoTest, AnEmptyCompanyDatabaseIsReplacedByTheWholeDatabaseOfTheGateway) {
    ASSERT_TRUE(Importar());
    EXPECT_EQ(FecharMensagens(), QStringList());
    EXPECT_TRUE(FSucesso);
    EXPECT_EQ(Checksum::CRC32Hex(LerArquivo(CaminhoBanco())), Checksum::CRC32Hex(FServidor));
    EXPECT_FALSE(QFile::exists(Download()));
    EXPECT_GT(Banco().ExecSQLScalar("select count(*) from referencia").toInt(), 0);
    EXPECT_EQ(Inicios(), Partes(0));
    EXPECT_EQ(FGateway.Requests("arquivos/criarcatalogo.php").first().FormValue("arquivo"), "catalogo");
    EXPECT_EQ(FLogouts, 0);
    // After the last part: the check of the whole file, which carries no form fields, then the videos.
    QStringList depois;
    bool ultima = false;
    // Once the part with the last start has gone by, each later request is noted as its last two
    // path sections, a mark for form fields and its size. The request for the date has no size,
    // hence the space at the end of its expected text.
    for (const TReceivedRequest& r : FGateway.Requests()) {
        if (r.Path.endsWith("download_database.php"))
            ultima = r.QueryValue("start").toLongLong() == Partes(0).last();
        else if (ultima)
            depois << r.Path.section('/', -2) + (r.Form.isEmpty() ? "" : " com campos") + " " + r.QueryValue("size");
    }
    EXPECT_EQ(depois, (QStringList{"arquivos/crc.php 0", "services/datasincronia "}));
}

TEST_F(DmServicesCatalogoTest, ADownloadLeftBehindResumesOnlyWhenTheGatewayConfirmsIt) {
    const qint64 metade = FServidor.size() / 2;
    // Changing byte 10 makes a leftover of the right length but the wrong content. Its checksum
    // differs from that of the same stretch of the served file, so the download begins again at 0,
    // while the true half goes on from metade.
    QByteArray estranho = FServidor.left(metade);
    estranho[10] = char(estranho[10] ^ 0x55);
    for (const auto& [bytes, inicio] :
         {std::pair{FServidor.left(metade), metade}, std::pair{estranho, qint64(0)}}) {
        SCOPED_TRACE(inicio);
        Selecionar(Empresa(0));
        const QByteArray antigo = LerArquivo(CaminhoBanco());
        Gravar(Download(), bytes);
        FGateway.ClearRequests();
        ASSERT_TRUE(Importar());
        EXPECT_TRUE(FSucesso);
        EXPECT_EQ(Inicios(), Partes(inicio));
        EXPECT_EQ(Checksum::CRC32Hex(LerArquivo(CaminhoBanco())), Checksum::CRC32Hex(FServidor));
        // Back to the empty database for the next case.
        FGlobal->sqlConn().Close();
        Gravar(CaminhoBanco(), antigo);
    }
}

TEST_F(DmServicesCatalogoTest, AWholeFileTheGatewayDoesNotConfirmLeavesTheDatabaseAndKeepsTheDownload) {
    FGlobal->sqlConn().Close();
    const QByteArray antigo = LerArquivo(CaminhoBanco());
    // The parts still carry their own valid checksums, so they arrive, and the check of the whole
    // file is the one that fails.
    FGateway.Handle("arquivos/crc.php", [](const TReceivedRequest&) {
        return TRouteAnswer{200, "00000000"};
    });
    ASSERT_TRUE(Importar());
    EXPECT_EQ(FecharMensagens(), QStringList{"O catálogo baixado não confere com o do servidor. Tente novamente."});
    EXPECT_FALSE(FSucesso);
    EXPECT_EQ(FLogouts, 1);
    EXPECT_FALSE(PassoDosVideos());
    // The download stays complete on disk here, whereas a file that is no database is removed, as
    // the next test shows.
    EXPECT_EQ(LerArquivo(Download()), FServidor);
    FGlobal->sqlConn().Close();
    EXPECT_EQ(LerArquivo(CaminhoBanco()), antigo);
    FGlobal->sqlConn().Open();
    EXPECT_EQ(Banco().ExecSQLScalar("select count(*) from referencia").toInt(), 0);
}

TEST_F(DmServicesCatalogoTest, BytesThatAreNoWholeDatabaseNeverTakeTheDatabasesPlace) {
    FGlobal->sqlConn().Close();
    const QByteArray antigo = LerArquivo(CaminhoBanco());
    QByteArray ruido(50000, '\0');
    std::mt19937 aleatorio(41);
    // The distribution runs over int because char is not among the types the standard allows for
    // it.
    for (char& byte : ruido)
        byte = char(std::uniform_int_distribution<int>(0, 255)(aleatorio));
    const struct {
        const char* Caso;
        QByteArray Bytes;
    } casos[] = {
        {"bytes ao acaso", ruido},
        {"página HTML", "<html><body>Erro interno ao gerar o catálogo</body></html>"},
        {"os primeiros 4 KB", FServidor.left(4096)},
        {"sem a última parte", FServidor.left(FServidor.size() - 8192)},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Caso);
        // Size, part checksums and whole checksum agree with the wrong bytes, so the check of the
        // file as a database is what must stop them.
        Servir(caso.Bytes);
        FGateway.ClearRequests();
        const int logouts = FLogouts;
        ASSERT_TRUE(Importar());
        EXPECT_EQ(FecharMensagens(), QStringList{"O catálogo baixado não é um banco de dados válido. Tente novamente."});
        EXPECT_FALSE(FSucesso);
        EXPECT_EQ(FLogouts, logouts + 1);
        EXPECT_FALSE(PassoDosVideos());
        EXPECT_FALSE(QFile::exists(Download()));
        FGlobal->sqlConn().Close();
        EXPECT_EQ(LerArquivo(CaminhoBanco()), antigo);
    }
    // A whole database served the same way still takes the old one's place.
    Servir(FServidor);
    ASSERT_TRUE(Importar());
    EXPECT_EQ(FecharMensagens(), QStringList());
    EXPECT_TRUE(FSucesso);
    EXPECT_GT(Banco().ExecSQLScalar("select count(*) from referencia").toInt(), 0);
}

// The gateway drops connections at random points of the download; every run either puts the gateway's
// database in place whole or leaves the old one exactly as it was.
TEST_F(DmServicesCatalogoTest, ConnectionsDroppedAtRandomNeverLeaveAHalfDatabase) {
    FGlobal->sqlConn().Close();
    const QByteArray antigo = LerArquivo(CaminhoBanco());
    std::mt19937 aleatorio(29);
    int completas = 0;
    int falhas = 0;
    // Nothing in this loop deletes Download(), so a run may start from what a failed one left
    // behind.
    for (int execucao = 0; execucao < 20; ++execucao) {
        SCOPED_TRACE(execucao);
        FGateway.DropRequests(std::uniform_int_distribution<int>(1, 10)(aleatorio),
                              std::uniform_int_distribution<int>(1, 6)(aleatorio));
        ASSERT_TRUE(Importar());
        FGateway.DropRequests(0);
        FecharMensagens();
        FGlobal->sqlConn().Close();
        const QByteArray banco = LerArquivo(CaminhoBanco());
        if (FSucesso) {
            ++completas;
            EXPECT_EQ(Checksum::CRC32Hex(banco), Checksum::CRC32Hex(FServidor));
            // A success has replaced the file, so the empty database goes back for the next run. A
            // failure needs no such step, as the file was just compared with the old one.
            Gravar(CaminhoBanco(), antigo);
        } else {
            ++falhas;
            EXPECT_EQ(banco, antigo);
        }
        EXPECT_EQ(Gerenciador().ExecSQLScalar("select atualizando from fabrica").toInt(), 0);
    }
    // Both outcomes must occur, or one of the branches above would have gone untested.
    EXPECT_GT(completas, 0);
    EXPECT_GT(falhas, 0);
}
