#include "server/uProtocolo.h"
#include "tests/server/SincroniaTestBase.h"
#include "tools/simulated_servers/SimulatedProtocols.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <algorithm>

namespace {

// The synchronisation thread in a process of its own (tests/processos), killed and started again as a
// tablet's power button or the system's task killer would.
class SincroniaProcessoTest : public SincroniaTestBase {
protected:
    void TearDown() override {
        Matar();
        SincroniaTestBase::TearDown();
    }

    // `pausa`: the milliseconds the process waits after each gateway answer; empty keeps the system's own.
    void Iniciar(const QString& pausa = {}) {
        FProcesso = std::make_unique<QProcess>();
        FProcesso->setProcessChannelMode(QProcess::ForwardedChannels);
        FProcesso->start(QCoreApplication::applicationDirPath() + "/sincronia_processo",
                         pausa.isEmpty() ? QStringList{} : QStringList{pausa});
        ASSERT_TRUE(FProcesso->waitForStarted(10000));
    }
    // SIGKILL: the process gets no chance to finish what it was doing.
    void Matar() {
        if (!FProcesso)
            return;
        FProcesso->kill();
        FProcesso->waitForFinished(10000);
        FProcesso.reset();
    }

    TSimulatedProtocols FProtocolos{FGateway};
    std::unique_ptr<QProcess> FProcesso;
};

} // namespace

TEST_F(SincroniaProcessoTest,
       KilledAtRandomMomentsAfterTheGatewayTookAnOrderEachOrderArrivesOnceAndIsConfirmed) {
    constexpr int Pedidos = 24;
    constexpr int Mortes = 20;
    const int cliente = NovoCliente("LOJA", 31);
    for (int i = 0; i < Pedidos; ++i)
        Protocolo::Enfileirar(Empresa(), "P", NovoPedido(cliente), "LOJA");

    QRandomGenerator aleatorio(20261217);
    int mortes = 0;
    while (mortes < Mortes) {
        const int antes = FProtocolos.Aceitos().size();
        Iniciar();
        ASSERT_TRUE(EsperarAte([&] { return FProtocolos.Aceitos().size() > antes; }, 30000)) << mortes;
        QElapsedTimer desdeAChegada;
        desdeAChegada.start();
        const QMap<qint64, TSimulatedProtocols::TAceito> aceitos = FProtocolos.Aceitos();
        const qint64 protocolo = aceitos.lastKey();
        const int pedido = CodigoEnviado(aceitos.last().Envio);
        // A moment within the second that the thread pauses after the answer...
        EsperarAte([] { return false; }, int(aleatorio.bounded(600)));
        // ...but not before the answer can have reached the database: no program can know of an answer
        // that a kill kept from it. The wait ends well inside the pause, so an answer recorded only after
        // the pause is still caught.
        EsperarAte(
            [&] {
                return Valor("SELECT protocolo FROM protocolo WHERE tipo = 'P' AND chave = :c",
                             {{"c", pedido}})
                           .toLongLong() == protocolo;
            },
            int(std::max<qint64>(0, 900 - desdeAChegada.elapsed())));
        Matar();
        ++mortes;
    }

    // Started once more, without pauses, it goes through what is left.
    Iniciar("0");
    EXPECT_TRUE(EsperarAte(
        [&] {
            return Valor("SELECT count(*) FROM protocolo WHERE tipo = 'P' AND situacao = 'R'").toInt() ==
                   Pedidos;
        },
        60000));
    Matar();

    QMap<int, int> chegadas;
    for (const auto& aceito : FProtocolos.Aceitos())
        ++chegadas[CodigoEnviado(aceito.Envio)];
    EXPECT_EQ(chegadas.size(), Pedidos);
    for (auto it = chegadas.cbegin(); it != chegadas.cend(); ++it) {
        EXPECT_EQ(it.value(), 1) << "pedido " << it.key();
        EXPECT_EQ(Valor("SELECT situacao FROM pedido WHERE codigo = :c", {{"c", it.key()}}).toString(), "R");
        EXPECT_FALSE(
            Valor("SELECT numero FROM pedido WHERE codigo = :c", {{"c", it.key()}}).toString().isEmpty());
    }
}
