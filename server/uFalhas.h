#pragma once
// The tables of a catalogue update that could not be imported, recorded for the central service's
// error report: each with its table's label, its message and the importer's last statement.
// The thread of the update task.

#include <QList>
#include <QString>

struct TFalha {
    QString Metodo;
    QString Mensagem; // without quotes, so that the report never needs them escaped
    QString DataLog;  // each character's low 8 bits as two upper-case hexadecimal digits
};

class TFalhas final {
public:
    void Inserir(const QString& metodo, const QString& mensagem, const QString& dataLog);
    void Limpar() { FItens.clear(); }
    bool Vazia() const { return FItens.isEmpty(); }
    const QList<TFalha>& Itens() const { return FItens; }

    // The report as the central service reads it ("user", "source", "key", "version", "os",
    // "errors"); `key` is the MD5 of the agreed text, the user and the source.
    QString Relatorio(const QString& usuario, const QString& fonte, const QString& textoChave,
                      const QString& versao) const;

private:
    QList<TFalha> FItens;
};
