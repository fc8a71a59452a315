/*
 * Shortens the waits, creates the synchronisation module, publishes it through the global pointer
 * and only then creates the services, with TearDown undoing this in reverse.
 */
#include "tests/server/ServerTest.h"

#include "library/uProxyConfig.h"
#include "server/uTempos.h"

#include <QTcpServer>

void ServerTest::SetUp() {
    TemposServidor.EsperaTentativa = 5;
    TemposServidor.EsperaFalha = 5;
    TemposServidor.Sessao = 2000;
    TemposServidor.AtualizacaoLogin = 2000;
    FSincronia = std::make_unique<TdmSincronia>();
    dmSincronia = FSincronia.get();
    Config().FZundorGateway = FCentral.URL("index.php/");
    Config().FFabricaGateway = FGateway.URL("ws/chaveconfig/EMPRESA1/");
    FServices = std::make_unique<TdmServices>();
}

void ServerTest::TearDown() {
    FecharMensagens();
    FServices.reset();
    // Lets the workers that were told to end finish and free themselves.
    EsperarAte([] { return false; }, 50);
    // Cleared before the module is freed, so the global pointer never dangles, but after the wait
    // above, so that workers still ending find it set.
    dmSincronia = nullptr;
    FSincronia.reset();
}

void ServerTest::LigarProxy(quint16 porta, const QString& usuario, const QString& senha, bool basica) {
    ProxyConfig.Active = true;
    ProxyConfig.BasicAuthentication = basica;
    ProxyConfig.ProxyServer = "127.0.0.1";
    ProxyConfig.ProxyPort = porta;
    ProxyConfig.ProxyUsername = usuario;
    ProxyConfig.ProxyPassword = senha;
}

quint16 PortaFechada() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    // Read while still listening; the server closes when it goes out of scope on return.
    return server.serverPort();
}
