#include "tests/server/ServerTest.h"

#include "server/uTempos.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QThread>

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
    dmSincronia = nullptr;
    FSincronia.reset();
}

bool EsperarAte(const std::function<bool()>& condicao, int milissegundos) {
    QElapsedTimer clock;
    clock.start();
    while (!condicao()) {
        if (clock.elapsed() > milissegundos)
            return condicao();
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(2);
    }
    return true;
}

quint16 PortaFechada() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}
