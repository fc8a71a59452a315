/*
 * Sets the starting limits during static initialisation.
 */
#include "server/uLimites.h"

#include <QString>

namespace {

constexpr qint64 MegaByte = 1048576;
constexpr qint64 TamanhoAtualizacaoPadrao = 2048 * MegaByte;

qint64 TamanhoAtualizacaoInicial() {
    bool ok = false;
    const qint64 megabytes = qEnvironmentVariable("SARVELINKO_ATUALIZACAO_MAXIMA_MB").toLongLong(&ok);
    // A value of 500 gives 524288000 bytes; unset, unreadable, zero or negative values keep the
    // default.
    return ok && megabytes > 0 ? megabytes * MegaByte : TamanhoAtualizacaoPadrao;
}

} // namespace

TLimitesServidor LimitesServidor{TamanhoAtualizacaoInicial()};
