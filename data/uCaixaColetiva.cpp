/*
 * Tries the listed sizes in turn and stops at the first that fits.
 */
#include "data/uCaixaColetiva.h"

#include <QStringList>

bool ValidaCxColetiva(qint64 Pares, qint64 Mult, const QString& Lista, bool MultiplicadorObrigatorio) {
    bool algumaCaixa = false;
    for (const QString& parte : Lista.split(' ', Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 caixa = parte.toLongLong(&ok);
        if (!ok || caixa <= 0)
            continue;
        algumaCaixa = true;
        // For 6 pairs, multiplier 4 and size 12, 24 % 12 is 0 and passes; the strict comparison of
        // 6 with 12 fails.
        if (MultiplicadorObrigatorio ? Pares == caixa : (Pares * Mult) % caixa == 0)
            return true;
    }
    return !algumaCaixa;
}
