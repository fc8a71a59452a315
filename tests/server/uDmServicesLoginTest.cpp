/*
 * Tests logging in to the central service, fetching offered databases, refreshing the user and the
 * companies, and describing the device. CheckLogin waits and returns one text, in which short
 * negative numbers stand for refusals and errors. An offer of databases is followed by
 * OKPesquisarBancoClick, which downloads the chosen files and reports failure by an exception.
 * UpdateLogin is waited for with EsperarAte instead: it asks for the user, then for the companies,
 * and passes both to the functions in Importadores.
 */
#include "library/fmx/JSON.h"
#include "library/uProxyConfig.h"
#include "platform/sys/DataFolder.h"
#include "platform/sys/Exception.h"
#include "server/DeviceInfo.h"
#include "tests/server/ServerTest.h"
#include "tests/support/BancoTeste.h"
#include "tools/simulated_servers/SimulatedProxy.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

namespace {

class DmServicesLoginTest : public ServerTest {
protected:
    void TearDown() override {
        // The proxy settings are global; without this reset a test that changed them would affect
        // the tests after it.
        ProxyConfig = TProxyConfig();
        ServerTest::TearDown();
    }

    // A file that cannot be opened gives empty bytes, so a missing file and an empty one look the
    // same to the caller.
    static QByteArray Ler(const QString& caminho) {
        QFile file(caminho);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void Gravar(const QString& caminho, const QByteArray& bytes) {
        QFile file(caminho);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

// An offer has an empty TOKEN like a refusal; the code -111 and the list of databases set it
// apart, and CheckLogin answers -4 instead of -1.
const QByteArray DoisBancos = "{\"COD_RE\":\"-111\",\"TOKEN\":\"\",\"DATABASE\":["
                              "{\"codigo\":1,\"nome\":\"kq11222333000181f1.db\"},"
                              "{\"codigo\":2,\"nome\":\"gerenciador.db\"}]}";

} // namespace

TEST_F(DmServicesLoginTest, TheAnswerOfTheCentralServiceBecomesOneText) {
    // A filled TOKEN gives UPDATE_RE unchanged, even when that is empty. An empty or absent TOKEN
    // gives -1, except when databases are offered. A body that is not JSON, or a TOKEN without
    // UPDATE_RE, gives -3. An empty result thus has two sources here: an empty UPDATE_RE and a
    // service that answers with a 5xx status.
    const struct {
        int Status;
        QByteArray Resposta;
        QString Texto;
    } casos[] = {
        {200, "{\"TOKEN\":\"t1\",\"UPDATE_RE\":\"20240115093000\"}", "20240115093000"},
        {200, "{\"TOKEN\":\"t1\",\"UPDATE_RE\":\"\"}", ""},
        {200, "{\"TOKEN\":\"t1\",\"COD_RE\":\"15\",\"UPDATE_RE\":\"v2\"}", "v2"},
        {200, "{\"TOKEN\":\"\",\"UPDATE_RE\":\"v2\"}", "-1"},
        {200, "{\"COD_RE\":\"-5\"}", "-1"},
        {200, "<html>manutenção</html>", "-3"},
        {200, "{\"TOKEN\":\"t1\"}", "-3"},
        // A failing service refuses nobody: the stored password decides.
        {500, "{\"erro\":\"falha\"}", ""},
        {503, "", ""},
        {200, DoisBancos, "-4"},
    };
    for (const auto& caso : casos) {
        FCentral.Answer("login/validateuser", caso.Resposta, caso.Status);
        EXPECT_EQ(FServices->CheckLogin("11222333000181", "segredo"), caso.Texto)
            << caso.Resposta.toStdString();
    }
    // The log-in is a POST, whereas the refresh further down asks the same address with GET. Both
    // send the password as 32 hexadecimal digits.
    const TReceivedRequest pedido = FCentral.Requests("login/validateuser").last();
    EXPECT_EQ(pedido.Method, "POST");
    EXPECT_EQ(pedido.Path, "/index.php/login/validateuser");
    EXPECT_EQ(pedido.FormValue("cnpj"), "11222333000181");
    EXPECT_EQ(pedido.FormValue("senha"), "40847951488f9395f242f30ed27cdc47");
}

TEST_F(DmServicesLoginTest, AServiceThatCannotBeReachedGivesAnEmptyText) {
    Config().FZundorGateway = QString("http://127.0.0.1:%1/").arg(PortaFechada());
    EXPECT_EQ(FServices->CheckLogin("11222333000181", "segredo"), "");
}

TEST_F(DmServicesLoginTest, AServiceThatDribblesItsAnswerIsGivenUpWithinTheAnswerTime) {
    // One byte a second never leaves the line silent long enough for a silence limit to end it.
    FCentral.Dribble("login/validateuser", 1000);
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_EQ(FServices->CheckLogin("11222333000181", "segredo"), "");
    EXPECT_LT(relogio.elapsed(), 8000);
    // A single recorded request shows that giving up on a slow answer is not followed by another
    // try, which would double the wait.
    EXPECT_EQ(FCentral.Requests("login/validateuser").size(), 1);
}

TEST_F(DmServicesLoginTest, OfferedDatabasesAreListedAndTheChosenOnesWritten) {
    FCentral.Answer("login/validateuser", DoisBancos);
    // CheckLogin has to run first, as its answer supplies the list that BancosOferecidos returns.
    ASSERT_EQ(FServices->CheckLogin("11222333000181", "segredo"), "-4");
    ASSERT_EQ(FServices->BancosOferecidos().size(), 2);
    EXPECT_EQ(FServices->BancosOferecidos()[0], TBancoOferecido("1", "kq11222333000181f1.db"));

    const QByteArray empresa = BytesDeBanco("empresa");
    const QByteArray gerenciador = BytesDeBanco("gerenciador");
    FCentral.Handle("download.php", [&](const TReceivedRequest& request) {
        return TRouteAnswer{200, request.QueryValue("filename") == "gerenciador.db" ? gerenciador : empresa,
                            "application/octet-stream"};
    });
    FServices->OKPesquisarBancoClick({"kq11222333000181f1.db", "gerenciador.db"}, nullptr);

    EXPECT_EQ(Ler(DataFolder::Banco() + "kq11222333000181f1.db"), empresa);
    EXPECT_EQ(Ler(DataFolder::Banco() + "gerenciador.db"), gerenciador);
    const QList<TReceivedRequest> pedidos = FCentral.Requests("download.php");
    ASSERT_EQ(pedidos.size(), 2);
    // The file service sits beside the central service's "index.php/".
    EXPECT_EQ(pedidos[0].Path, "/download.php");
    EXPECT_EQ(FServices->Progress(), nullptr);
}

TEST_F(DmServicesLoginTest, ADatabaseDownloadCutShortLeavesTheOldFileAsItWas) {
    const QString caminho = DataFolder::Banco() + "kq1f2.db";
    QFile antigo(caminho);
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("banco antigo");
    antigo.close();
    FCentral.Drop("download.php", "metade do ban");

    // The connection breaks after the first bytes of the body, so the old content can only survive
    // if the new bytes are not written straight over it.
    EXPECT_THROW(FServices->OKPesquisarBancoClick({"kq1f2.db"}, nullptr), Exception);
    EXPECT_EQ(Ler(caminho), "banco antigo");
    EXPECT_EQ(FServices->Progress(), nullptr);
}

TEST_F(DmServicesLoginTest, OnlyAWholeDatabaseReplacesTheOldFile) {
    const QString caminho = DataFolder::Banco() + "kq1f2.db";
    const QByteArray antigo = BytesDeBanco("antigo");
    const QByteArray novo = BytesDeBanco("novo");
    // More than three pages of 4096 bytes keep the two cut cases apart: the first page alone, and
    // everything but the last page, both with an intact beginning.
    ASSERT_GT(novo.size(), 3 * 4096);
    QByteArray ruido(6000, '\0');
    // A formula gives the same noise on each run: 13 at index 0, and 7932 % 251 = 151 at index 1.
    for (qsizetype i = 0; i < ruido.size(); ++i)
        ruido[i] = char((i * 7919 + 13) % 251);
    const struct {
        const char* Caso;
        QByteArray Corpo;
    } casos[] = {
        {"página HTML", "<html><body>Manutenção programada</body></html>"},
        {"corpo vazio", {}},
        {"os primeiros 4 KB", novo.left(4096)},
        {"sem a última página", novo.chopped(4096)},
        {"bytes ao acaso", ruido},
    };
    for (const auto& caso : casos) {
        Gravar(caminho, antigo);
        FCentral.Answer("download.php", caso.Corpo);
        try {
            FServices->OKPesquisarBancoClick({"kq1f2.db"}, nullptr);
            // Reached when no exception came, which is itself the failure. A try block is used
            // because the text of the message is compared too, which EXPECT_THROW does not do.
            ADD_FAILURE() << caso.Caso;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "Não foi possível restaurar o banco de dados kq1f2.db: o arquivo recebido não "
                                   "é um banco de dados válido.")
                << caso.Caso;
        }
        EXPECT_EQ(Ler(caminho), antigo) << caso.Caso;
        EXPECT_EQ(QDir(DataFolder::Banco()).entryList({"kq1f2*"}, QDir::Files), QStringList{"kq1f2.db"})
            << caso.Caso;
        EXPECT_EQ(FServices->Progress(), nullptr);
    }
    FCentral.Answer("download.php", novo);
    FServices->OKPesquisarBancoClick({"kq1f2.db"}, nullptr);
    EXPECT_EQ(Ler(caminho), novo);
    EXPECT_EQ(QDir(DataFolder::Banco()).entryList({"kq1f2*"}, QDir::Files), QStringList{"kq1f2.db"});
}

TEST_F(DmServicesLoginTest, OnlyTheSystemsDatabaseNamesMayBeRestored) {
    // Names accepted in the other tests are gerenciador.db and the form kq, digits, f, digits,
    // .db. These four depart from that by a path, a second extension, another name and a letter
    // where the digits after kq belong, and they are refused before a request goes out.
    for (const QString nome : {"../gerenciador.db", "kq1f2.db.exe", "outro.db", "kqaf1.db"}) {
        EXPECT_THROW(FServices->OKPesquisarBancoClick({nome}, nullptr), Exception) << nome.toStdString();
    }
    EXPECT_TRUE(FCentral.Requests("download.php").isEmpty());
}

TEST_F(DmServicesLoginTest, TheRefreshStoresTheUserThenTheCompanies) {
    FCentral.Answer(
        "login/validateuser",
        "{\"TOKEN\":\"tk\",\"UPDATE_RE\":\"v1\",\"CNPJ_RE\":\"11222333000181\",\"COD_RE\":\"15\"}");
    FCentral.Answer("fabricas/listar_mobile", "{\"fabricas\":[{\"codigo\":1},{\"codigo\":2}]}");
    QString senhaGuardada;
    // Starting at -1 tells an importer that was not called from one that got an empty list.
    int fabricas = -1;
    FServices->Importadores.ImportarRepresentanteGerencia = [&](const TJSONObject&, const QString& senha) {
        senhaGuardada = senha;
    };
    FServices->Importadores.ImportarFabricas = [&](const TJSONArray& lista) { fabricas = lista.length(); };
    int fim = 0;
    FServices->AfterUpdateLogin = [&](TdmServices*) { ++fim; };

    FServices->UpdateLogin("11222333000181", "segredo");
    ASSERT_TRUE(EsperarAte([&] { return fim == 1; }));
    EXPECT_TRUE(FServices->CompletedUpdateLogin());
    EXPECT_EQ(senhaGuardada, "40847951488f9395f242f30ed27cdc47");
    EXPECT_EQ(fabricas, 2);

    const TReceivedRequest login = FCentral.Requests("login/validateuser").first();
    EXPECT_EQ(login.Method, "GET");
    EXPECT_EQ(login.QueryValue("senha"), "40847951488f9395f242f30ed27cdc47");
    const TReceivedRequest lista = FCentral.Requests("fabricas/listar_mobile").first();
    // The TOKEN of the first answer is the pid of this second request, so the companies cannot be
    // asked for until the log-in has been answered.
    EXPECT_EQ(lista.QueryValue("pid"), "tk");
    EXPECT_EQ(lista.QueryValue("sarvelinko"), "2");
    const TJSONObject device(lista.QueryValue("deviceinfo"));
    EXPECT_EQ(device.getString("cnpj"), "11222333000181");
    EXPECT_EQ(device.getString("uid"), "{{SIMULADOR}}");
}

TEST_F(DmServicesLoginTest, ARefusedRefreshStoresNothingAndEnds) {
    // An empty TOKEN refuses the refresh even though UPDATE_RE is filled. The refusal still calls
    // AfterUpdateLogin, so whoever waits for it can go on, and CompletedUpdateLogin tells the two
    // endings apart.
    FCentral.Answer("login/validateuser", "{\"TOKEN\":\"\",\"UPDATE_RE\":\"v1\"}");
    bool guardou = false;
    FServices->Importadores.ImportarRepresentanteGerencia = [&](const TJSONObject&, const QString&) {
        guardou = true;
    };
    int fim = 0;
    FServices->AfterUpdateLogin = [&](TdmServices*) { ++fim; };

    FServices->UpdateLogin("11222333000181", "errada");
    ASSERT_TRUE(EsperarAte([&] { return fim == 1; }));
    EXPECT_FALSE(FServices->CompletedUpdateLogin());
    EXPECT_FALSE(guardou);
    EXPECT_TRUE(FCentral.Requests("fabricas/listar_mobile").isEmpty());
}

TEST_F(DmServicesLoginTest, ARefreshWithoutCompaniesSaysSo) {
    FCentral.Answer("fabricas/listar_mobile", "{\"erro\":1}");
    int fim = 0;
    FServices->AfterUpdateLogin = [&](TdmServices*) { ++fim; };
    FServices->UpdateLogin("11222333000181", "segredo");

    ASSERT_TRUE(EsperarAte([&] { return !FCentral.Requests("fabricas/listar_mobile").isEmpty(); }));
    QStringList mensagens;
    ASSERT_TRUE(EsperarAte([&] { return !(mensagens = FecharMensagens()).isEmpty(); }));
    EXPECT_EQ(mensagens, QStringList{"Falha ao efetuar o login."});
    // Unlike a refusal, this ending shows a message and leaves AfterUpdateLogin uncalled.
    EXPECT_EQ(fim, 0);
}

TEST_F(DmServicesLoginTest, ALogInThroughAProxyWithBasicCredentials) {
    TSimulatedProxy proxy("agencia", "proxy-segredo");
    LigarProxy(proxy.Port(), "agencia", "proxy-segredo", true);
    EXPECT_EQ(FServices->CheckLogin("11222333000181", "segredo"), "20240115093000");
    // The result alone does not prove the route, since a direct connection could give the same
    // text; the proxy's own record does.
    ASSERT_FALSE(proxy.Forwarded().isEmpty());

    // A wrong proxy password is the proxy's refusal, told apart from a missing one.
    QStringList registro;
    static QStringList* destino;
    // A Qt message handler is a plain function pointer, so the lambda cannot capture registro and
    // reaches it through a static pointer.
    destino = &registro;
    const QtMessageHandler anterior = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& texto) { destino->append(texto); });
    ProxyConfig.ProxyPassword = "senha-errada-do-proxy";
    const QString comSenhaErrada = FServices->CheckLogin("11222333000181", "segredo");
    ProxyConfig.ProxyUsername.clear();
    ProxyConfig.ProxyPassword.clear();
    const QString semUsuario = FServices->CheckLogin("11222333000181", "segredo");
    // The former handler goes back before the test returns; otherwise later messages would be
    // appended to a list that no longer exists.
    qInstallMessageHandler(anterior);

    EXPECT_EQ(comSenhaErrada, "-3");
    EXPECT_EQ(semUsuario, "-2");
    EXPECT_FALSE(registro.join('\n').contains("senha-errada-do-proxy"));
    EXPECT_TRUE(FecharMensagens().isEmpty());
}

TEST_F(DmServicesLoginTest, DeviceInformationIsWrittenInTheCentralServicesForm) {
    const TJSONObject json(FServices->DevInfo("11222333000181"));
    EXPECT_EQ(json.keys(),
              (QStringList{"cnpj", "data", "dispositivo", "plataforma", "arquitetura", "linguagem",
                           "orientacao", "tablet", "phablet", "tela_fisica", "tela_logica", "tela_escala",
                           "rede_operadora", "internet_tipo", "rede_tipo", "mac_address", "uid"}));
    EXPECT_EQ(json.getString("data"), QDate::currentDate().toString("dd/MM/yyyy"));
    EXPECT_EQ(json.getString("rede_operadora"), "Not support");
    EXPECT_EQ(json.getString("rede_tipo"), "None");
    // A 1 says that the device is not a phablet, because these flags are written inverted.
    EXPECT_EQ(json.getInt("phablet"), 1);
}

TEST(DeviceInf, TabletAndPhabletAreWrittenZeroForTrue) {
    TDeviceInf info;
    info.tablet = true;
    info.phablet = false;
    info.tela_escala = 1.5;
    // The flags come out reversed: tablet, set to true, is written as 0, and phablet, set to
    // false, as 1. Code that reads this JSON must not take 1 for yes.
    const TJSONObject json(info.toJson());
    EXPECT_EQ(json.getInt("tablet"), 0);
    EXPECT_EQ(json.getInt("phablet"), 1);
    EXPECT_DOUBLE_EQ(json.getDouble("tela_escala"), 1.5);
}
