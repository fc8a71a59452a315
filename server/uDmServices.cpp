/*
 * Sets up and tears down the server link's module and obtains sessions from the gateway and
 * answers from the central service. Sessao runs SessaoDoGateway on a pool task with an HTTP client
 * of its own, while SessaoCentral blocks its caller on the module's shared Request. Both repeat a
 * request that raised, up to the same number of tries.
 */
#include "server/uDmServices.h"

#include "data/uDMSincronia.h"
#include "data/uProgressoImportacao.h"
#include "library/uFuncoes.h"
#include "library/uProxyConfig.h"
#include "platform/net/HTTPCancel.h"
#include "platform/sys/Background.h"
#include "platform/sys/Exception.h"
#include "platform/sys/UiChannel.h"
#include "server/LogCategory.h"
#include "server/uConsulta.h"
#include "server/uFalhas.h"
#include "server/uTempos.h"
#include "server/uWebservice.h"

TdmServices* dmServices = nullptr;

namespace {

constexpr int TentativasSessao = 4;

// The gateway's answer to "sistema/login", or "erro" when the request raised.
QString PedirSessao(TQKNetHTTPRequest& request, const QString& gateway) {
    try {
        request.UpdateTimeOut(TemposServidor.Sessao, TemposServidor.Sessao);
        return request.Get(gateway + "sistema/login").ContentAsString();
    } catch (const std::exception& e) {
        qCWarning(lcServer) << "Sessão do gateway não obtida:" << e.what();
        return QStringLiteral("erro");
    }
}

} // namespace

TConfig& ConfigAtual() {
    if (dmSincronia == nullptr)
        throw Exception("O módulo de sincronização não foi criado.");
    return dmSincronia->FConfig;
}

TdmServices::TdmServices(QObject* owner)
    : QObject(owner), FTela(std::make_unique<TUiChannel>(this)), FFalhas(std::make_unique<TFalhas>()),
      FCancelarEnvio(std::make_shared<THTTPCancel>()) {
    Importadores.ImportarCatalogo = [this] {
        AlterarAtualizado(false);
        ImportarCatalogo(nullptr);
    };
    // Later instances leave the global pointer and the progress callback with the first one.
    if (dmServices == nullptr) {
        dmServices = this;
        RegistrarTarefaInc([this](int lidos) { TarefaInc(lidos); });
    }
}

TdmServices::~TdmServices() {
    // A task waiting for this thread is released, and what it queued here is dropped; the ready-stock send
    // stops waiting for its gateway.
    FCancelarEnvio->Cancel();
    FTela->Close();
    // The waits come after the cancel and the close, because a task still blocked on this thread
    // would never finish. They come before the members go, since the tasks may still use them.
    FCatalogo.waitForFinished();
    FTransferencia.waitForFinished();
    FEnvioProntaEntrega.waitForFinished();
    if (FService)
        FService->Finalizar();
    if (dmServices == this) {
        // The registered callback captures this module, so it is removed before the object is
        // gone.
        RegistrarTarefaInc({});
        dmServices = nullptr;
    }
}

void TdmServices::Sessao(QObject* dono, std::function<void(const QString& sessao)> aoObter) {
    // The exchange belongs to the owner: a watch among its children cancels it when the owner goes, so
    // that its pool task ends at once instead of waiting out a gateway that does not answer.
    auto* vigia = new QObject(dono);
    auto cancelar = std::make_shared<THTTPCancel>();
    QObject::connect(vigia, &QObject::destroyed, [cancelar] { cancelar->Cancel(); });
    const auto entregar = [vigia, aoObter](const QString& sessao) {
        // The watch goes first, because aoObter may destroy the owner, which would delete the
        // watch as its child and leave this pointer dangling. Its deletion also triggers Cancel,
        // harmless to an exchange that has already ended.
        delete vigia;
        aoObter(sessao);
    };
    Background::Run(
        vigia,
        [gateway = ConfigAtual().getGatewayUtilizar(), proxy = ProxyAtual(), cancelar] {
            TNetHTTPClient cliente;
            cliente.SetProxy(proxy);
            cliente.Cancel = cancelar;
            TQKNetHTTPRequest request(&cliente);
            return SessaoDoGateway(request, gateway);
        },
        entregar, [entregar](const QString&) { entregar(QString()); });
}

QString SessaoDoGateway(TQKNetHTTPRequest& request, const QString& gateway) {
    for (int attempt = 0; attempt < TentativasSessao; ++attempt) {
        const QString answer = PedirSessao(request, gateway);
        // Only "erro" leads to another try. Any other answer settles the result: "abc" in double
        // quotes gives abc, while abc without them gives an empty session at once.
        if (answer == QLatin1String("erro"))
            continue;
        if (answer.size() >= 2 && answer.startsWith('"') && answer.endsWith('"'))
            return answer.mid(1, answer.size() - 2);
        return {};
    }
    return {};
}

QString TdmServices::SessaoCentral(const QString& usuario, const QString& senha) {
    const QString central = ConfigAtual().FZundorGateway;
    for (int attempt = 0; attempt < TentativasSessao; ++attempt) {
        try {
            return Request.Get(central + "login/validateuser", {{"cnpj", usuario}, {"senha", MD5(senha)}})
                .ContentAsString();
        } catch (const std::exception& e) {
            qCWarning(lcServer) << "Serviço central não respondeu à autenticação:" << e.what();
        }
    }
    return {};
}

QString TdmServices::Versao() const {
    return ConfigAtual().FVersaoApp;
}

// Created on first use and again if the worker has been destroyed, which the QPointer shows as
// null. Its gateway starts empty, so callers supply the address.
TWebservice& TdmServices::Service() {
    if (!FService) {
        FService = new TWebservice(true, QString());
        FService->SimpleTask = false;
    }
    return *FService;
}
