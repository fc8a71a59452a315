#pragma once
// What a catalogue update or whole-database download works with, taken on the user-interface thread
// before the task starts, so that the task reads no screen state: the gateway split into its base
// address and company key, the company and its databases, and the task's own HTTP client, which
// carries the proxy setting of that moment into every request of the task.
// The task's thread.

#include "data/uDMSincroniaConfig.h"
#include "library/util/NetHTTPRequest.h"

#include <QString>
#include <functional>

struct TContextoCatalogo {
    TConfig Config;
    QString Base;  // the gateway's address before "chaveconfig/"
    QString Chave; // the company key
    QString Sessao;
    QString DB;           // the company database's file name less ".db"
    QString CaminhoBanco; // the company database's full path
    QString Gerenciador;  // the manager database's full path
    QString Usuario;      // the log-in tax number, for the failure report
    QString ChaveRelatorio;
    int SegundosAtualizacao = 10; // the speed probe's limit; 0 skips it
    QString Fabrica;      // the selected company's code in the manager database
    QString Sarvelinko;   // the company's value passed to the gateway
    QString CidadesAtendidas;
    int Resolucao = 0;
    bool BancoInteiro = false;
    TNetHTTPClient Cliente;
    TQKNetHTTPRequest Request{&Cliente};
};

// The gateway address split at "chaveconfig/" (found ignoring case): the text before it and the key,
// the text after it up to the next "/". Without the segment, the whole address and no key.
void DividirGateway(const QString& gateway, QString& base, QString& chave);

// An address with its query, every name and value percent-encoded.
QString ComQuery(const QString& url, const UrlEncoding::TFields& query);

// Runs `tentativa` up to `vezes` times until it returns without raising; false when every try raised.
bool Tentar(int vezes, const std::function<void()>& tentativa);

// A plain-text answer as bytes to text: UTF-8 when it is valid UTF-8, else Latin-1.
QString TextoDaResposta(const QByteArray& bytes);
