/*
 * Computes evenly spaced instalment days from a wanted average, and checks a list of days against
 * such an average.
 */
#include "sales/uResumoRegras.h"

#include "platform/sys/Exception.h"

#include <cmath>

QList<qint64> GerarDiasParcelas(int n, int intervalo, double prazoMedio) {
    static const QString Erro =
        QStringLiteral("Erro ao gerar as parcelas. Diminua a quantidade de parcelas ou o intervalo de dias.");
    if (n <= 0)
        throw Exception("Erro ao gerar as parcelas. A quantidade deve ser maior que zero.");
    if (n > MaxParcelas)
        throw Exception(Erro);
    // With n = 3, intervalo = 30 and prazoMedio = 45 this is (135 − 90) / 3 = 15, giving days 15,
    // 45 and 75. Truncation turns −0.5 into day 0, which is accepted.
    const double primeiro = std::trunc((n * prazoMedio - (n - 1) * 0.5 * n * double(intervalo)) / n);
    if (primeiro < 0 || !std::isfinite(primeiro) || primeiro > 1e15)
        throw Exception(Erro);
    QList<qint64> dias;
    dias.reserve(n);
    for (int k = 0; k < n; ++k)
        dias.append(qint64(primeiro) + qint64(k) * intervalo);
    return dias;
}

bool MediaParcelasAceita(const QList<int>& dias, double prazoMedio) {
    if (dias.isEmpty())
        return false;
    double soma = 0;
    for (int d : dias)
        soma += d;
    // An average equal to prazoMedio passes.
    return prazoMedio >= soma / double(dias.size());
}
