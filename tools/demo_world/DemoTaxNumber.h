#pragma once
// Made-up Brazilian tax numbers with correct check digits. Pure functions; any thread.

#include <QString>

class TDemoRandom;

// 11 digits: nine drawn, two check digits.
QString DemoCPF(TDemoRandom& random);
// 14 digits: eight drawn, the branch "0001", two check digits.
QString DemoCNPJ(TDemoRandom& random);
// The check digits completed for the given base of 9 (CPF) or 12 (CNPJ) digits.
QString CompleteTaxNumber(const QString& base);
