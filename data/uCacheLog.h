#pragma once
// The text of the last statement a table importer ran, which the catalogue update sends with a
// failure report. Writing the values into that text costs more than running most statements,
// so the text is only composed when it is read, or when the importer ends (Fixar), while the
// rows it is composed from still exist. Thread of the importer.

#include <QString>
#include <QVariant>
#include <functional>

class TParams;

class TCacheLog final {
public:
    void Limpar();
    void Definir(const QString& texto);
    // Keeps a way to compose the text; what it reads must live until Fixar or the next change.
    void Adiar(std::function<QString()> compor);
    // Composes a text that is still pending.
    void Fixar();
    QString Texto() const;

private:
    mutable QString FTexto;
    mutable std::function<QString()> FCompor;
};

// A value as an SQL literal: NULL, a number, or text in single quotes with quotes doubled.
QString LiteralSQL(const QVariant& valor);

// The statement with each ":name" replaced by its value as a literal, for reading only.
QString ComandoComValores(const QString& sql, const TParams& params);
