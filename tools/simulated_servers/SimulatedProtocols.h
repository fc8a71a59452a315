#pragma once
// The company gateway's upload protocols, simulated: "protocolo/novoprotocolo" accepts a record and
// gives it a protocol number, and "<record>s/consultarprotocolo" answers the outcome (the order number,
// the customer's or the visit's code at the company) after a chosen number of "not yet" answers. It can
// also refuse, stall or drop any protocol request at random, doing nothing for the refused and dropped
// ones. It keeps what it accepted, so that tests can check what arrived and how often.
// Set up and read from the test's thread; it answers on the server's thread.

#include "tools/simulated_servers/SimulatedServer.h"

#include <QMap>
#include <QMutex>
#include <QRandomGenerator>

class TSimulatedProtocols final {
public:
    // Installs the routes on the gateway; the object must outlive the server's use of them.
    explicit TSimulatedProtocols(TSimulatedServer& gateway);

    // Polls answer codErro -1 this many times for each protocol before deciding.
    void setPendentes(int vezes);
    // Every protocol request fails in one of the three ways with this probability (0 to 1); a stall
    // holds the answer back up to the given time and then answers normally.
    void setFalhas(double probabilidade, int stallMaximo = 50);
    // Sends with this operation are refused with codErro and the text given.
    void Recusar(const QString& operacao, int codErro, const QString& erro);

    // How an acceptance gives its protocol number. Besides the usual number, the ways a gateway may accept
    // without one: the key absent, "" or 0, or codErro 80 ("already received") with no number. A poll that
    // carries no number is answered "not yet" (codErro -1): the gateway cannot tell which record it is.
    enum class TNumero { Numero, Ausente, Vazio, Zero, JaRecebido };
    void setNumero(TNumero forma);

    // Requests the check refuses are answered 403 and change nothing (the gateway's unknown session).
    void setSessao(std::function<bool(const TReceivedRequest&)> valida);

    // One accepted record: its operation and the "envio" text it carried.
    struct TAceito {
        QString Operacao;
        QString Envio;
    };
    QMap<qint64, TAceito> Aceitos() const;
    // The polls decided with success, by protocol number.
    QList<qint64> Confirmados() const;

private:
    TRouteAnswer Novo(const TReceivedRequest& request);
    TRouteAnswer Consulta(const TReceivedRequest& request, const QString& chaveValor);
    bool Falha(TRouteAnswer& answer);

    mutable QMutex FLock;
    QRandomGenerator FRandom{20261217};
    qint64 FProximo = 1000;
    int FPendentes = 0;
    TNumero FNumero = TNumero::Numero;
    double FFalhas = 0;
    int FStallMaximo = 50;
    QMap<QString, QPair<int, QString>> FRecusas;
    QMap<qint64, TAceito> FAceitos;
    QMap<qint64, int> FConsultas;
    QList<qint64> FConfirmados;
    std::function<bool(const TReceivedRequest&)> FSessaoValida;
};
