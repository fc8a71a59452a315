#pragma once
// Reading members that servers send either as numbers or as texts. Pure functions; any thread.

#include <QString>
#include <optional>

class TJSONObject;

// The member as text, "" when absent: 555 and "555" both give "555".
QString TextoDoValor(const TJSONObject& json, const QString& chave);

// The member as a whole number: 1, 1.0, "1" and " 1 " all give 1; absent, empty, fractional or other
// text gives none.
std::optional<qint64> InteiroDoValor(const TJSONObject& json, const QString& chave);
