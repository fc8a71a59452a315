#pragma once
// Rows of one table inserted together as a batch: written whole or not at all, identical rows of
// one batch written once, in the order they came. The failure report sees the batch as one
// INSERT ... SELECT ... UNION SELECT statement with its values. Thread of the connection.

#include "platform/db/Params.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class TCacheLog;
class TImportacao;

// The rows as the one statement that inserts them, with their values.
QString TextoLote(const QString& tabela, const QStringList& colunas, const QList<QVariantList>& linhas);

// Which rows repeat an earlier one of the same batch, as QVariant compares them (it takes the text
// "1" for the number 1, say): those are written once, at the place of the first.
std::vector<bool> LinhasRepetidas(const QList<QVariantList>& linhas, qsizetype colunas);

class TLoteInsercao final {
public:
    TLoteInsercao(const QString& tabela, const QStringList& colunas);

    // Adds the row of the record at position `registro` of the array (from 0).
    void Adicionar(int registro, QVariantList valores);
    // Rows added since the batch was last written, identical ones included.
    int Quantidade() const { return int(FLinhas.size()); }
    bool Vazio() const { return FLinhas.isEmpty(); }

    // Writes the rows, with the batch as the log's statement, and empties the batch; a row that
    // fails raises naming its record. Run it in a unit of the import, so that it is undone whole.
    void Gravar(TImportacao& importacao, TCacheLog& log);

    // The batch as the one statement that inserts it, with its values.
    QString Texto() const;

private:
    QString FTabela;
    QStringList FColunas;
    QString FInsert;
    QList<QVariantList> FLinhas;
    QList<int> FRegistros;
    // The insert's values, kept from batch to batch: every row sets the same names again.
    TParams FValores;
};
