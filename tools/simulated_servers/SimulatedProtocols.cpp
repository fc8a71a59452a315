/*
 * Simulates a gateway that accepts records under protocol numbers and confirms them when asked
 * later. Novo stores the operation and payload under a fresh number; Consulta looks that number
 * up, reports it pending as often as configured, then confirms it. Both first pass the session
 * check and the random failures, so a request stopped there leaves no trace in the records. One
 * mutex guards the settings and records, which tests may change while requests run.
 */
#include "tools/simulated_servers/SimulatedProtocols.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QThread>

namespace {

QByteArray Json(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

TSimulatedProtocols::TSimulatedProtocols(TSimulatedServer& gateway) {
    const auto rota = [this, &gateway](const QString& path, std::function<TRouteAnswer(const TReceivedRequest&)> f) {
        gateway.Handle(path, [this, f = std::move(f)](const TReceivedRequest& r) {
            // The check is copied under the lock but called without it, so it may use this
            // object's own methods without deadlock. With no check set, every request passes.
            std::function<bool(const TReceivedRequest&)> valida;
            {
                QMutexLocker lock(&FLock);
                valida = FSessaoValida;
            }
            if (valida && !valida(r))
                return TRouteAnswer{403, Json({{"success", false}, {"message", "Sessão inválida."}})};
            return f(r);
        });
    };
    rota("protocolo/novoprotocolo", [this](const TReceivedRequest& r) { return Novo(r); });
    rota("pedidos/consultarprotocolo", [this](const TReceivedRequest& r) { return Consulta(r, "NUM_PV"); });
    rota("clientes/consultarprotocolo", [this](const TReceivedRequest& r) { return Consulta(r, "COD_CL"); });
    rota("visitas/consultarprotocolo", [this](const TReceivedRequest& r) { return Consulta(r, "ID_CV"); });
}

void TSimulatedProtocols::setSessao(std::function<bool(const TReceivedRequest&)> valida) {
    QMutexLocker lock(&FLock);
    FSessaoValida = std::move(valida);
}

void TSimulatedProtocols::setPendentes(int vezes) {
    QMutexLocker lock(&FLock);
    FPendentes = vezes;
}

void TSimulatedProtocols::setNumero(TNumero forma) {
    QMutexLocker lock(&FLock);
    FNumero = forma;
}

void TSimulatedProtocols::setFalhas(double probabilidade, int stallMaximo) {
    QMutexLocker lock(&FLock);
    FFalhas = probabilidade;
    FStallMaximo = stallMaximo;
}

void TSimulatedProtocols::Recusar(const QString& operacao, int codErro, const QString& erro) {
    QMutexLocker lock(&FLock);
    FRecusas.insert(operacao, {codErro, erro});
}

QMap<qint64, TSimulatedProtocols::TAceito> TSimulatedProtocols::Aceitos() const {
    QMutexLocker lock(&FLock);
    return FAceitos;
}

QList<qint64> TSimulatedProtocols::Confirmados() const {
    QMutexLocker lock(&FLock);
    return FConfirmados;
}

bool TSimulatedProtocols::Falha(TRouteAnswer& answer) {
    // Called with the lock held. A stall answers normally afterwards, so it is no failure.
    if (FFalhas <= 0 || FRandom.generateDouble() >= FFalhas)
        return false;
    // The three outcomes are equally likely: a probability of 0.3 gives about 0.1 each for an
    // error, a drop and a stall.
    switch (FRandom.bounded(3)) {
    case 0:
        answer = {500, "{\"erro\":\"falha simulada\"}"};
        return true;
    case 1:
        answer = {200, {}};
        answer.Drop = true;
        return true;
    default: {
        // The upper bound is exclusive, so the 1 added makes FStallMaximo itself possible.
        const int stall = int(FRandom.bounded(FStallMaximo + 1));
        // Other requests go on during the stall. The lock must be taken again before returning,
        // because the caller's locker will release it; callers read the shared state only after
        // this call, as it may have changed meanwhile.
        FLock.unlock();
        QThread::msleep(stall);
        FLock.lock();
        return false;
    }
    }
}

TRouteAnswer TSimulatedProtocols::Novo(const TReceivedRequest& request) {
    QMutexLocker lock(&FLock);
    TRouteAnswer answer;
    if (Falha(answer))
        return answer;
    const QString operacao = request.FormValue("operacao");
    // Tested before a number is drawn, so a refused operation uses none and is not listed as
    // accepted.
    if (FRecusas.contains(operacao)) {
        const auto& [codErro, erro] = FRecusas.value(operacao);
        return {200, Json({{"codErro", codErro}, {"erro", erro}})};
    }
    const qint64 protocolo = ++FProximo;
    // Recorded before the form of the reply is chosen: even a reply without a usable number, or
    // one saying "already received", leaves an accepted entry.
    FAceitos.insert(protocolo, {operacao, request.FormValue("envio")});
    switch (FNumero) {
    case TNumero::Numero:
        return {200, Json({{"codErro", 0}, {"erro", ""}, {"protocolo", protocolo}})};
    case TNumero::Ausente:
        return {200, Json({{"codErro", 0}, {"erro", ""}})};
    case TNumero::Vazio:
        return {200, Json({{"codErro", 0}, {"erro", ""}, {"protocolo", ""}})};
    case TNumero::Zero:
        return {200, Json({{"codErro", 0}, {"erro", ""}, {"protocolo", 0}})};
    case TNumero::JaRecebido:
        break;
    }
    return {200, Json({{"codErro", 80}, {"erro", "Registro já recebido."}})};
}

TRouteAnswer TSimulatedProtocols::Consulta(const TReceivedRequest& request, const QString& chaveValor) {
    QMutexLocker lock(&FLock);
    TRouteAnswer answer;
    if (Falha(answer))
        return answer;
    const qint64 protocolo = request.FormValue("protocolo").toLongLong();
    // A missing or non-numeric protocol reads as 0 and stays pending however often it is asked.
    if (protocolo <= 0)
        return {200, Json({{"codErro", -1}, {"erro", "Aguardando processamento."}})};
    if (!FAceitos.contains(protocolo))
        return {200, Json({{"codErro", 5}, {"erro", "Protocolo não encontrado."}})};
    // Counted for each protocol: with FPendentes at 2, the first and second queries see 0 and 1
    // and wait, the third sees 2 and is confirmed.
    if (FConsultas[protocolo]++ < FPendentes)
        return {200, Json({{"codErro", -1}, {"erro", "Aguardando processamento."}})};
    // Repeated queries get the same answer but list the protocol once.
    if (!FConfirmados.contains(protocolo))
        FConfirmados << protocolo;
    // The final code is derived from the protocol, so it stays the same on each query: 1001 gives
    // "501", sent as text.
    return {200, Json({{"codErro", 0}, {"erro", ""}, {chaveValor, QString::number(protocolo - 1000 + 500)}})};
}
