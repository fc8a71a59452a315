#pragma once
// The waits and time-outs of the server link, in milliseconds. The defaults are the system's own;
// tests shorten them. Set before the exchanges start; any thread may read them.

#include <atomic>

struct TTemposServidor {
    std::atomic<int> EsperaTentativa{1000};        // before every try of an HTTP worker
    std::atomic<int> EsperaFalha{2000};            // after a failed try of an HTTP worker
    std::atomic<int> AtualizacaoLogin{10000};      // time-out of the log-in refresh requests
    std::atomic<int> LoginConexao{2000};           // connection time-out of the log-in check
    std::atomic<int> LoginResposta{5000};          // response time-out of the log-in check
    std::atomic<int> Sessao{5000};                 // both time-outs of a gateway session request
    std::atomic<int> IntervaloSincronia{60000};    // between two sweeps of the synchronisation thread
    std::atomic<int> MinutoSincronia{60000};       // one minute of a company's synchronisation interval
    std::atomic<int> EsperaResposta{1000};         // after every answer of a protocol exchange
    std::atomic<int> ValidadeSessao{600000};       // a gateway session of the thread is renewed after this
    std::atomic<int> ProntaEntregaTimeOut{15000};  // both time-outs of the ready-stock protocol request
    std::atomic<int> ProntaEntregaConsulta{10000}; // between two polls of a ready-stock order
    std::atomic<int> EsperaImagem{1500};           // after a failed try of a marketing or variant picture
    std::atomic<int> Catalogo{10000};              // both time-outs of a catalogue build request
    std::atomic<int> CatalogoDownload{120000};     // both time-outs of the catalogue downloads
    std::atomic<int> EsperaConstrucao{2000};       // between two polls of a catalogue build
    std::atomic<int> LimiteConstrucao{1800000};    // a build that takes longer is given up
    std::atomic<int> EsperaParte{1000};            // after a chunk that failed, before asking again
    std::atomic<int> EsperaArquivo{100};           // between two tries to replace the company database
    std::atomic<int> SilencioTransferencia{60000}; // a maintenance transfer with no byte this long is dead
};

extern TTemposServidor TemposServidor;
