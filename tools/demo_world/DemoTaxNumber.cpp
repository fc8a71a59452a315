#include "tools/demo_world/DemoTaxNumber.h"

#include "tools/demo_world/DemoRandom.h"

namespace {

// The weights run 2, 3, ... from the right, restarting at 2 after `limit`.
int CheckDigit(const QString& digits, int limit) {
    int sum = 0;
    int weight = 2;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        sum += digits.at(i).digitValue() * weight;
        weight = weight == limit ? 2 : weight + 1;
    }
    const int rest = sum % 11;
    return rest < 2 ? 0 : 11 - rest;
}

} // namespace

QString CompleteTaxNumber(const QString& base) {
    const int limit = base.size() == 9 ? 11 : 9;
    QString digits = base;
    digits += QChar('0' + CheckDigit(digits, limit));
    digits += QChar('0' + CheckDigit(digits, limit));
    return digits;
}

QString DemoCPF(TDemoRandom& random) {
    QString base;
    // Nine equal digits pass the arithmetic but are refused as tax numbers.
    do
        base = random.Digits(9);
    while (base.count(base.at(0)) == base.size());
    return CompleteTaxNumber(base);
}

QString DemoCNPJ(TDemoRandom& random) {
    return CompleteTaxNumber(QString::number(random.Range(10, 99)) + random.Digits(6) + "0001");
}
