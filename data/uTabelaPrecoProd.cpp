/*
 * Finds the row that prices an item by running one exact linear search up to four times, from the
 * most specific pair of variant and brand to the most general.
 */
#include "data/uTabelaPrecoProd.h"

int VerificaPrecoTabela(const TTabelaPrecoProds& rows, const QString& referencia, const QString& padronizacao,
                        const QString& marca) {
    for (int i = 0; i < rows.size(); ++i) {
        const TTabelaPrecoProd& row = rows[i];
        if (row.Referencia == referencia && row.Padronizacao == padronizacao && row.Marca == marca)
            return i;
    }
    return -1;
}

int LocalizarPrecoProd(const TTabelaPrecoProds& rows, const QString& referencia, const QString& padronizacao,
                       const QString& marca) {
    const QString any;
    // Specificity beats row order: for variant "3", a row for "3" and every brand wins over an
    // earlier row for every variant.
    for (const auto& [variant, brand] : {std::pair{padronizacao, marca}, std::pair{padronizacao, any},
                                         std::pair{any, marca}, std::pair{any, any}}) {
        const int index = VerificaPrecoTabela(rows, referencia, variant, brand);
        if (index >= 0)
            return index;
    }
    return -1;
}
