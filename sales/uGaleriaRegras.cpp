/*
 * Works on plain values and keeps no state between calls. Tab entries are deduplicated and sorted,
 * and a variant count with a page number becomes a slice (offset and size). A grouping rule is
 * parsed once from its text into a TRegraAgrupamento, which is then read in two ways:
 * ProdutoAgrupado cuts a code in memory, and CondicaoAgrupamento writes the matching SQL. A change
 * to either reading has to be made in both, or codes and rows will be grouped differently.
 */
#include "sales/uGaleriaRegras.h"

#include <algorithm>

QList<TAgrupamento> OrdenarAgrupamentos(const QList<TAgrupamento>& referencias) {
    QList<TAgrupamento> entradas;
    for (const TAgrupamento& ref : referencias) {
        const bool listado = std::any_of(entradas.cbegin(), entradas.cend(),
                                         [&](const TAgrupamento& e) { return e.Codigo == ref.Codigo; });
        if (!listado)
            entradas.append({ref.Codigo, ref.Codigo.isEmpty() ? QStringLiteral("OUTROS") : ref.Descricao});
    }
    // The caption "OUTROS" is sorted like the others, so the tab of the empty code can land
    // between two named ones.
    std::stable_sort(entradas.begin(), entradas.end(), [](const TAgrupamento& a, const TAgrupamento& b) {
        return QString::compare(a.Descricao, b.Descricao, Qt::CaseSensitive) < 0;
    });
    return entradas;
}

TPaginaPad PaginaPadronizacao(int registros, int pagina) {
    TPaginaPad resultado;
    pagina = std::max(0, pagina);
    resultado.Offset = 4 * pagina;
    resultado.Tamanho = 4;
    // With 9 variants ultima is 2: page 1 takes offset 4 and size 3 (4 to 6), and page 2 starts at
    // 7 with size 2.
    if (registros > 4 && registros % 4 == 1) {
        const int ultima = registros / 4; // pages 0..ultima
        if (pagina == ultima - 1) {
            resultado.Tamanho = 3;
        } else if (pagina == ultima) {
            resultado.Offset = 4 * pagina - 1;
            resultado.Tamanho = 2;
        }
    }
    // A page past the end gets size 0: 5 variants at page 3 give offset 12 and min(4, -7), raised
    // to 0.
    resultado.Tamanho = std::max(0, std::min(resultado.Tamanho, registros - resultado.Offset));
    return resultado;
}

int UltimaPaginaPad(int registros) {
    return registros >= 5 ? (registros + 3) / 4 - 1 : 0;
}

TRegraAgrupamento LerRegraAgrupamento(const QString& regra) {
    TRegraAgrupamento r;
    bool numero = false;
    // Spaces around a number are ignored, but a separator is kept exactly as given.
    const int n = regra.trimmed().toInt(&numero);
    if (regra.isEmpty() || regra == "-1" || (numero && n <= 0))
        return r;
    if (numero) {
        r.Modo = TRegraAgrupamento::Tipo::Sufixo;
        r.Sufixo = n;
    } else {
        r.Modo = TRegraAgrupamento::Tipo::Separador;
        r.Separador = regra;
    }
    return r;
}

QString ProdutoAgrupado(const TRegraAgrupamento& regra, const QString& codigo) {
    switch (regra.Modo) {
    case TRegraAgrupamento::Tipo::Sufixo:
        // A code no longer than the suffix gives an empty product.
        return codigo.left(std::max<qsizetype>(0, codigo.size() - regra.Sufixo));
    case TRegraAgrupamento::Tipo::Separador: {
        const qsizetype i = codigo.indexOf(regra.Separador);
        return i < 0 ? codigo : codigo.left(i);
    }
    case TRegraAgrupamento::Tipo::Nenhum:
        break;
    }
    return codigo;
}

QString CondicaoAgrupamento(const TRegraAgrupamento& regra, const QString& coluna) {
    switch (regra.Modo) {
    case TRegraAgrupamento::Tipo::Sufixo:
        // The product is the code less its last n characters: exactly n more than the reference.
        return QString("(LENGTH(%1) = LENGTH(:ref) + :agrupar_n AND SUBSTR(%1, 1, LENGTH(:ref)) = :ref)")
            .arg(coluna);
    case TRegraAgrupamento::Tipo::Separador:
        // INSTR compares literally, so "%", "_" or a quote in the separator mean themselves.
        return QString(
                   "(CASE WHEN INSTR(%1, :agrupar_sep) > 0 THEN SUBSTR(%1, 1, INSTR(%1, :agrupar_sep) - 1) "
                   "ELSE %1 END) = :ref")
            .arg(coluna);
    case TRegraAgrupamento::Tipo::Nenhum:
        break;
    }
    return coluna + " = :ref";
}
