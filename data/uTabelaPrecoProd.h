#pragma once
// The price rows of the price table in use, kept in memory so that pricing an item is a
// search in an array, and the one rule that finds a reference's row. Value types; any thread.

#include <QList>
#include <QString>

// One row of tabelaprecoprods of the current price table.
struct TTabelaPrecoProd {
    int Codigo = 0;
    QString Referencia;
    QString Padronizacao; // the variant's integer code as text; empty: every variant
    QString Marca;        // empty: every brand
    QString ProdCli;
    double PDescto = 0;
    QString TpComis;
    double Preco = 0;
    double VrDesconto = 0;
    double PComis = 0;
    double VrComis = 0;
    double VrAbatimento = 0;
    double DesctoPromo = 0; // the promotional discount of the price table itself
    double DesctoPromoProd = 0;
    double PrecoMin = 0;
    double PrecoMax = 0;
    double PrecoSugerido = 0;
    double VrDesctoAVista = 0;
};
using TTabelaPrecoProds = QList<TTabelaPrecoProd>;

// Index of the first row whose reference, variant and brand all equal the texts exactly
// (an empty text matches only an empty field); -1 when there is none.
int VerificaPrecoTabela(const TTabelaPrecoProds& rows, const QString& referencia, const QString& padronizacao,
                        const QString& marca);

// The row that prices a reference in a variant (its integer code as text) and brand: the
// first found of variant and brand, variant and any brand, any variant and brand, any
// variant and any brand. -1 when none applies.
int LocalizarPrecoProd(const TTabelaPrecoProds& rows, const QString& referencia, const QString& padronizacao,
                       const QString& marca);
