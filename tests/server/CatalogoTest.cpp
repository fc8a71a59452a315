/*
 * Builds the demo world on top of the simulated servers, registers one of its companies as the
 * selected one and drives catalogue imports to their end. A test first calls Selecionar, which
 * fills the manager database, the open company database and the gateway settings that the import
 * then works with. Importar starts the services and waits on FFim, which the end callback set in
 * SetUp raises, while FSucesso keeps the outcome of the last import. BancoDoServidor bypasses the
 * services and fetches the gateway's database with plain HTTP requests, so that a test has
 * independent bytes to compare with.
 */
#include "tests/server/CatalogoTest.h"

#include "library/fmx/JSON.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "platform/net/NetHTTPClient.h"
#include "server/uDownloadEmPartes.h"
#include "server/uTempos.h"
#include "tests/support/ModuloGlobal.h"

#include <QFile>
#include <QThread>

namespace {

THTTPResponse Pedir(TNetHTTPClient& cliente, const QByteArray& metodo, const QString& url,
                    const UrlEncoding::TFields& query) {
    THTTPRequest request;
    request.Method = metodo;
    request.URL = url;
    request.Query = query;
    return cliente.Execute(request);
}

} // namespace

void CatalogoTest::SetUp() {
    ServerTest::SetUp();
    TemposServidor.EsperaConstrucao = 5;
    TemposServidor.EsperaParte = 1;
    TemposServidor.EsperaArquivo = 5;
    TemposServidor.EsperaImagem = 1;
    TemposServidor.Catalogo = 5000;
    TemposServidor.CatalogoDownload = 5000;
    FDemo = std::make_unique<TDemoServers>(Mundo(), FCentral, FGateway);
    // Needs FSincronia, which ServerTest::SetUp has just created. The user is the first account of
    // the world, the same one Selecionar takes its file name and codes from.
    FGlobal = ModuloGlobal(*FSincronia);
    FGlobal->setUsuario(Mundo().Contas().first().CNPJ);
    FServices->AoTerminarCatalogo = [this](bool sucesso) {
        ++FFim;
        FSucesso = sucesso;
    };
}

void CatalogoTest::TearDown() {
    // The services go before the modules and servers they were set up with, and their end callback
    // captures this fixture. ServerTest::TearDown resets FServices again, which does nothing on an
    // empty pointer.
    FServices.reset();
    FGlobal.reset();
    FDemo.reset();
    // TemposServidor outlives the fixture, so the shortened waits are replaced here. These are
    // fixed numbers, not values saved in SetUp.
    TemposServidor.EsperaConstrucao = 2000;
    TemposServidor.EsperaParte = 1000;
    TemposServidor.EsperaArquivo = 100;
    TemposServidor.EsperaImagem = 1500;
    TemposServidor.Catalogo = 10000;
    TemposServidor.CatalogoDownload = 120000;
    ServerTest::TearDown();
}

const TDemoWorld& CatalogoTest::Mundo() {
    // Built on the first call and kept until the process ends, so tests share one constant world
    // and the references returned by Empresa stay valid.
    static const TDemoWorld mundo(SmallDemoOptions());
    return mundo;
}

const TDemoCompany& CatalogoTest::Empresa(int download) {
    for (const TDemoCompany& empresa : Mundo().Empresas())
        if (empresa.Download == download)
            return empresa;
    throw std::logic_error("demo world without a company of that download mode");
}

void CatalogoTest::Selecionar(const TDemoCompany& empresa) {
    const TDemoAccount& conta = Mundo().Contas().first();
    // CNPJ 11222333000181 and company 1 give kq11222333000181f1.db. The same name goes into the
    // manager's row and into setBanco, and the two must agree.
    const QString banco = QString("kq%1f%2.db").arg(conta.CNPJ).arg(empresa.Codigo);
    Gerenciador().ExecSQL(
        "insert or replace into fabrica (codigo, fabrica, codrepresfabrica, siglarepresfabrica, webservice, "
        "tipo, caminhobanco, inativo, sarvelinko, download, atualizando) values (:codigo, :nome, :repres, "
        "'REP', :webservice, 'R', :banco, 0, 2, :download, 0)",
        {{"codigo", empresa.Codigo},
         {"nome", empresa.Nome},
         {"repres", conta.CodigoFabrica.toInt()},
         {"webservice", FDemo->GatewayURL(empresa)},
         {"banco", banco},
         {"download", empresa.Download}});
    FGlobal->setSelectedDB(QString::number(empresa.Codigo));
    FGlobal->setBanco(banco);
    FGlobal->setDownloadMode(empresa.Download == 1 ? TDownloadMode::dmJSON : TDownloadMode::dmDB);
    // Reopened only after the selection and the file name have changed, otherwise the connection
    // would still be on the previous company's database.
    FGlobal->sqlConn().Close();
    FGlobal->sqlConn().Open();
    FGlobal->setConfiguracao("SARVELINKO", "SEGUNDOS_ATUALIZACAO", "10");
    Config().FFabricaGateway = FDemo->GatewayURL(empresa);
    Config().FZundorGateway = FDemo->CentralURL();
    Config().FTipoRepres = "R";
    Config().FRepresentante.FCodigo = conta.CodigoFabrica.toInt();
    Config().FVersaoApp = "2.0.30";
}

bool CatalogoTest::Importar() {
    // Taken before the start so that an earlier import's end does not count: with FFim at 1, the
    // wait lasts until it reaches 2. The end callback alone is not enough, as the services must
    // also have stopped updating. True means ended, not succeeded; FSucesso tells that.
    const int antes = FFim;
    FServices->ImportarCatalogo(nullptr);
    return EsperarAte([&] { return FFim > antes && !FServices->Atualizando(); }, 30000);
}

QByteArray CatalogoTest::BancoDoServidor(const TDemoCompany& empresa) {
    TNetHTTPClient cliente;
    const QString gateway = FDemo->GatewayURL(empresa);
    QString sessao = QString::fromUtf8(Pedir(cliente, "GET", gateway + "sistema/login", {}).Body);
    // The answer is a quoted string, so its first and last characters are dropped: "S1" with its
    // quotes has 4 characters, and mid(1, 2) leaves S1.
    sessao = sessao.mid(1, sessao.size() - 2);
    // The file scripts sit beside the chaveconfig part of the address, so a gateway ending in
    // ws/chaveconfig/EMPRESA1/ gives a base ending in ws/.
    const QString base = gateway.left(gateway.indexOf("chaveconfig/"));
    Pedir(cliente, "POST", base + "arquivos/criarcatalogo.php",
          {{"chaveconfig", empresa.Chave}, {"sessao", sessao}});
    const UrlEncoding::TFields banco{{"sessao", sessao}, {"dbindex", "servidor"}};
    // The size is asked for only after the gateway answers -1; until then the question is repeated
    // every 5 ms.
    while (Pedir(cliente, "GET", base + "arquivos/verificar.php", banco).Body != "-1")
        QThread::msleep(5);
    const qint64 tamanho = Pedir(cliente, "GET", base + "arquivos/verificar.php",
                                 banco + UrlEncoding::TFields{{"filesize", "true"}})
                               .Body.toLongLong();
    QByteArray bytes;
    // Each part starts at the number of bytes already held. With full parts, 5000000 bytes are
    // asked for from 0, 2048000 and 4096000. A part that cannot be decoded gives an empty result
    // instead of a truncated database.
    while (bytes.size() < tamanho) {
        QByteArray dados;
        const UrlEncoding::TFields parte{{"start", QString::number(bytes.size())}, {"range", "2048000"}};
        if (!DadosDaParte(Pedir(cliente, "GET", base + "arquivos/download_database.php", banco + parte).Body,
                          dados))
            return {};
        bytes += dados;
    }
    return bytes;
}

QByteArray LerArquivo(const QString& caminho) {
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}
