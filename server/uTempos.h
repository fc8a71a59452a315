#pragma once
// The waits and time-outs of the server link, in milliseconds. The defaults are the system's own;
// tests shorten them. Set before the exchanges start; any thread may read them.

#include <atomic>

struct TTemposServidor {
    std::atomic<int> EsperaTentativa{1000};   // before every try of an HTTP worker
    std::atomic<int> EsperaFalha{2000};       // after a failed try of an HTTP worker
    std::atomic<int> AtualizacaoLogin{10000}; // time-out of the log-in refresh requests
    std::atomic<int> LoginConexao{2000};      // connection time-out of the log-in check
    std::atomic<int> LoginResposta{5000};     // response time-out of the log-in check
    std::atomic<int> Sessao{5000};            // both time-outs of a gateway session request
};

extern TTemposServidor TemposServidor;
