// The HTTP client reading an 8 MB answer and a run of small answers from a server on 127.0.0.1,
// beside Qt's own QNetworkAccessManager doing the same on the same thread.

#include "benchmarks/support/Ratios.h"
#include "platform/net/NetHTTPRequest.h"
#include "tools/simulated_servers/HostileServer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Times repeated GETs through TNetHTTPClient and through QNetworkAccessManager against two servers
// living in this same process, one answering 8 << 20 = 8,388,608 bytes and one 2,048 bytes. Each
// server is a function-local static, started by the first call that asks for its URL. The clients
// are built before the timed loops and reused across iterations, and the body size goes to
// DoNotOptimize so that the request cannot be dropped as unused.
constexpr qint64 LargeSize = 8 << 20;

// One server per kind of answer, alive for the whole program.
THostileServer& LargeServer() {
    static const auto server = [] {
        auto s = std::make_unique<THostileServer>();
        s->Serve(THostileServer::TBehaviour::File, {}, LargeSize);
        return s;
    }();
    return *server;
}

THostileServer& SmallServer() {
    static const auto server = [] {
        auto s = std::make_unique<THostileServer>();
        s->Serve(THostileServer::TBehaviour::File, {}, 2048);
        return s;
    }();
    return *server;
}

// Turns Qt's asynchronous reply into a blocking call: a local event loop runs until the finished
// signal quits it, then the whole body is read. The reply is owned here and deleted on return.
QByteArray QtGet(QNetworkAccessManager& manager, const QString& url) {
    std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(QUrl(url))));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished will not emit the signal again, so entering the loop then
    // would wait forever.
    if (!reply->isFinished())
        loop.exec();
    return reply->readAll();
}

void LargeAnswer(benchmark::State& state) {
    TNetHTTPClient client;
    TNetHTTPRequest request(&client);
    for (auto _ : state)
        benchmark::DoNotOptimize(request.Get(LargeServer().URL("banco.db")).Body.size());
    // Total bytes over all iterations, from which the library derives a throughput beside the
    // time.
    state.SetBytesProcessed(state.iterations() * LargeSize);
}

void LargeAnswerQtReference(benchmark::State& state) {
    QNetworkAccessManager manager;
    for (auto _ : state)
        benchmark::DoNotOptimize(QtGet(manager, LargeServer().URL("banco.db")).size());
    state.SetBytesProcessed(state.iterations() * LargeSize);
}

// The small-answer server closes nothing, so both keep their connection between requests.
void SmallAnswers(benchmark::State& state) {
    TNetHTTPClient client;
    TNetHTTPRequest request(&client);
    for (auto _ : state)
        benchmark::DoNotOptimize(request.Get(SmallServer().URL("x")).Body.size());
}

void SmallAnswersQtReference(benchmark::State& state) {
    QNetworkAccessManager manager;
    for (auto _ : state)
        benchmark::DoNotOptimize(QtGet(manager, SmallServer().URL("x")).size());
}

} // namespace

BENCHMARK(LargeAnswer)->MinTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(LargeAnswerQtReference)->MinTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(SmallAnswers)->MinTime(0.5)->Unit(benchmark::kMicrosecond);
BENCHMARK(SmallAnswersQtReference)->MinTime(0.5)->Unit(benchmark::kMicrosecond);

// The application object has to exist before the benchmarks run event loops and sockets.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return RunWithRatios(
        argc, argv, {{"LargeAnswer", "LargeAnswerQtReference"}, {"SmallAnswers", "SmallAnswersQtReference"}});
}
