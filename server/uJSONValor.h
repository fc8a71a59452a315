#pragma once
// Reading members that servers send either as numbers or as texts. Pure functions; any thread.

#include <QString>

class TJSONObject;

// The member as text, "" when absent: 555 and "555" both give "555".
QString TextoDoValor(const TJSONObject& json, const QString& chave);
