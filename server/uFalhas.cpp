/*
 * Collects import failures as quote-free texts and builds the JSON error report from them;
 * building it leaves the list unchanged.
 */
#include "server/uFalhas.h"

#include "library/fmx/JSON.h"
#include "library/uFuncoes.h"

namespace {

QString SemAspas(QString texto) {
    texto.remove('"');
    texto.remove('\'');
    return texto;
}

// Keeps only the low byte of each UTF-16 unit: "é" (U+00E9) gives "E9", while "€" (U+20AC) gives
// "AC" and loses its high byte.
QString HexBaixo8Bits(const QString& texto) {
    QString hex;
    hex.reserve(texto.size() * 2);
    for (const QChar c : texto)
        hex += QStringLiteral("%1").arg(c.unicode() & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
    return hex;
}

} // namespace

void TFalhas::Inserir(const QString& metodo, const QString& mensagem, const QString& dataLog) {
    FItens.append({metodo, SemAspas(mensagem), HexBaixo8Bits(dataLog)});
}

QString TFalhas::Relatorio(const QString& usuario, const QString& fonte, const QString& textoChave,
                           const QString& versao) const {
    auto erros = std::make_unique<TJSONArray>();
    for (const TFalha& falha : FItens) {
        auto erro = std::make_unique<TJSONObject>();
        erro->put("method", falha.Metodo).put("message", falha.Mensagem).put("datalog", falha.DataLog);
        // Ownership moves to the array here, so erro must be complete before this line.
        erros->put(std::move(erro));
    }
    TJSONObject relatorio;
    relatorio.put("user", usuario)
        .put("source", fonte)
        .put("key", MD5(textoChave + usuario + fonte))
        .put("version", versao)
        .put("os", "Windows")
        .put("errors", std::move(erros));
    return relatorio.toString();
}
