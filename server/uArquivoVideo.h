#pragma once
// Where downloaded videos live: one folder per company under the data folder's "videos", each file named
// by its kind ("det" product, "mark" marketing), its code and its extension. The names come from the
// gateway, so every part is checked before it becomes a path, and a name never leaves its folder.
// Any thread.

#include <QString>

namespace ArquivoVideo {

// Whether the company key is a plain name (letters, digits, "_", "-" and "." after the first
// character), fit to name a folder.
bool ChaveValida(const QString& chave);

// The company's videos folder with a trailing "/", created with its parents when missing; empty when
// the key is not a plain name (letters, digits, "_", "-" and "." after the first character) or the
// folder cannot be created.
QString Pasta(const QString& chave);

// pasta + prefixo + codigo + extensao, ".avi" standing for an empty extension; empty when the code is
// not digits alone or the extension is not a dot and 1 to 8 letters or digits.
QString Arquivo(const QString& pasta, const QString& prefixo, const QString& codigo, const QString& extensao);

} // namespace ArquivoVideo
