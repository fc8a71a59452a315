#pragma once
// Ceilings of what the server link takes in. The defaults are the system's own; an installation may
// raise the update's through SARVELINKO_ATUALIZACAO_MAXIMA_MB, and tests change them. Set before the
// exchanges start; any thread may read them.

#include <QtGlobal>
#include <atomic>

struct TLimitesServidor {
    // The largest catalogue update document accepted, in bytes.
    std::atomic<qint64> TamanhoAtualizacao;
    // The most downloaded pictures stored in one transaction.
    std::atomic<int> LoteImagens{64};
};

extern TLimitesServidor LimitesServidor;
