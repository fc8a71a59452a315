// Form posts through the HTTP client to the simulated gateway on 127.0.0.1 (an order's 21 KB and a
// query's 200 bytes), beside a bare socket that writes the same request bytes and reads the answer.

#include "benchmarks/support/Ratios.h"
#include "platform/net/NetHTTPRequest.h"
#include "platform/net/UrlEncoding.h"
#include "tools/simulated_servers/SimulatedServer.h"

#include <QCoreApplication>
#include <QTcpSocket>
#include <QUrl>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

TSimulatedServer& Gateway() {
    static const auto server = [] {
        auto s = std::make_unique<TSimulatedServer>(TSimulatedServer::TService::Gateway);
        s->Answer("protocolo/novoprotocolo", "{\"codErro\":0,\"protocolo\":1}");
        return s;
    }();
    return *server;
}

UrlEncoding::TFields Campos(qsizetype tamanho) {
    return {{"sessao", "6f1c2d3e-0000-4000-8000-000000000000"},
            {"operacao", "INCLUIRPEDIDO"},
            {"dados", QString(tamanho, QChar('x'))}};
}

// One request and its whole answer over a kept connection, with no client around it: the
// bytes the client sends, written at once, and the answer read up to its announced length.
class TTroca {
public:
    explicit TTroca(const QUrl& url) : FUrl(url) {}

    qsizetype Postar(const QByteArray& corpo) {
        if (FSocket.state() != QAbstractSocket::ConnectedState) {
            FSocket.abort();
            FSocket.connectToHost(FUrl.host(), quint16(FUrl.port()));
            FSocket.waitForConnected(5000);
            FSocket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        }
        FSocket.write("POST " + FUrl.path().toUtf8() + " HTTP/1.1\r\nHost: " + FUrl.authority().toUtf8() +
                      "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                      QByteArray::number(corpo.size()) + "\r\n\r\n" + corpo);
        QByteArray resposta;
        qsizetype esperado = -1;
        while (esperado < 0 || resposta.size() < esperado) {
            if (!FSocket.waitForReadyRead(5000))
                break;
            resposta += FSocket.readAll();
            const qsizetype fim = resposta.indexOf("\r\n\r\n");
            if (esperado < 0 && fim >= 0) {
                const qsizetype at = resposta.toLower().indexOf("content-length:");
                esperado = fim + 4 + resposta.mid(at + 15, resposta.indexOf('\r', at) - at - 15).trimmed().toLongLong();
            }
        }
        return resposta.size();
    }

private:
    QUrl FUrl;
    QTcpSocket FSocket;
};

void Postagem(benchmark::State& state) {
    TNetHTTPClient client;
    TNetHTTPRequest request(&client);
    const UrlEncoding::TFields campos = Campos(state.range(0));
    const QString url = Gateway().URL("ws/chaveconfig/K/protocolo/novoprotocolo");
    for (auto _ : state)
        benchmark::DoNotOptimize(request.Post(url, campos).Body.size());
}

void PostagemSocketDireto(benchmark::State& state) {
    TTroca troca(QUrl(Gateway().URL("ws/chaveconfig/K/protocolo/novoprotocolo")));
    const QByteArray corpo = UrlEncoding::EncodeFields(Campos(state.range(0))).toUtf8();
    for (auto _ : state)
        benchmark::DoNotOptimize(troca.Postar(corpo));
}

} // namespace

BENCHMARK(Postagem)->Arg(21 * 1024)->Arg(200)->MinTime(0.5)->Unit(benchmark::kMicrosecond);
BENCHMARK(PostagemSocketDireto)->Arg(21 * 1024)->Arg(200)->MinTime(0.5)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return RunWithRatios(argc, argv,
                         {{"Postagem/21504", "PostagemSocketDireto/21504"}, {"Postagem/200", "PostagemSocketDireto/200"}});
}
