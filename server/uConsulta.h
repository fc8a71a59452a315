#pragma once
// Reads a remote list from the company gateway page by page: a session, then the record count, then
// pages of a chosen size until every record has arrived, each handed to the owner through events.
// Every request runs on the client's own reusable worker; the events arrive on the user-interface
// thread. User-interface thread only; one query at a time.

#include "server/uWebservice.h"

#include <QPointer>
#include <QStringList>
#include <functional>

class TConsulta final {
public:
    enum TOperation { opCount, opLoad };
    using TCountEvent = std::function<void(TConsulta* sender, int recordCount, const QString& data)>;
    using TPageEvent = std::function<void(TConsulta* sender, const QString& data)>;
    using TFailEvent = std::function<void(TConsulta* sender)>;
    using TLoginEvent = std::function<void(TWebservice* sender)>;

    explicit TConsulta(const QString& gateway);
    ~TConsulta();
    TConsulta(const TConsulta&) = delete;
    TConsulta& operator=(const TConsulta&) = delete;

    // Starts a new query on the path segment: count "contar", pages "listar", no initial request, all
    // parameters emptied, the files of the last page freed.
    void setMethod(const QString& value);
    // Asks the gateway for a session ("sistema/login"), then runs OnLogin.
    void Login();
    // Sets the page size and starts the initial request when RunInit is set, else the count.
    void run(int pageSize);
    // Ends the worker; a later request starts a new one.
    void Finalizar();

    int RecordCount() const { return FRecordCount; }
    int RecordLoaded() const { return FRecordLoaded; }
    int PageSize() const { return FPageSize; }
    TOperation Operation() const { return FOperation; }
    // The files fetched with the page being handed out.
    TDownloadList& Downloads() { return FDownloads; }

    QString Gateway;
    QString Method;
    QString MethodCount = "contar";
    QString MethodLoad = "listar";
    QString MethodInit;
    bool RunInit = false;
    QString Sessao;
    QStringList CountParams;
    QStringList PageParams;
    QStringList InitParams;
    QString DownloadType;
    QString DownloadID;

    TCountEvent OnCountExecute;
    TPageEvent OnPageLoaded;
    TFailEvent OnFail;
    TLoginEvent OnLogin;

private:
    TWebservice& Prepare(const QStringList& params);
    void Send(const QString& segment);
    void getCount();
    void getPage();
    void DoInit();
    void CountExecuted(const QString& data);
    void PageExecuted(const QString& data);
    void Fail();

    QPointer<TWebservice> FService;
    TOperation FOperation = opCount;
    int FRecordCount = 0;
    int FRecordLoaded = 0;
    int FPageSize = 10;
    TDownloadList FDownloads;
    // Cleared when the client goes, so that an answer on its way is dropped.
    std::shared_ptr<TConsulta*> FSelf;
};
