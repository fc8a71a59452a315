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

    QString Download() const { return CaminhoBanco().chopped(3) + "-temp.db"; }

    void Gravar(const QString& caminho, const QByteArray& bytes) {
        QFile arquivo(caminho);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(bytes);
    }

    // The starts of the parts that fetch the served database from `inicio` on.
    QList<qint64> Partes(qint64 inicio) const {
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
}

TEST_F(DmServicesCatalogoTest, ADownloadLeftBehindResumesOnlyWhenTheGatewayConfirmsIt) {
    const qint64 metade = FServidor.size() / 2;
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
    FGateway.Handle("arquivos/crc.php", [](const TReceivedRequest&) {
        return TRouteAnswer{200, "00000000"};
    });
    ASSERT_TRUE(Importar());
    EXPECT_EQ(FecharMensagens(),
              QStringList{"Falha no download do catálogo, verifique sua conexão com a internet."});
    EXPECT_FALSE(FSucesso);
    EXPECT_EQ(FLogouts, 1);
    EXPECT_EQ(LerArquivo(Download()), FServidor);
    FGlobal->sqlConn().Close();
    EXPECT_EQ(LerArquivo(CaminhoBanco()), antigo);
    FGlobal->sqlConn().Open();
    EXPECT_EQ(Banco().ExecSQLScalar("select count(*) from referencia").toInt(), 0);
}

// The gateway drops connections at random points of the download; every run either puts the gateway's
// database in place whole or leaves the old one exactly as it was.
TEST_F(DmServicesCatalogoTest, ConnectionsDroppedAtRandomNeverLeaveAHalfDatabase) {
    FGlobal->sqlConn().Close();
    const QByteArray antigo = LerArquivo(CaminhoBanco());
    std::mt19937 aleatorio(29);
    int completas = 0;
    int falhas = 0;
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
            Gravar(CaminhoBanco(), antigo);
        } else {
            ++falhas;
            EXPECT_EQ(banco, antigo);
        }
        EXPECT_EQ(Gerenciador().ExecSQLScalar("select atualizando from fabrica").toInt(), 0);
    }
    EXPECT_GT(completas, 0);
    EXPECT_GT(falhas, 0);
}
