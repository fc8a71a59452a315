#pragma once
// The gallery's counting rules, apart from its widgets: the variant pages of the portrait page,
// the order of the tabs, and the product condition of a grouping rule. Any thread.

#include <QList>
#include <QString>

// One tab to create: the code it stands for and its caption.
struct TAgrupamento {
    QString Codigo;
    QString Descricao;
};

// The tab entries from the references' (code, description) pairs in list order: an empty code
// reads "OUTROS", a code already listed is skipped (its first description counts), and the
// entries are ordered by description, character by character, keeping the list order of equals.
QList<TAgrupamento> OrdenarAgrupamentos(const QList<TAgrupamento>& referencias);

// The portrait page of variants: four a page, except that a count of 4k + 1 (above 4) ends with
// pages of 3 and 2 so that no page shows a single variant.
struct TPaginaPad {
    int Offset = 0;
    int Tamanho = 0;
};
TPaginaPad PaginaPadronizacao(int registros, int pagina);
// The last page the arrows reach for that many variants (0 below 5).
int UltimaPaginaPad(int registros);

// How a grouping rule makes a product of a longer code: none ("-1", empty or negative), the code
// without its last N characters, or the code before the first occurrence of a separator.
struct TRegraAgrupamento {
    enum class Tipo { Nenhum, Sufixo, Separador } Modo = Tipo::Nenhum;
    int Sufixo = 0;
    QString Separador;
};
TRegraAgrupamento LerRegraAgrupamento(const QString& regra);
// The product a code belongs to under the rule.
QString ProdutoAgrupado(const TRegraAgrupamento& regra, const QString& codigo);
// An SQL condition on the column that holds the rows of product :ref under the rule; the rule's
// values are bound as :agrupar_n or :agrupar_sep (see VincularAgrupamento).
QString CondicaoAgrupamento(const TRegraAgrupamento& regra, const QString& coluna);
