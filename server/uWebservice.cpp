/*
 * Runs HTTP jobs on a worker thread and hands the outcome to handlers on the user-interface
 * thread. post() stores the address and raises FReady; run() wakes, RunJob() makes the tries
 * through Request(), and Dispatch() delivers the answer or the failure. A single-task worker
 * raises FFreeToTerminate as its job starts and dispatches when run() leaves its loop; a reusable
 * one dispatches from RunJob() and waits again. FLock guards the flags and the last error; the
 * other job fields are unguarded, so they may change only between jobs.
 */
#include "server/uWebservice.h"

#include "library/fmx/JSON.h"
#include "library/uFuncoes.h"
#include "library/uFuncoesTela.h"
#include "library/uProxyConfig.h"
#include "platform/net/UrlEncoding.h"
#include "platform/sys/Exception.h"
#include "platform/sys/UiThread.h"
#include "platform/ui/EventGuard.h"
#include "server/LogCategory.h"
#include "server/uTempos.h"

#include <QBuffer>
#include <QMutexLocker>
#include <cstring>

namespace {

constexpr int TimeOutInicial = 15000;
constexpr int Tentativas = 3;
constexpr char ChaveConfig[] = "/chaveconfig/";

// "name=value" of a Set-Cookie header, without its attributes.
QString CookieOf(const THTTPResponse& response) {
    const QByteArray header = response.Header("Set-Cookie");
    // "a=1; Path=/" gives "a=1"; a header without a semicolon is taken whole.
    return QString::fromLatin1(header.left(header.indexOf(';') < 0 ? header.size() : header.indexOf(';')));
}

} // namespace

TDownload::TDownload() : FStream(std::make_unique<QBuffer>()) {
    FStream->open(QIODevice::ReadWrite);
}

// Defined here because the header only forward-declares QBuffer, and the unique_ptr needs the full
// type to delete it.
TDownload::~TDownload() = default;

TWebservice::TWebservice(bool createSuspended, const QString& gateway) : Gateway(gateway) {
    FClient.SetConnectionTimeout(TimeOutInicial);
    FClient.SetResponseTimeout(TimeOutInicial);
    // The worker deletes itself once its thread ends, so it must be created with new and not be
    // owned elsewhere.
    connect(this, &QThread::finished, this, &QObject::deleteLater);
    if (!createSuspended)
        start();
}

TWebservice::~TWebservice() {
    // Only reached once the thread has ended (deleteLater after finished), or never started.
    wait();
}

// The receiver, the time-outs, SimpleTask and any files not yet taken also stay as they were.
void TWebservice::Clear(const QString& gateway) {
    Gateway = gateway;
    Params.clear();
    OnExecuted = nullptr;
    OnFail = nullptr;
    Method = mtGet;
    FDataString.clear();
    Cookie.clear();
}

void TWebservice::post(const QString& url) {
    FUrl = url;
    {
        // Raising the flag under the lock also publishes the address and parameters to the worker.
        // It happens before start(), so a new thread finds the job without waiting.
        QMutexLocker lock(&FLock);
        FReady = true;
        FWake.wakeAll();
    }
    // A worker whose thread has ended is not started again; the post then has no effect.
    if (!isRunning() && !isFinished())
        start();
}

void TWebservice::Finalizar() {
    QMutexLocker lock(&FLock);
    FFreeToTerminate = true;
    FStopped = true;
    FWake.wakeAll();
    // A thread that did run is deleted through its finished signal instead.
    if (!isRunning() && !isFinished()) {
        lock.unlock();
        // A worker never started has no thread to end; it goes with the event loop.
        deleteLater();
    }
}

void TWebservice::setTimeOut(int milliseconds) {
    FClient.SetConnectionTimeout(milliseconds);
    FClient.SetResponseTimeout(milliseconds);
}

void TWebservice::setConnectTimeOut(int milliseconds) {
    FClient.SetConnectionTimeout(milliseconds);
}

void TWebservice::setReceiver(QObject* receiver) {
    FReceiver = receiver;
    FHasReceiver = receiver != nullptr;
}

QString TWebservice::ParamsToString() const {
    return ::ParamsToString(Params);
}

// The gateway must end in a slash. With the gateway "base/chaveconfig/K1/", the key is cut out as
// "K1" and the result is "base/arquivos/download.php?chaveconfig=K1".
QString TWebservice::DownloadLink() const {
    QString link = Gateway + "arquivos/download.php";
    const qsizetype at = link.indexOf(QLatin1String(ChaveConfig));
    if (at < 0)
        return link;
    const QString rest = link.mid(at + qsizetype(strlen(ChaveConfig)));
    const qsizetype slash = rest.indexOf('/');
    const QString chave = rest.left(slash);
    return link.left(at) + rest.mid(slash) + "?chaveconfig=" + UrlEncoding::Encode(chave);
}

TDownloadList TWebservice::TakeDownloads() {
    // The move leaves the held list empty, so a second call returns no files.
    return std::move(FDownloadList);
}

// Holds only a failure that ended the job outside the tries; a job that runs out of tries leaves
// it unchanged.
QString TWebservice::LastError() const {
    QMutexLocker lock(&FLock);
    return FLastError;
}

void TWebservice::DoPagePost(const QString&) {}

bool TWebservice::Pause(int milliseconds) {
    QMutexLocker lock(&FLock);
    // The flag is tested before sleeping, because a wake-up sent earlier would be missed. Zero
    // milliseconds does not sleep but still reports a stop.
    if (!FStopped && milliseconds > 0)
        FWake.wait(&FLock, QDeadlineTimer(milliseconds));
    return FStopped;
}

void TWebservice::run() {
    for (;;) {
        {
            QMutexLocker lock(&FLock);
            // Tested before FReady, so a job still queued when the worker is finished is dropped.
            if (FFreeToTerminate) {
                const bool stopped = FStopped;
                // Dispatch() takes this same non-recursive lock, so holding it here would
                // deadlock.
                lock.unlock();
                if (SimpleTask && !stopped)
                    Dispatch(FResultado);
                return;
            }
            // The loop guards against wake-ups that bring neither a job nor an end.
            while (!FReady && !FFreeToTerminate)
                FWake.wait(&FLock);
            if (!FReady)
                continue;
        }
        RunJob();
    }
}

void TWebservice::RunJob() {
    // Failure is assumed until the end, so an exception at any step leaves the right result.
    FResultado = TResultado::Falha;
    try {
        UiThread::Synchronize([this] { ConfigProxy(); });
        {
            QMutexLocker lock(&FLock);
            // Cleared before the request, so that a reusable worker can be posted again from its
            // own handler.
            FReady = false;
            if (SimpleTask)
                FFreeToTerminate = true;
        }
        QString answer;
        bool ok = false;
        // With the default waits, three failed tries spend 3 × (1 + 2) = 9 s in pauses, besides
        // the requests themselves.
        for (int tries = Tentativas; tries > 0 && !ok; --tries) {
            // Drops files that a failed try had already fetched, so the list matches the rows of
            // one answer.
            FDownloadList.clear();
            if (Pause(TemposServidor.EsperaTentativa))
                return;
            try {
                answer = Request();
                ok = true;
            } catch (const std::exception& e) {
                qCWarning(lcServer) << "Tentativa de requisição falhou:" << e.what();
                if (Pause(TemposServidor.EsperaFalha))
                    return;
            }
        }
        if (!ok) {
            if (!OnFail) {
                UiThread::Synchronize([] {
                    MessageBoxSys("Falha na atualização. Verifique a conexão com a internet.",
                                  TMsgDlgType::mtError, mbOK);
                });
            } else if (!SimpleTask) {
                // The return below skips the dispatch at the end of this method. A single task is
                // left to run(), which would otherwise deliver the failure twice.
                Dispatch(TResultado::Falha);
            }
            return;
        }
        FDataString = answer;
        // Comes before the success mark: an exception from an override turns the job into a
        // failure.
        DoPagePost(answer);
        FResultado = TResultado::Sucesso;
    } catch (...) {
        const QString mensagem = CurrentExceptionMessage();
        qCWarning(lcServer) << "Requisição encerrada por falha:" << mensagem;
        QMutexLocker lock(&FLock);
        FLastError = mensagem;
    }
    if (!SimpleTask)
        Dispatch(FResultado);
}

QString TWebservice::Request() {
    const int timeout = FClient.ConnectionTimeout();
    FRequest.UpdateTimeOut(timeout, timeout);
    const THTTPResponse response =
        Method == mtPost ? FRequest.Post(FUrl, FormFields(Params)) : FRequest.Get(FUrl + ParamsToString());
    const QString answer = response.ContentAsString();
    // The files belong to the try: if one cannot be fetched, the whole request is made again.
    if (!DownloadID.isEmpty())
        FetchFiles(answer);
    const QString cookie = CookieOf(response);
    // An answer that sets no cookie keeps the earlier one.
    if (!cookie.isEmpty())
        Cookie = cookie;
    return answer;
}

void TWebservice::FetchFiles(const QString& answer) {
    const TJSONArray rows(answer);
    // Sized up front so that file i stands at the index of row i.
    FDownloadList.resize(size_t(rows.length()));
    const QString link = DownloadLink();
    // The link already has a query when the company key was moved into it.
    const QChar separator = link.contains('?') ? '&' : '?';
    for (int i = 0; i < rows.length(); ++i) {
        auto download = std::make_unique<TDownload>();
        const TJSONObject* row = rows.getJSONObject(i);
        download->FFileName = row->getString(DownloadID);
        download->FTipo = DownloadType;
        try {
            const THTTPResponse file =
                FRequest.Get(link + separator + "arquivo=" + UrlEncoding::Encode(DownloadType) +
                             "&id=" + UrlEncoding::Encode(download->FFileName));
            download->Stream().write(file.Body);
            // Writing left the position at the end; the reader must start at the first byte.
            download->Stream().seek(0);
        } catch (const std::exception& e) {
            qCWarning(lcServer) << "Arquivo" << download->FFileName << "não obtido:" << e.what();
            throw Exception("Falha ao obter o arquivo");
        }
        FDownloadList[size_t(i)] = std::move(download);
    }
}

void TWebservice::ConfigProxy() {
    ApplyProxyConfig(FRequest);
}

void TWebservice::Dispatch(TResultado resultado) {
    {
        // Ended from outside: whoever posted the job is gone.
        QMutexLocker lock(&FLock);
        // The lock is released before the handlers run, since a handler may call post() or
        // Finalizar(), which take it.
        if (FStopped)
            return;
    }
    if (resultado == TResultado::Sucesso)
        UiThread::Synchronize([this] { DispatchExecute(); });
    else if (resultado == TResultado::Falha)
        UiThread::Synchronize([this] { DispatchFail(); });
}

void TWebservice::DispatchExecute() {
    // Emptied before the handler runs, so a job prepared inside it starts without the old answer.
    const QString data = std::exchange(FDataString, QString());
    // A null pointer alone could also mean that no receiver was ever set; the flag tells the two
    // apart.
    if (FHasReceiver && FReceiver.isNull())
        return;
    // Called through a copy, because the handler may call Clear(), which resets OnExecuted while
    // it is still running.
    if (TExecuteEvent handler = OnExecuted)
        Ui::GuardEvent([&] { handler(this, data); });
}

void TWebservice::DispatchFail() {
    FDataString.clear();
    if (FHasReceiver && FReceiver.isNull())
        return;
    if (TNotifyEvent handler = OnFail)
        Ui::GuardEvent([&] { handler(this); });
}
