// The program that serves the demo world for manual runs: a stop signal while it answers ends it
// cleanly, so a run log never ends in a crash.

#include "platform/net/NetHTTPClient.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// Starts the program and reads its banner; the gateway of the first company, empty on failure.
QString Iniciar(QProcess& programa) {
    programa.setProcessChannelMode(QProcess::MergedChannels);
    programa.start(SIMULATED_SERVERS_PROGRAM, {});
    if (!programa.waitForStarted(30000))
        return {};
    QString saida;
    QDeadlineTimer prazo(120000);
    while (!saida.contains("Ctrl+C stops.") && !prazo.hasExpired() && programa.state() == QProcess::Running) {
        programa.waitForReadyRead(1000);
        saida += QString::fromUtf8(programa.readAll());
    }
    const QRegularExpressionMatch gateway = QRegularExpression("Company gateway: (\\S+)").match(saida);
    return gateway.hasMatch() ? gateway.captured(1) : QString();
}

QString Get(const QString& url, const UrlEncoding::TFields& query) {
    THTTPRequest request;
    request.Method = "GET";
    request.URL = url;
    request.Query = query;
    TNetHTTPClient client;
    client.SetConnectionTimeout(5000);
    client.SetResponseTimeout(30000);
    return client.Execute(request).ContentAsString();
}

} // namespace

TEST(SimulatedServersProgram, AStopSignalWhileAnsweringEndsTheProgramCleanly) {
    QProcess programa;
    const QString gateway = Iniciar(programa);
    ASSERT_FALSE(gateway.isEmpty());
    const QString resposta = Get(gateway + "sistema/login", {});
    const QString sessao = resposta.mid(1, resposta.size() - 2);
    const QString base = gateway.section("chaveconfig/", 0, 0);
    // Pictures are drawn on request: several of them keep the gateway busy when the signal comes.
    std::atomic<bool> parar = false;
    QList<QFuture<void>> clientes;
    for (int c = 0; c < 4; ++c)
        clientes << QtConcurrent::run([&, c] {
            for (int id = 1 + c; !parar; id += 4) {
                try {
                    Get(base + "arquivos/download.php",
                        {{"sessao", sessao}, {"arquivo", "padronizacao"}, {"id", QString::number(id)}, {"size", "3"}});
                } catch (const std::exception&) {
                    // The server going away mid-answer is what this test causes.
                }
            }
        });
    QThread::msleep(500);
    ::kill(pid_t(programa.processId()), SIGTERM);
    const bool terminou = programa.waitForFinished(60000);
    parar = true;
    for (QFuture<void>& cliente : clientes)
        cliente.waitForFinished();
    ASSERT_TRUE(terminou);
    EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(programa.exitCode(), 0);
}
