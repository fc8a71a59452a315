#include "server/uSincronia.h"

#include "data/uCliente.h"
#include "data/uDMSincronia.h"
#include "data/uPedido.h"
#include "data/uVisita.h"
#include "data/udmGlobal.h"
#include "library/fmx/JSON.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/sys/DataFolder.h"
#include "server/LogCategory.h"
#include "server/uJSONValor.h"
#include "server/uProtocolo.h"
#include "server/uTempos.h"

#include "platform/net/HTTPCancel.h"
#include "platform/net/NetHTTPRequest.h"
#include "platform/sys/UiThread.h"

#include <QFileInfo>
#include <QMutexLocker>
#include <QScopeGuard>
#include <vector>

namespace {

// A company database of the data folder by the name the manager database gives; names that would
// leave the folder are not taken.
QString CaminhoBanco(const QString& nome) {
    if (!NomeBancoValido(nome))
        return {};
    return DataFolder::Banco() + nome;
}

QString TextoDoCampo(const TField& campo) {
    return campo.IsNull() ? QString() : campo.AsString();
}

std::vector<TLinhaProtocolo> LinhasDaFila(TQuery& fila) {
    fila.Close();
    fila.Open();
    std::vector<TLinhaProtocolo> linhas;
    for (fila.First(); !fila.Eof(); fila.Next())
        linhas.push_back({fila.FieldByName("codigo").AsInteger(), fila.FieldByName("tipo").AsString(),
                          fila.FieldByName("chave").AsInteger(), fila.FieldByName("situacao").AsString(),
                          qint64(fila.FieldByName("protocolo").AsFloat()),
                          TextoDoCampo(fila.FieldByName("msg_notificacao")),
                          fila.FieldByName("falhas").AsInteger()});
    return linhas;
}

// An order waits while its customer has no code at the company.
bool ClienteSemCodigo(TConnection& banco, int pedido) {
    const QVariant codigo = banco.ExecSQLScalar("SELECT c.codigofabrica FROM pedido p LEFT JOIN cliente c ON "
                                                "c.codigo = p.cliente WHERE p.codigo = :pedido",
                                                {{"pedido", pedido}});
    const QString texto = codigo.toString().trimmed();
    return codigo.isNull() || texto.isEmpty() || texto == "0";
}

// The record as the gateway takes it: an order with its items and without its number.
QString TextoEnvio(TdmSincronia& modulo, const QString& tipo, int chave) {
    if (tipo == "P") {
        const std::unique_ptr<TPedido> pedido = modulo.CarregarPedido(chave, true);
        pedido->FNumero.clear();
        return pedido->toJSON(false);
    }
    if (tipo == "C")
        return modulo.CarregarCliente(chave)->toJSON();
    return modulo.CarregarVisita(chave)->toJSON();
}

} // namespace

TSincronia::TSincronia(bool createSuspended) : DMSincronia(std::make_unique<TdmSincronia>()) {
    TConnection gerenciador(TdmSincronia::CaminhoGerenciador());
    gerenciador.ExecSQL("UPDATE fabrica SET sincronizando = 0");
    // A ready-stock order being confirmed when the program stopped is left to the polls of this thread.
    TQuery fabricas(&gerenciador, "SELECT DISTINCT caminhobanco FROM fabrica");
    fabricas.Open();
    for (fabricas.First(); !fabricas.Eof(); fabricas.Next()) {
        const QString caminho = CaminhoBanco(fabricas.FieldByName("caminhobanco").AsString());
        if (caminho.isEmpty() || !QFileInfo::exists(caminho))
            continue;
        TConnection banco(caminho);
        if (banco.TableExists("protocolo"))
            banco.ExecSQL("UPDATE protocolo SET situacao = 'E' WHERE situacao = 'P' AND tipo = 'E'");
    }
    if (!createSuspended)
        start();
}

TSincronia::~TSincronia() {
    Parar();
    wait();
}

QString TSincronia::Versao() const {
    return DMSincronia->FConfig.FVersaoApp;
}

QString TSincronia::DeviceID() const {
    return DMSincronia->FConfig.FDeviceID;
}

void TSincronia::ConfigurarRequest(const std::function<void(TNetHTTPRequest&)>& configurar) {
    QMutexLocker lock(&FLockProxy);
    configurar(FRequestProxy);
}

TProxySettings TSincronia::Proxy() const {
    QMutexLocker lock(&FLockProxy);
    return FClienteProxy.Proxy();
}

void TSincronia::Parar() {
    QMutexLocker lock(&FLock);
    FParar = true;
    FAcordar.wakeAll();
}

bool TSincronia::Pausa(int milliseconds) {
    QMutexLocker lock(&FLock);
    if (!FParar && milliseconds > 0)
        FAcordar.wait(&FLock, QDeadlineTimer(milliseconds));
    return FParar;
}

void TSincronia::run() {
    while (!Pausa(TemposServidor.IntervaloSincronia))
        CheckDatabases();
}

void TSincronia::CheckDatabases() {
    // "Limpar dados" can delete the manager database and make it anew while the program runs: each
    // sweep opens the file that is there now (none when there is none) instead of going on reading a
    // deleted one, which would hide every company and record added since.
    if (!QFileInfo::exists(TdmSincronia::CaminhoGerenciador()))
        return;
    FSincronizando = true;
    try {
        TConnection& gerenciador = DMSincronia->Gerenciador();
        TQuery& fabricas = DMSincronia->sqlGerenciadorSincronia;
        fabricas.Close();
        fabricas.Open();
        EnviarAcessos();
        for (fabricas.First(); !fabricas.Eof(); fabricas.Next()) {
            const QString banco = fabricas.FieldByName("caminhobanco").AsString();
            if (FBancos.count(banco) > 0)
                continue;
            FBancos[banco] = {fabricas.FieldByName("codigo").AsInteger(),
                              TextoDoCampo(fabricas.FieldByName("webservice")),
                              TextoDoCampo(fabricas.FieldByName("webservicelocal")),
                              banco,
                              QDateTime::currentDateTime(),
                              fabricas.FieldByName("representante").AsInteger(),
                              fabricas.FieldByName("codrepresfabrica").AsInteger(),
                              TextoDoCampo(fabricas.FieldByName("tipo")),
                              fabricas.FieldByName("sincronizando").AsInteger() != 0};
        }
        for (auto& [nome, info] : FBancos) {
            if (Pausa(0))
                break;
            try {
                const QString caminho = CaminhoBanco(info.Banco);
                if (caminho.isEmpty() || !QFileInfo::exists(caminho))
                    continue;
                DMSincronia->ConectarBanco(caminho);
                if (info.Sincronizando)
                    continue;
                const int minutos =
                    DMSincronia->getConfiguracao("SARVELINKO", "MINUTOS_SINCRONIA", "1").toInt();
                if (info.Sincronia.msecsTo(QDateTime::currentDateTime()) <
                    qint64(minutos) * TemposServidor.MinutoSincronia)
                    continue;
                TConfig& config = DMSincronia->FConfig;
                config.FFabricaGateway = info.Webservice;
                config.FFabricaGatewayLocal = info.WebserviceLocal;
                config.FRepresentante.FCodigo = info.RepresFabrica;
                VerificarBanco(info);
                gerenciador.ExecSQL("UPDATE fabrica SET sincronizando = 0 WHERE codigo = :mv",
                                    {{"mv", info.MV}});
                info.Sincronia = QDateTime::currentDateTime();
            } catch (const std::exception& e) {
                // This company waits for the next sweep; the others go on.
                qCWarning(lcServer) << "Sincronização do banco" << info.Banco << "falhou:" << e.what();
            }
        }
    } catch (const std::exception& e) {
        qCWarning(lcServer) << "Sincronização interrompida:" << e.what();
    }
    DMSincronia->DesconectarGerenciador();
    FSincronizando = false;
}

void TSincronia::EnviarAcessos() {
    try {
        TQuery& acessos = DMSincronia->sqlGerenciadorAcessos;
        acessos.Close();
        acessos.Open();
        TJSONArray lista;
        for (acessos.First(); !acessos.Eof(); acessos.Next()) {
            auto acesso = std::make_unique<TJSONObject>();
            acesso->put("ID", acessos.FieldByName("id").AsString());
            acesso->put("USUARIO", acessos.FieldByName("usuario").AsString());
            acesso->put("CNPJ", acessos.FieldByName("cnpj").AsString());
            acesso->put("MV", acessos.FieldByName("mv").AsString());
            acesso->put("DATA", acessos.FieldByName("horario").AsDateTime().toString("yyyy-MM-dd hh:mm:ss"));
            acesso->put("VERSAO", Versao());
            acesso->put("ID_DISPOSITIVO", DeviceID());
            lista.put(std::move(acesso));
        }
        if (lista.length() == 0)
            return;
        const QString resposta = Post(DMSincronia->FConfig.FZundorGateway + "sistema/acessos_mobile",
                                      {{"acessos", lista.toString()}});
        Pausa(TemposServidor.EsperaResposta);
        const TJSONArray enviados(resposta);
        for (int i = 0; i < enviados.length(); ++i) {
            const TJSONObject* enviado = enviados.getJSONObject(i);
            // The service gives the id back as a number or as a text.
            const std::optional<qint64> id = InteiroDoValor(*enviado, enviado->has("id") ? "id" : "ID");
            if (id)
                DMSincronia->Gerenciador().ExecSQL("UPDATE log_acesso SET enviado = 'true' WHERE id = :id",
                                                   {{"id", *id}});
        }
    } catch (const std::exception& e) {
        // Unsent rows go again with the next sweep.
        qCWarning(lcServer) << "Log de acessos não enviado:" << e.what();
    }
}

void TSincronia::VerificarBanco(TBancoInfo& info) {
    TConnection& gerenciador = DMSincronia->Gerenciador();
    gerenciador.ExecSQL("UPDATE fabrica SET sincronizando = -1 WHERE codigo = :mv", {{"mv", info.MV}});
    const QString gateway = DMSincronia->FConfig.getGatewayUtilizar();
    FIdadeSessao.invalidate();
    for (int passo = 0; passo < 2; ++passo) {
        const std::vector<TLinhaProtocolo> linhas = LinhasDaFila(DMSincronia->sqlProtocolo);
        for (const TLinhaProtocolo& linha : linhas) {
            if (Pausa(0))
                return;
            // Without a session no row can go: the company's turn ends here, its flag left at -1, and
            // every row waiting says why.
            if (!FIdadeSessao.isValid() || FIdadeSessao.elapsed() > TemposServidor.ValidadeSessao) {
                try {
                    ObterSessao(gateway);
                } catch (...) {
                    const QString mensagem = CurrentExceptionMessage();
                    if (!Pausa(0))
                        for (const TLinhaProtocolo& espera : linhas)
                            RegistrarFalha(espera, mensagem);
                    throw;
                }
            }
            try {
                if (linha.Situacao == "A")
                    Enviar(linha, gateway, info);
                else
                    Consultar(linha, gateway, info);
                if (linha.Falhas > 0)
                    Protocolo::EsquecerFalhas(*DMSincronia->Conexao(), linha);
            } catch (...) {
                // The row keeps its state and goes again in the next pass or sweep.
                if (!Pausa(0))
                    RegistrarFalha(linha, CurrentExceptionMessage());
            }
        }
    }
}

void TSincronia::RegistrarFalha(const TLinhaProtocolo& linha, const QString& mensagem) {
    qCWarning(lcServer) << "Sincronização de" << Protocolo::Titulo(linha.Tipo, linha.Chave) << "falhou:" << mensagem;
    try {
        Protocolo::RegistrarFalha(*DMSincronia->Conexao(), linha, mensagem);
    } catch (...) {
        qCWarning(lcServer) << "Falha de" << Protocolo::Titulo(linha.Tipo, linha.Chave)
                            << "não registrada na fila:" << CurrentExceptionMessage();
    }
}

void TSincronia::ObterSessao(const QString& gateway) {
    const QString resposta =
        Executar([url = gateway + "sistema/login"](TNetHTTPRequest& request) { return request.Get(url); });
    // A session is a text between double quotes; anything else (an error page, a JSON object) is none.
    if (resposta.size() < 3 || !resposta.startsWith('"') || !resposta.endsWith('"'))
        throw Exception("Falha ao obter sessão");
    FSessao = resposta.mid(1, resposta.size() - 2);
    FIdadeSessao.start();
}

QString TSincronia::Post(const QString& url, const UrlEncoding::TFields& campos) {
    return Executar([url, campos](TNetHTTPRequest& request) { return request.Post(url, campos); });
}

QString TSincronia::Executar(std::function<THTTPResponse(TNetHTTPRequest&)> troca) {
    // The exchange runs on a pool thread with a client of its own, so that stopping does not wait for a
    // server that does not answer: a stop cancels the exchange, which then ends at once. A begun exchange
    // is still waited for, so that nothing of this thread runs on after it: the pool is waited for when
    // the program ends, and an exchange left waiting there would hold the program forever. One that has
    // not begun (the pool busy with other work) is not: cancelled, it ends the moment it begins, and
    // waiting for it would hold the stop for as long as the pool stays full.
    struct TTroca {
        QMutex Lock;
        QWaitCondition Pronta;
        bool Iniciada = false;
        bool Terminada = false;
        QString Resposta;
        std::exception_ptr Falha;
        TNetHTTPClient Cliente;
    };
    auto estado = std::make_shared<TTroca>();
    estado->Cliente.SetConnectionTimeout(DMSincronia->Cliente.ConnectionTimeout());
    estado->Cliente.SetResponseTimeout(DMSincronia->Cliente.ResponseTimeout());
    estado->Cliente.SetProxy(Proxy());
    estado->Cliente.Cancel = std::make_shared<THTTPCancel>();
    UiThread::RunInPool([estado, troca = std::move(troca)] {
        {
            QMutexLocker lock(&estado->Lock);
            estado->Iniciada = true;
        }
        QString resposta;
        std::exception_ptr falha;
        try {
            TNetHTTPRequest request(&estado->Cliente);
            resposta = troca(request).ContentAsString();
        } catch (...) {
            falha = std::current_exception();
        }
        QMutexLocker lock(&estado->Lock);
        estado->Resposta = resposta;
        estado->Falha = falha;
        estado->Terminada = true;
        estado->Pronta.wakeAll();
    });
    QMutexLocker lock(&estado->Lock);
    while (!estado->Terminada) {
        estado->Pronta.wait(&estado->Lock, QDeadlineTimer(50));
        if (!estado->Terminada && Pausa(0)) {
            estado->Cliente.Cancel->Cancel();
            if (!estado->Iniciada)
                throw Exception("A sincronização foi interrompida.");
        }
    }
    // An answer that came in before the cancel took hold is kept: the gateway has acted on it.
    if (estado->Falha && estado->Cliente.Cancel->Cancelled())
        throw Exception("A sincronização foi interrompida.");
    if (estado->Falha)
        std::rethrow_exception(estado->Falha);
    return estado->Resposta;
}

void TSincronia::Enviar(const TLinhaProtocolo& linha, const QString& gateway, const TBancoInfo& info) {
    TConnection& banco = *DMSincronia->Conexao();
    static const QMap<QString, QString> Operacoes{
        {"P", "INCLUIRPEDIDO"}, {"C", "INCLUIRCLIENTE"}, {"V", "INCLUIRVISITA"}};
    if (!Operacoes.contains(linha.Tipo))
        return;
    if (linha.Tipo == "P" && ClienteSemCodigo(banco, linha.Chave)) {
        Protocolo::AguardarCliente(banco, linha);
        return;
    }
    const UrlEncoding::TFields campos{{"repres", QString::number(info.RepresFabrica)},
                                      {"operacao", Operacoes.value(linha.Tipo)},
                                      {"envio", TextoEnvio(*DMSincronia, linha.Tipo, linha.Chave)},
                                      {"versao", Versao()}};
    const QString texto =
        Post(gateway + "protocolo/novoprotocolo?sessao=" + UrlEncoding::Encode(FSessao), campos);
    // The answer is recorded before the pause: a process that ends within the pause must not leave a
    // record the gateway took in the queue, to be sent again at the next start.
    const auto pausa = qScopeGuard([this] { Pausa(TemposServidor.EsperaResposta); });
    const TRespostaProtocolo resposta = LerRespostaProtocolo(texto);
    if (resposta.CodErro == 0 || resposta.CodErro == 80)
        Protocolo::Aceitar(banco, linha, NumeroProtocolo(resposta), resposta.Erro);
    else
        Protocolo::Recusar(banco, linha, resposta);
}

void TSincronia::Consultar(const TLinhaProtocolo& linha, const QString& gateway, const TBancoInfo& info) {
    TConnection& banco = *DMSincronia->Conexao();
    const UrlEncoding::TFields campos{
        {"repres", QString::number(info.RepresFabrica)},
        {"protocolo", linha.Protocolo > 0 ? QString::number(linha.Protocolo) : QString()}};
    const QString texto = Post(gateway + Protocolo::TabelaRegistro(linha.Tipo) +
                                   "s/consultarprotocolo?sessao=" + UrlEncoding::Encode(FSessao),
                               campos);
    const auto pausa = qScopeGuard([this] { Pausa(TemposServidor.EsperaResposta); });
    const TRespostaProtocolo resposta = LerRespostaProtocolo(texto);
    if (resposta.CodErro < 0)
        return;
    if (resposta.CodErro == 0)
        Protocolo::Confirmar(banco, linha, resposta);
    else
        Protocolo::Recusar(banco, linha, resposta);
}

void LigarSincronia(TdmGlobalHooks& hooks) {
    hooks.CriarSincronia = []() -> std::unique_ptr<TSincroniaBase> {
        auto sincronia = std::make_unique<TSincronia>(true);
        sincronia->start();
        return sincronia;
    };
}
