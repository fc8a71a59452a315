#pragma once
// The background synchronisation thread: every interval it posts the access log to the central service
// and, for each company database whose own interval has passed, sends the records queued in PROTOCOLO to
// the company gateway and polls the gateway for the outcome of those already sent. It has its own data
// module and connections and never touches a screen. Created and destroyed on the user-interface thread;
// destroying it stops it within a second.

#include "data/uBancoInfo.h"
#include "data/udmGlobal.h"
#include "library/util/NetHTTPRequest.h"
#include "platform/net/NetHTTPClient.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>
#include <atomic>
#include <functional>
#include <map>
#include <memory>

class TdmSincronia;
class TNetHTTPRequest;
struct TLinhaProtocolo;

class TSincronia final : public QThread, public TSincroniaBase {
    Q_OBJECT
public:
    // Clears every company's "sincronizando" flag and puts back to 'E' the ready-stock orders that a
    // crash left being confirmed in the foreground. Runs nothing until started.
    explicit TSincronia(bool createSuspended = true);
    ~TSincronia() override;
    Q_DISABLE_COPY_MOVE(TSincronia)

    bool Sincronizando() const override { return FSincronizando; }
    // The thread's own module: its settings may be set before the thread starts.
    TdmSincronia& Modulo() { return *DMSincronia; }
    QString Versao() const;
    QString DeviceID() const;
    // Sets the proxy of the thread's request (TdmGlobal::ConfigProxySincronia) under the lock the thread
    // reads it with; the next exchange uses it. Any thread.
    void ConfigurarRequest(const std::function<void(TNetHTTPRequest&)>& configurar) override;
    // The proxy the next exchange will use. Any thread.
    TProxySettings Proxy() const;
    // Stops the thread at its next pause or request, within a second. Any thread.
    void Parar();

    // One sweep over the company databases; the thread's loop calls it, a test may call it on a thread
    // that has not been started.
    void CheckDatabases();

protected:
    void run() override;

private:
    void EnviarAcessos();
    void VerificarBanco(TBancoInfo& info);
    // A row's try failed: a warning, and the count and reason in the row for the synchronisation window.
    void RegistrarFalha(const TLinhaProtocolo& linha, const QString& mensagem);
    void ObterSessao(const QString& gateway);
    void Enviar(const TLinhaProtocolo& linha, const QString& gateway, const TBancoInfo& info);
    void Consultar(const TLinhaProtocolo& linha, const QString& gateway, const TBancoInfo& info);
    QString Post(const QString& url, const UrlEncoding::TFields& campos);
    QString Executar(std::function<THTTPResponse(TNetHTTPRequest&)> troca);
    bool Pausa(int milliseconds);

    std::unique_ptr<TdmSincronia> DMSincronia;
    std::map<QString, TBancoInfo> FBancos;
    std::atomic<bool> FSincronizando = false;
    QString FSessao;
    QElapsedTimer FIdadeSessao;

    mutable QMutex FLock;
    QWaitCondition FAcordar;
    bool FParar = false;
    // Written by the user-interface thread, read by this thread at each exchange: both under FLockProxy.
    mutable QMutex FLockProxy;
    TNetHTTPClient FClienteProxy;
    TQKNetHTTPRequest FRequestProxy{&FClienteProxy};
};

// Plugs the thread into the global data module: created once the manager schema is current, then started.
void LigarSincronia(TdmGlobalHooks& hooks);
