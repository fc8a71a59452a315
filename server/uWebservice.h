#pragma once
// One HTTP request at a time on a thread of its own: a GET with its parameters in the query string or a
// POST with them as form fields, three tries, and optionally the files that the answer's rows name. The
// answer or the failure reaches the user-interface thread through OnExecuted / OnFail.
// Set up and posted from the user-interface thread only, and never while a job runs; the worker frees
// itself when its thread ends.

#include "library/util/NetHTTPRequest.h"

#include <QMutex>
#include <QPointer>
#include <QStringList>
#include <QThread>
#include <QWaitCondition>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QBuffer;

// One file fetched for a row of an answer.
class TDownload final {
public:
    TDownload();
    ~TDownload();
    QBuffer& Stream() { return *FStream; }
    QString FTipo;     // the file kind asked for
    QString FFileName; // the file's identifier as the answer gave it

private:
    std::unique_ptr<QBuffer> FStream;
};

using TDownloadList = std::vector<std::unique_ptr<TDownload>>;

class TWebservice : public QThread {
    Q_OBJECT
public:
    enum TMethod { mtGet, mtPost };
    using TExecuteEvent = std::function<void(TWebservice* sender, const QString& data)>;
    using TNotifyEvent = std::function<void(TWebservice* sender)>;

    // Both time-outs start at 15 s; a suspended worker starts with its first post.
    TWebservice(bool createSuspended, const QString& gateway);
    ~TWebservice() override;
    Q_DISABLE_COPY_MOVE(TWebservice)

    // Prepares a new job: the gateway, no parameters, no handlers, GET, no held answer or cookie.
    // The download key and kind stay as they were.
    void Clear(const QString& gateway);
    // Runs the job on the full address (the gateway and the path, joined by the caller).
    void post(const QString& url);
    // Ends a reusable worker: a waiting one at once, without a request or events; a running one
    // gives up its job at the next pause, without events.
    void Finalizar();

    void setTimeOut(int milliseconds); // both time-outs
    void setConnectTimeOut(int milliseconds);
    int getTimeOut() const { return FClient.ConnectionTimeout(); }
    int getConnectTimeOut() const { return FClient.ConnectionTimeout(); }

    // The events are delivered only while this object lives (a screen freed while the request ran
    // receives nothing); without one they are always delivered.
    void setReceiver(QObject* receiver);

    // "?" and the parameters percent-encoded one by one; empty without parameters.
    QString ParamsToString() const;
    // The file-download address of the gateway, with the company key moved into the query.
    QString DownloadLink() const;

    // Takes the files fetched for the last answer; the caller owns them from then on.
    TDownloadList TakeDownloads();
    const TDownloadList& DownloadList() const { return FDownloadList; }
    QString LastError() const;

    QStringList Params; // "name=value" lines
    TExecuteEvent OnExecuted;
    TNotifyEvent OnFail;
    QString Gateway;
    TMethod Method = mtGet;
    QString Cookie;     // the cookie the last answer set ("name=value")
    QString DownloadID; // the key of each answer row that names a file to fetch
    QString DownloadType;
    bool SimpleTask = true; // single job, then the worker ends

protected:
    void run() override;
    // Receives every answer on the worker's thread before OnExecuted runs.
    virtual void DoPagePost(const QString& data);

private:
    enum class TResultado { Nenhum, Sucesso, Falha };

    void RunJob();
    QString Request();
    void FetchFiles(const QString& answer);
    void Dispatch(TResultado resultado);
    void DispatchExecute();
    void DispatchFail();
    void ConfigProxy();
    // Sleeps, waking early when the worker is finished from outside; true when it was.
    bool Pause(int milliseconds);

    TNetHTTPClient FClient;
    TQKNetHTTPRequest FRequest{&FClient};
    QString FUrl;
    QString FDataString;
    TDownloadList FDownloadList;
    QPointer<QObject> FReceiver;
    bool FHasReceiver = false;
    TResultado FResultado = TResultado::Nenhum;

    mutable QMutex FLock;
    QWaitCondition FWake;
    bool FReady = false;
    bool FFreeToTerminate = false;
    bool FStopped = false; // finished from outside
    QString FLastError;
};
