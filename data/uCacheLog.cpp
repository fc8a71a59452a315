/*
 * Keeps either a finished text or a function that can compose one. Setting either drops the other,
 * and the first read or Fixar runs the function and stores its result. The free functions below
 * merge a statement and its parameter values into one text.
 */
#include "data/uCacheLog.h"

#include "platform/db/Params.h"

#include <QByteArray>

void TCacheLog::Limpar() {
    FTexto.clear();
    FCompor = nullptr;
}

void TCacheLog::Definir(const QString& texto) {
    FTexto = texto;
    FCompor = nullptr;
}

void TCacheLog::Adiar(std::function<QString()> compor) {
    FTexto.clear();
    FCompor = std::move(compor);
}

void TCacheLog::Fixar() {
    if (FCompor) {
        FTexto = FCompor();
        FCompor = nullptr;
    }
}

// Both fields are mutable, so a const read can compose. The function is dropped once it has run,
// and later reads no longer touch the rows it refers to.
QString TCacheLog::Texto() const {
    if (FCompor) {
        FTexto = FCompor();
        FCompor = nullptr;
    }
    return FTexto;
}

QString LiteralSQL(const QVariant& valor) {
    // Tested before the type, since a typed null integer would otherwise print as 0.
    if (valor.isNull())
        return QStringLiteral("NULL");
    switch (valor.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QString::number(valor.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen digits keep 0.1 as 0.1 instead of 0.10000000000000001.
        return QString::number(valor.toDouble(), 'g', 15);
    case QMetaType::QByteArray:
        return "X'" + QString::fromLatin1(valor.toByteArray().toHex()) + "'";
    default: {
        QString texto = valor.toString();
        return '\'' + texto.replace('\'', QStringLiteral("''")) + '\'';
    }
    }
}

namespace {

bool ParteDeNome(QChar c) {
    return c.isLetterOrNumber() || c == '_';
}

} // namespace

QString ComandoComValores(const QString& sql, const TParams& params) {
    QString texto;
    texto.reserve(sql.size() + 16 * int(params.Values().size()));
    QChar aspas; // inside a quoted literal or name of the statement, where ":" is no parameter
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!aspas.isNull()) {
            if (c == aspas)
                aspas = QChar();
        } else if (c == '\'' || c == '"') {
            // A doubled quote closes and at once reopens the literal, so 'a'':b' stays untouched.
            aspas = c;
        } else if (c == ':' && i + 1 < sql.size() && ParteDeNome(sql[i + 1])) {
            qsizetype fim = i + 1;
            while (fim < sql.size() && ParteDeNome(sql[fim]))
                ++fim;
            const QString nome = sql.mid(i + 1, fim - i - 1);
            // A name without a value is copied as it stands, colon included.
            if (params.Has(nome)) {
                texto += LiteralSQL(params.Value(nome));
                // The loop's ++i then lands just after the name: in "x = :id", fim is 7 and i
                // becomes 6.
                i = fim - 1;
                continue;
            }
        }
        texto += c;
    }
    return texto;
}
