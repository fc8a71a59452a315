#pragma once
// Serves the demo world from a simulated central service and company gateway: log-in and company
// list, gateway sessions, the paged representative and agent lists, the catalogue update document,
// the whole company database, the pictures and the videos, each in the chunked and checksummed forms the
// application reads. Set up on one thread; the routes answer on the servers' threads, and long
// builds run on a thread of their own.

#include "tools/demo_world/DemoPictures.h"
#include "tools/demo_world/DemoWorld.h"

#include <QMutex>
#include <QTemporaryDir>
#include <memory>

class TSimulatedProtocols;
class TSimulatedServer;
class QThread;
struct TReceivedRequest;
struct TRouteAnswer;

class TDemoServers final {
public:
    // The world must outlive this object; the servers must too.
    TDemoServers(const TDemoWorld& world, TSimulatedServer& central, TSimulatedServer& gateway);
    ~TDemoServers();
    TDemoServers(const TDemoServers&) = delete;
    TDemoServers& operator=(const TDemoServers&) = delete;

    // The company's gateway address as the company list carries it, ending with "/".
    QString GatewayURL(const TDemoCompany& empresa) const;
    // The central service's base address, ending with "/".
    QString CentralURL() const;
    // The version stamp of the company list the log-in answers with; it changes with the gateway's port.
    QString VersaoListaFabricas() const;
    // The maker's file service, which takes the copies sent for analysis ("Enviar cópia").
    QString ArquivosURL() const;
    // The geocoder of customer addresses (SARVELINKO_GEOCODIFICACAO_URL), ending with "/".
    QString GeocodificacaoURL() const;

    // How the gateway spoils a video chunk, so that tests can watch the client's checks.
    enum class TFalhaPedaco { Nenhuma, CRCErrado, SemDados };
    using TFalhaVideo = std::function<TFalhaPedaco(const QString& arquivo, const QString& id, qint64 inicio)>;
    // Asked for every video chunk (arquivo "detalhe" or "marketing"); runs on the gateway's thread.
    void FalharPedacos(TFalhaVideo falha);
    // The upload protocols of the gateway ("protocolo/novoprotocolo", the "consultarprotocolo"
    // polls), which check the session like every other gateway route.
    TSimulatedProtocols& Protocolos() const { return *FProtocolos; }

private:
    struct TBuild;

    TRouteAnswer Login(const TReceivedRequest& request);
    TRouteAnswer AlterarSenha(const TReceivedRequest& request);
    // The account of the tax number and password digest, with the passwords changed in this run.
    const TDemoAccount* Conta(const QString& cnpj, const QString& senhaMD5) const;
    TRouteAnswer Fabricas(const TReceivedRequest& request);
    TRouteAnswer Sessao(const TReceivedRequest& request);
    TRouteAnswer Consulta(const TReceivedRequest& request, const QString& tabela, bool contar);
    TRouteAnswer CriarAtualizacao(const TReceivedRequest& request);
    TRouteAnswer CriarCatalogo(const TReceivedRequest& request);
    TRouteAnswer Verificar(const TReceivedRequest& request);
    TRouteAnswer DownloadDatabase(const TReceivedRequest& request);
    TRouteAnswer CRC(const TReceivedRequest& request);
    TRouteAnswer Download(const TReceivedRequest& request);
    TRouteAnswer Video(const TReceivedRequest& request, const TDemoCompany& empresa);
    // The picture key of the variant the gateway knows by that id; empty for an unknown id.
    QString ChavePadronizacao(const TDemoCompany& empresa, const QString& id);
    TRouteAnswer ProntaEntrega(const TReceivedRequest& request);

    // The company of the request's session; nullptr when the session is unknown.
    const TDemoCompany* Empresa(const TReceivedRequest& request) const;
    // Starts the work on a thread of its own once per key; the build keeps its result.
    std::shared_ptr<TBuild> Iniciar(const QString& key, int total, std::function<QByteArray(TBuild&)> work);
    std::shared_ptr<TBuild> Build(const QString& key) const;

    const TDemoWorld& FWorld;
    TSimulatedServer& FCentral;
    TSimulatedServer& FGateway;
    TDemoPictures FPictures;
    QTemporaryDir FFolder;
    mutable QMutex FLock;
    QHash<QString, QString> FSessoes; // session -> company key
    QHash<QString, std::shared_ptr<TBuild>> FBuilds;
    int FNextSession = 0;
    QHash<QString, QString> FSenhas; // tax number -> password changed in this run
    TFalhaVideo FFalhaVideo;
    QHash<const TDemoCompany*, QHash<QString, QString>> FChavesPadronizacao; // by variant id
    std::unique_ptr<TSimulatedProtocols> FProtocolos;
};
