#pragma once
// The order summary's instalment rules that need no screen: the days of generated instalments
// and the check of their average. Pure functions; any thread.

#include <QList>
#include <QString>

// The most instalments an order may be generated with.
constexpr int MaxParcelas = 100;

// The days of n instalments every `intervalo` days whose average is `prazoMedio`:
// first = trunc(pm − (n − 1) × i / 2), then first + i, first + 2i, … Raises Exception with
// "Erro ao gerar as parcelas. Diminua a quantidade de parcelas ou o intervalo de dias." when the
// first would fall before day 0 or n is above MaxParcelas; n must be above 0.
QList<qint64> GerarDiasParcelas(int n, int intervalo, double prazoMedio);

// Whether the average of the days stays within `prazoMedio` (an empty list does not).
bool MediaParcelasAceita(const QList<int>& dias, double prazoMedio);
