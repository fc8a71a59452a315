/*
 * Drives a paged query as a chain of asynchronous posts on one reused worker, where each answer
 * starts the next request. Control passes from run through an optional initial request to the
 * count, then from page to page until the counted records are in. Prepare resets the worker and
 * binds its handlers, so it has to come before Send. Those handlers share FSelf, a cell holding
 * this client's address, which reads null once the client is destroyed.
 */
#include "server/uConsulta.h"

#include "library/fmx/JSON.h"
#include "server/LogCategory.h"

#include <QCoreApplication>

TConsulta::TConsulta(const QString& gateway) : Gateway(gateway), FSelf(std::make_shared<TConsulta*>(this)) {}

// The cell is emptied before the worker is ended, so a handler that runs during or after Finalizar
// no longer reaches this object.
TConsulta::~TConsulta() {
    *FSelf = nullptr;
    Finalizar();
}

void TConsulta::Finalizar() {
    if (FService)
        FService->Finalizar();
    FService = nullptr;
}

// Sessao, the page size and the event handlers survive this call; parameters have to be set after
// it.
void TConsulta::setMethod(const QString& value) {
    MethodCount = "contar";
    MethodLoad = "listar";
    MethodInit.clear();
    CountParams.clear();
    PageParams.clear();
    InitParams.clear();
    RunInit = false;
    DownloadType.clear();
    DownloadID.clear();
    FDownloads.clear();
    Method = value;
}

TWebservice& TConsulta::Prepare(const QStringList& params) {
    if (!FService) {
        FService = new TWebservice(true, Gateway);
        FService->SimpleTask = false;
    }
    TWebservice& service = *FService;
    service.Clear(Gateway);
    service.Params = params;
    // getPage fills these again after Prepare; cleared here, they do not carry over from a page
    // into a later login or count.
    service.DownloadID.clear();
    service.DownloadType.clear();
    // The handlers reach this client only while it lives.
    service.OnFail = [self = FSelf](TWebservice*) {
        if (*self)
            (*self)->Fail();
    };
    return service;
}

void TConsulta::Login() {
    try {
        TWebservice& service = Prepare({});
        service.OnExecuted = [self = FSelf](TWebservice* sender, const QString& data) {
            TConsulta* consulta = *self;
            if (consulta == nullptr)
                return;
            // The first and last characters are dropped unchecked, so "abc" in quotes gives abc.
            // An answer under two characters gives an empty session, and OnLogin still runs.
            consulta->Sessao = data.size() >= 2 ? data.mid(1, data.size() - 2) : QString();
            if (consulta->OnLogin)
                consulta->OnLogin(sender);
        };
        service.post(Gateway + "sistema/login");
    } catch (const std::exception& e) {
        qCWarning(lcServer) << "Consulta paginada de" << Method << "falhou:" << e.what();
        Fail();
    }
}

void TConsulta::run(int pageSize) {
    FPageSize = pageSize;
    if (RunInit)
        DoInit();
    else
        getCount();
}

void TConsulta::Send(const QString& segment) {
    FService->post(Gateway + Method + "/" + segment);
}

void TConsulta::DoInit() {
    try {
        TWebservice& service = Prepare(InitParams + QStringList{"sessao=" + Sessao});
        service.OnExecuted = [self = FSelf](TWebservice*, const QString&) {
            if (*self)
                (*self)->getCount();
        };
        Send(MethodInit);
    } catch (const std::exception& e) {
        qCWarning(lcServer) << "Consulta paginada de" << Method << "falhou:" << e.what();
        Fail();
    }
}

void TConsulta::getCount() {
    try {
        FOperation = opCount;
        FRecordCount = 0;
        FRecordLoaded = 0;
        TWebservice& service = Prepare(CountParams + QStringList{"sessao=" + Sessao});
        service.OnExecuted = [self = FSelf](TWebservice*, const QString& data) {
            if (*self)
                (*self)->CountExecuted(data);
        };
        Send(MethodCount);
    } catch (const std::exception& e) {
        qCWarning(lcServer) << "Consulta paginada de" << Method << "falhou:" << e.what();
        Fail();
    }
}

void TConsulta::getPage() {
    try {
        FOperation = opLoad;
        // The records received so far form the next offset: 25 records at a page size of 10 are
        // asked for at offsets 0, 10 and 20.
        TWebservice& service =
            Prepare(PageParams + QStringList{"sessao=" + Sessao, "pageSize=" + QString::number(FPageSize),
                                             "offset=" + QString::number(FRecordLoaded)});
        service.DownloadID = DownloadID;
        service.DownloadType = DownloadType;
        service.OnExecuted = [self = FSelf](TWebservice*, const QString& data) {
            if (*self)
                (*self)->PageExecuted(data);
        };
        Send(MethodLoad);
    } catch (const std::exception& e) {
        qCWarning(lcServer) << "Consulta paginada de" << Method << "falhou:" << e.what();
        Fail();
    }
}

void TConsulta::CountExecuted(const QString& data) {
    try {
        const TJSONObject answer(data);
        if (!answer.has("REGISTROS")) {
            Fail();
            return;
        }
        FRecordCount = answer.getInt("REGISTROS");
        FRecordLoaded = 0;
    } catch (const std::exception& e) {
        qCWarning(lcServer) << "Consulta paginada de" << Method << "falhou:" << e.what();
        Fail();
        return;
    }
    // The event handler may destroy this client and FSelf with it; the local copy keeps the cell
    // alive for the check that follows.
    const std::shared_ptr<TConsulta*> self = FSelf;
    if (OnCountExecute)
        OnCountExecute(this, FRecordCount, data);
    if (*self == nullptr)
        return;
    // With no records no page is requested, yet the owner still gets one page event, holding an
    // empty array.
    if (FRecordCount > 0)
        getPage();
    else if (OnPageLoaded)
        OnPageLoaded(this, QStringLiteral("[]"));
}

void TConsulta::PageExecuted(const QString& data) {
    int length = 0;
    try {
        length = TJSONArray(data).length();
    } catch (const std::exception& e) {
        qCWarning(lcServer) << "Consulta paginada de" << Method << "falhou:" << e.what();
        Fail();
        return;
    }
    // Added before the event, so RecordLoaded already includes this page when the owner handles
    // it.
    FRecordLoaded += length;
    FDownloads = FService ? FService->TakeDownloads() : TDownloadList{};
    const std::shared_ptr<TConsulta*> self = FSelf;
    if (OnPageLoaded)
        OnPageLoaded(this, data);
    if (*self == nullptr)
        return;
    FDownloads.clear();
    if (FRecordLoaded >= FRecordCount)
        return;
    // A short list that stops giving records would be asked for the same offset forever.
    if (length == 0) {
        Fail();
        return;
    }
    getPage();
}

void TConsulta::Fail() {
    if (OnFail)
        OnFail(this);
}
