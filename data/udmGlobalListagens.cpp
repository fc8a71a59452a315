// Listing queries of TdmGlobal: products under the grouping rule, price tables and terms valid
// for a customer or the representative, single facts, pictures and product rankings.

#include "data/udmGlobal.h"

#include "data/uPedidoRefs.h"
#include "library/uFuncoes.h"
#include "library/util/SQLBuilder.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"

#include <QDate>
#include <QHash>
#include <QStringList>

namespace {

// The grouped name is the name of the group's first reference: with one MIN() in the query,
// SQLite takes the bare columns from the row that holds the minimum.
const char* const ColunasProduto =
    "produto, linha, linha_descricao, COUNT(*) AS padronizacoes, grupo, colecao, codigomarca, marca, "
    "cxcolet, "
    "descricao, colecao_descricao, grupo_descricao, nome_referencia AS nome, taminicial, tamfinal, "
    "buscargrpadraopedido, travargradepedido, MIN(ordem_referencia) AS ordem_referencia";

// One row per sellable variant of the listed tables; the outer level groups them into products.
const char* const ModeloReferencias =
    "SELECT [colunas] FROM ("
    "SELECT DISTINCT [produto] AS produto, referencia.linha AS linha, linha.descricao AS linha_descricao, "
    "padronizacao.codigo AS variante, referencia.grupo AS grupo, referencia.colecao AS colecao, "
    "referencia.marca AS codigomarca, marca.descricao AS marca, referencia.cxcolet AS cxcolet, "
    "[descricao] AS descricao, colecao.descricao AS colecao_descricao, grupo.descricao AS grupo_descricao, "
    "referencia.nome AS nome_referencia, referencia.rowid AS ordem_referencia, referencia.taminicial AS "
    "taminicial, referencia.tamfinal AS "
    "tamfinal, "
    "referencia.buscargrpadraopedido AS buscargrpadraopedido, referencia.travargradepedido AS "
    "travargradepedido "
    "FROM padronizacao INNER JOIN referencia ON referencia.referencia = padronizacao.produto "
    "INNER JOIN tabelaprecoprods ON tabelaprecoprods.referencia = referencia.referencia "
    "AND (tabelaprecoprods.padronizacao = padronizacao.codigo OR tabelaprecoprods.padronizacao IS NULL "
    "OR tabelaprecoprods.padronizacao = -1) AND tabelaprecoprods.codtabpreco IN ([tabelas]) "
    "LEFT JOIN marca ON marca.codigo = referencia.marca LEFT JOIN linha ON linha.codigo = referencia.linha "
    "LEFT JOIN colecao ON colecao.codigo = referencia.colecao LEFT JOIN grupo ON grupo.codigo = "
    "referencia.grupo "
    "WHERE referencia.bloqueado = 0 AND padronizacao.bloqueio [bloqpadroniz] AND referencia.emlinha "
    "[emlinha] "
    "AND COALESCE(padronizacao.semimagem, 0) = 0 AND padronizacao.ativo <> 0) x "
    "[where] GROUP BY produto [ordem]";

// The SQL pieces that make a product of a reference code under the grouping rule.
struct TAgrupamento {
    QString Produto;   // over referencia.referencia
    // Becomes the SQL literal '' as soon as codes may be merged, so a merged product carries no
    // description of a single reference.
    QString Descricao; // over referencia.descricao
    QString Separador; // bound as :agrupador when not empty
};

// Reads the grouping rule in three ways. Empty, "-1", any other negative number or remover keeps
// each reference as its own product. A number n cuts the last n characters, so rule "2" turns
// "ABC1234" into "ABC12". Any other text is a separator, and the code is cut before its first
// occurrence, so rule "-" turns "123-A" into "123".
TAgrupamento Agrupamento(const QString& regra, bool remover) {
    const QString codigo = "referencia.referencia";
    bool numero = false;
    const int n = regra.toInt(&numero);
    // Negative numbers must be caught before the numeric branch, which would otherwise lengthen
    // the code's cut instead of leaving the code alone. A lone "-" does not parse as a number and
    // so still reaches the separator branch.
    if (remover || regra == "-1" || regra.isEmpty() || (numero && n < 0))
        return {codigo, "referencia.descricao", {}};
    if (numero)
        return {QString("SUBSTR(%1, 1, CHAR_LENGTH(%1) - %2)").arg(codigo).arg(n), "''", {}};
    // The CASE keeps a code without the separator whole. INSTR gives 0 there, and cutting to
    // length -1 would leave an empty text, which would put all such codes into one product.
    return {QString("CASE WHEN INSTR(%1, :agrupador) > 0 THEN SUBSTR(%1, 1, INSTR(%1, :agrupador) - 1) "
                    "ELSE %1 END")
                .arg(codigo),
            "''", regra};
}

// The condition on a code column C that selects the rows of product :produto.
QString CondicaoProduto(const QString& regra, const QString& coluna) {
    // The rule is classified with the same tests as in Agrupamento, so a change to how a rule is
    // read has to be made in both functions.
    bool numero = false;
    const int n = regra.toInt(&numero);
    if (regra == "-1" || regra.isEmpty() || (numero && n < 0))
        return coluna + " = :produto";
    if (numero)
        return QString("SUBSTR(%1, 1, LENGTH(:produto)) = :produto").arg(coluna);
    // With the separator "-", product "123" selects "123" itself and "123-A", but not "1234",
    // because the separator must follow the product directly. Only this form contains :agrupador,
    // which is why callers look for that name in the SQL before they bind it.
    return QString("((%1 = :produto AND INSTR(%1, :agrupador) = 0) OR SUBSTR(%1, 1, LENGTH(:produto) + "
                   "LENGTH(:agrupador)) = :produto || :agrupador)")
        .arg(coluna);
}

// Year, month and day in this order make text compare like dates, which the BETWEEN in
// TabelaValida relies on when the validity columns hold the same form. An invalid date gives an
// empty text.
QString Data(const QDate& data) {
    return data.toString("yyyy-MM-dd");
}

// The conditions every valid price table meets: validity, representative and not blocked.
const QString TabelaValida =
    ":data BETWEEN tabelapreco.vigenciainicio AND tabelapreco.vigenciafim AND tabelapreco.bloqueada = 0 "
    "AND (tabelapreco.todosrepres <> 0 OR EXISTS (SELECT 1 FROM tabelaprecorepres r "
    "WHERE r.codtabelapreco = tabelapreco.id AND r.codrepres = :repres))";

// Walks the whole query and joins the codes for an IN list, for example "3,7". The list is pasted
// into the SQL text rather than bound, so each code is read as an integer first. With no rows the
// result is NULL, and IN (NULL) is true for no row. The query is left at its end.
QString ListaCodigos(TQuery& q, const char* coluna) {
    QStringList codigos;
    for (q.First(); !q.Eof(); q.Next())
        codigos << QString::number(q.FieldByName(coluna).AsInteger());
    // No table at all lists no product.
    return codigos.isEmpty() ? QStringLiteral("NULL") : codigos.join(',');
}

// The region of a state: 0 North, 1 Northeast, 2 Centre-West, 3 Southeast, 4 South, 5 none.
int RegiaoUF(const QString& uf) {
    // The position in this array is the region number, and the same number indexes
    // FRankingRegioes, so the order of the lists must not change.
    static const QStringList regioes[] = {{"AC", "AP", "AM", "PA", "RO", "RR", "TO"},
                                          {"AL", "BA", "CE", "MA", "PB", "PE", "PI", "SE", "RN"},
                                          {"DF", "GO", "MT", "MS"},
                                          {"ES", "MG", "RJ", "SP"},
                                          {"PR", "SC", "RS"}};
    for (int i = 0; i < 5; ++i)
        if (regioes[i].contains(uf.trimmed().toUpper()))
            return i;
    // An empty or unknown state ends here, so the result can always be used as an index from 0 to
    // 5.
    return 5;
}

} // namespace

// Opens q on the price tables the customer may use on the given date. Two lookups come first, for
// the customer's links and for the state, because they decide the text and the parameters of the
// final query. The caller supplies q and reads the rows from it.
void TdmGlobal::SelecionarTabelasCliente(TQuery& q, const TClienteInfo& cliente, const QDate& data,
                                         int repLogado, bool apenasSemProntaEntrega) {
    TConnection& db = Empresa();
    // When this setting is on, tables meant for all customers and tables linked to this one are
    // listed together. When it is off, the two kinds exclude each other: a customer with links
    // sees just the linked tables, and one without sees just the tables that are linked to nobody.
    const bool generica = StringToBoolean(getConfiguracao("PEDVENDA", "EXIBIR_TAB_GENERICA_CLIENTES", "N"));
    QString clientes;
    if (generica) {
        clientes = "(tabelapreco.todosclientes <> 0 OR EXISTS (SELECT 1 FROM tabelaprecoclientes c "
                   "WHERE c.codtabelapreco = tabelapreco.id AND c.codcliente = :codcliente))";
    } else {
        // The count leaves out the same tables as the final query does. Without that, a customer
        // linked only to tables with prontaentrega = 1 would count as linked and get an empty
        // list, instead of falling back to the tables without links. Dates and blocking are not
        // looked at here, so a link to an expired table still counts.
        const int vinculadas =
            db.ExecSQLScalar(QString("SELECT COUNT(*) FROM tabelaprecoclientes c INNER JOIN tabelapreco t "
                                     "ON t.id = c.codtabelapreco WHERE c.codcliente = :codcliente%1")
                                 .arg(apenasSemProntaEntrega ? " AND COALESCE(t.prontaentrega, 0) <> 1" : ""),
                             {{"codcliente", cliente.FCodigoFabrica}})
                .toInt();
        clientes =
            vinculadas == 0
                ? "NOT EXISTS (SELECT 1 FROM tabelaprecoclientes c WHERE c.codtabelapreco = tabelapreco.id)"
                : "EXISTS (SELECT 1 FROM tabelaprecoclientes c WHERE c.codtabelapreco = tabelapreco.id "
                  "AND c.codcliente = :codcliente)";
    }
    // Addresses are found by FCodigo, while the price table links use FCodigoFabrica; the two keys
    // are not interchangeable. The address with the lowest tipo wins. Without an address the state
    // is empty, and state rows then match nothing real.
    const QString uf =
        db.ExecSQLScalar("SELECT uf FROM clienteendereco WHERE cliente = :cliente ORDER BY tipo LIMIT 1",
                         {{"cliente", cliente.FCodigo}})
            .toString();
    // DISTINCT: a table with two matching validity rows is still one table.
    q.SetConnection(&db);
    // The LEFT JOIN keeps tables without any region row, and uf.tipo IS NULL accepts them for
    // every customer. A table that has region rows needs one that fits: tipo 'U' is compared with
    // the state and 'R' with the customer's region.
    q.SetSQL(QString("SELECT DISTINCT tabelapreco.* FROM tabelapreco LEFT JOIN tabelaprecoufreg uf "
                     "ON uf.codtabelapreco = tabelapreco.id WHERE %1%2 "
                     "AND (uf.tipo IS NULL OR (uf.tipo = 'U' AND uf.codregiao = :uf) "
                     "OR (uf.tipo = 'R' AND uf.codregiao = :regiao)) AND %3 ORDER BY tabelapreco.descricao")
                 .arg(TabelaValida,
                      apenasSemProntaEntrega ? " AND COALESCE(tabelapreco.prontaentrega, 0) <> 1" : "",
                      clientes));
    q.ParamByName("data", Data(data)).ParamByName("repres", repLogado).ParamByName("uf", uf);
    q.ParamByName("regiao", cliente.FRegiao);
    // The variant for a customer without links, NOT EXISTS, has no :codcliente, so the name is
    // bound only when the text contains it.
    if (q.SQL().contains(":codcliente"))
        q.ParamByName("codcliente", cliente.FCodigoFabrica);
    q.Open();
}

void TdmGlobal::ListarTabelasPrecoData(const TClienteInfo& cliente, const QDate& data, int repLogado,
                                       bool prontaEntrega) {
    // The flag is negated on the way: prontaEntrega = true adds those tables to the others, it
    // does not restrict the list to them.
    SelecionarTabelasCliente(sqlTabelasPrecoPesquisa, cliente, data, repLogado, !prontaEntrega);
}

// Has no customer to check, so neither customer links nor state and region rows limit the list.
// Only date, blocking and representative do, plus the prontaentrega flag. It fills the same query
// as ListarTabelasPrecoData, so each call replaces the other's result.
void TdmGlobal::ListarTabelasPrecoCatalogo(const QDate& data, int repLogado, bool prontaEntrega) {
    sqlTabelasPrecoPesquisa.SetConnection(&Empresa());
    sqlTabelasPrecoPesquisa.SetSQL(
        QString("SELECT DISTINCT tabelapreco.* FROM tabelapreco WHERE %1%2 ORDER BY tabelapreco.descricao")
            .arg(TabelaValida, prontaEntrega ? "" : " AND COALESCE(tabelapreco.prontaentrega, 0) <> 1"));
    sqlTabelasPrecoPesquisa.ParamByName("data", Data(data)).ParamByName("repres", repLogado).Open();
}

// Fills the bracketed places of ModeloReferencias with SQL pieces, then binds the user's values as
// parameters and opens the query. tabelas goes into the IN list as it stands, so it must be a list
// made by ListaCodigos or of the same form.
void TdmGlobal::AbrirReferencias(TQuery& query, const QString& tabelas, const TAgrupamentoOpcoes& opcoes) {
    const TAgrupamento agrupamento = Agrupamento(FAgrupar, opcoes.RemoverAgrupamento);
    TQKSQLBuilder builder;
    builder.setSQLText(ModeloReferencias);
    const auto definir = [&builder](const QString& nome, const QString& valor) {
        builder.StringParams().ParamByName(nome)->Value = valor;
    };
    definir("colunas", ColunasProduto);
    definir("produto", agrupamento.Produto);
    definir("descricao", agrupamento.Descricao);
    definir("tabelas", tabelas);
    definir("bloqpadroniz", opcoes.ExibirPadronizEstoque ? " IN ('N','P','E') " : " IN ('N','P') ");
    definir("emlinha", opcoes.SomenteEmLinha ? " = 'S'" : " in ('S','A')");
    // This condition works on the variant rows before GROUP BY. Under a grouping rule,
    // padronizacoes therefore counts only the variants that passed the filter, and the product's
    // name comes from the first reference that passed it.
    definir("where", opcoes.Filtro.isEmpty()
                         ? QString()
                         : QString("WHERE (produto LIKE :filtro OR nome_referencia LIKE :filtro)"));
    // An empty Ordem leaves the query without ORDER BY.
    definir("ordem", opcoes.Ordem);
    builder.prepareSQL();
    query.SetConnection(&Empresa());
    query.SetSQL(builder.PreparedSQLText());
    // The text may stand anywhere in the code or name, so "12" finds "A123". A % or _ inside the
    // filter works as a LIKE wildcard.
    if (!opcoes.Filtro.isEmpty())
        query.ParamByName("filtro", "%" + opcoes.Filtro + "%");
    // Separador is filled only when the product expression contains :agrupador, so the parameter
    // and its place in the SQL come and go together.
    if (!agrupamento.Separador.isEmpty())
        query.ParamByName("agrupador", agrupamento.Separador);
    query.Open();
}

// Works in two steps: it finds the customer's price tables, then lists the products that appear in
// at least one of them. A customer without a table gets an empty list, not an unrestricted one.
void TdmGlobal::ListarReferenciaCliente(TQuery& query, const QDate& data, const TClienteInfo& cliente,
                                        int repLogado, const QString& produtoFiltro,
                                        bool exibirPadronizEstoque) {
    TQuery tabelas;
    // The last argument is false, so tables with prontaentrega = 1 count here too.
    SelecionarTabelasCliente(tabelas, cliente, data, repLogado, false);
    TAgrupamentoOpcoes opcoes;
    opcoes.Filtro = produtoFiltro;
    opcoes.ExibirPadronizEstoque = exibirPadronizEstoque;
    AbrirReferencias(query, ListaCodigos(tabelas, "id"), opcoes);
}

void TdmGlobal::ListarReferenciaRepres(TQuery& query, const QDate& data, int repLogado, bool somenteEmLinha,
                                       bool removerAgrupamento, bool apenasTabProntaEnt,
                                       const QString& produtoFiltro, bool exibirPadronizEstoque) {
    // Customer links and regions play no part here. apenasTabProntaEnt narrows the tables to those
    // with prontaentrega = 1, unlike prontaEntrega in ListarTabelasPrecoData, which adds them to
    // the rest.
    TQuery tabelas(&Empresa(),
                   QString("SELECT DISTINCT tabelapreco.id FROM tabelapreco WHERE %1%2")
                       .arg(TabelaValida, apenasTabProntaEnt ? " AND tabelapreco.prontaentrega = 1" : ""));
    tabelas.ParamByName("data", Data(data)).ParamByName("repres", repLogado).Open();
    TAgrupamentoOpcoes opcoes;
    opcoes.Filtro = produtoFiltro;
    opcoes.ExibirPadronizEstoque = exibirPadronizEstoque;
    opcoes.SomenteEmLinha = somenteEmLinha;
    opcoes.RemoverAgrupamento = removerAgrupamento;
    opcoes.Ordem = "ORDER BY linha_descricao";
    AbrirReferencias(query, ListaCodigos(tabelas, "id"), opcoes);
}

// Lists the payment terms attached to a price table, and all terms with status 'L' when that gives
// nothing. The fallback also applies when the table has terms but none of them has status 'L'.
void TdmGlobal::ListarTabelaPrazoTabPreco(int tabelaPreco) {
    TQuery& q = sqlTabelaPrazoPesquisa;
    q.SetConnection(&Empresa());
    q.SetSQL("SELECT tabelaprazo.*, prazopagamento.descricao FROM tabelaprazo INNER JOIN prazopagamento "
             "ON prazopagamento.id = tabelaprazo.prazopagamento WHERE tabelaprazo.tabelapreco = :tabelapreco "
             "AND prazopagamento.status = 'L' ORDER BY prazopagamento.descricao");
    q.ParamByName("tabelapreco", tabelaPreco).Open();
    if (!q.IsEmpty())
        return;
    // The aliases imitate columns of tabelaprazo, so readers find codigo, tabelapreco,
    // prazopagamento and percacrescimo in both cases. The surcharge is 0 because no price table
    // row supplies one.
    q.Open(
        "SELECT NULL AS codigo, NULL AS tabelapreco, id AS prazopagamento, descricao, descontomax, qtdemin, "
        "valormin, 0 AS percacrescimo FROM prazopagamento WHERE status = 'L' ORDER BY descricao");
}

// Lists the other terms of the price table that are cheaper than the one with the given surcharge,
// each with the discount that moving to it would bring.
void TdmGlobal::ListarOutrosPrecos(int tabelaPreco, double acrescimo) {
    TQuery& q = sqlOutrosPrazosPesquisa;
    q.SetConnection(&Empresa());
    // Compares what remains of 100 after each percentage. With :acrescimo = 20 and percacrescimo =
    // 10 it is 100 - (80 / 90) * 100, about 11.11. A percacrescimo of 100 divides by zero, which
    // SQLite turns into NULL, so the "> 0" test drops that row.
    const QString desconto = "(100.0 - ((100.0 - :acrescimo) / (100.0 - tp.percacrescimo)) * 100.0)";
    const QString arredondado =
        QString("CASE WHEN :acrescimo < tp.percacrescimo THEN 0 ELSE ROUND(%1, 2) END").arg(desconto);
    // The filter uses the unrounded discount, while the shown value is rounded to two places.
    // QString::arg replaces only a percent sign followed by a number, so '%.2f' and ' %' reach
    // SQLite unchanged. char(10) puts the discount on a second line of outrodesc.
    q.SetSQL(QString("SELECT tp.prazopagamento, pp.descricao, tp.percacrescimo, %1 AS desconto, "
                     "pp.descricao || char(10) || 'Perc. Desconto: ' || PRINTF('%.2f', %1) "
                     "|| ' %' AS outrodesc "
                     "FROM tabelaprazo tp INNER JOIN prazopagamento pp ON pp.id = tp.prazopagamento "
                     "WHERE tp.tabelapreco = :tabelapreco AND pp.status = 'L' AND %2 > 0 "
                     "ORDER BY pp.descricao LIMIT 300")
                 .arg(arredondado, desconto));
    q.ParamByName("acrescimo", acrescimo).ParamByName("tabelapreco", tabelaPreco).Open();
}

// Separates two cases: 0 for a customer whose codigofabrica is null, and -1 when no customer has
// this code.
int TdmGlobal::ClienteFabrica(int codigo) {
    const QVariant valor = Empresa().ExecSQLScalar(
        "SELECT COALESCE(codigofabrica, 0) FROM cliente WHERE codigo = :codigo", {{"codigo", codigo}});
    return valor.isValid() ? valor.toInt() : -1;
}

// First finds the variant's code from product and padroniz, then looks for one price table that
// offers it. A product that appears in no price table counts as blocked.
bool TdmGlobal::PadronizBloqueada(const QString& prod, const QString& pad) {
    TConnection& db = Empresa();
    const QVariant codigo = db.ExecSQLScalar(
        "SELECT codigo FROM padronizacao WHERE produto = :produto AND padroniz = :padroniz LIMIT 1",
        {{"produto", prod}, {"padroniz", pad}});
    // A row with padronizacao NULL or -1 offers all variants of the product, but a row with
    // bloqueio 'S' for this variant in the same table overrides it. If table 1 has a general row
    // and a blocking row for variant 8, and table 2 has just a general row, variant 8 is still
    // free through table 2.
    const QVariant livre = db.ExecSQLScalar(
        "SELECT 1 FROM tabelaprecoprods p WHERE p.referencia = :produto "
        "AND (p.padronizacao = :codigo OR p.padronizacao IS NULL OR p.padronizacao = -1) "
        "AND NOT EXISTS (SELECT 1 FROM tabelaprecoprods b WHERE b.codtabpreco = p.codtabpreco "
        "AND b.referencia = :produto AND b.padronizacao = :codigo AND b.bloqueio = 'S') LIMIT 1",
        {{"produto", prod}, {"codigo", codigo}});
    return !livre.isValid();
}

// Expects a full reference code, not a product shortened by the grouping rule. An unknown code
// gives an empty name.
QString TdmGlobal::ReferenciaNome(const QString& ref) {
    return Empresa()
        .ExecSQLScalar("SELECT nome FROM referencia WHERE referencia = :ref", {{"ref", ref}})
        .toString();
}

namespace {

// The variants that may show a product: active, with a picture, not blocked; its main picture
// first, then plain before customisable, then by description.
const char* const CondicaoImagem =
    "padronizacao.ativo <> 0 AND padronizacao.bloqueio IN ('N','P') AND padronizacao.%1 IS NOT NULL";
// The final key, codigo, settles ties, so that referenciaThumb and CodigosThumbReferencias choose
// the same variant for a product.
const char* const OrdemImagem =
    "COALESCE(padronizacao.imgprincipalprod, 0) DESC, COALESCE(padronizacao.personalizavel, 0), "
    "padronizacao.descricao, padronizacao.codigo";

// Without a row destino keeps its old content. The Load methods that ignore the result therefore
// leave the caller's picture as it was, so a caller that reuses a buffer should clear it first.
bool CopiarBytes(TQuery& q, const char* coluna, QByteArray& destino) {
    if (q.IsEmpty())
        return false;
    destino = q.FieldByName(coluna).AsBytes();
    return true;
}

} // namespace

// Takes a product code as the grouping rule forms it and leaves at most one row in the member
// sqlReferenciaImagem. The next call replaces that row.
void TdmGlobal::referenciaThumb(const QString& codigo) {
    sqlReferenciaImagem.SetConnection(&Empresa());
    sqlReferenciaImagem.SetSQL(QString("SELECT padronizacao.thumb FROM padronizacao WHERE %1 AND %2 "
                                       "ORDER BY %3 LIMIT 1")
                                   .arg(CondicaoProduto(FAgrupar, "padronizacao.produto"),
                                        QString(CondicaoImagem).arg("thumb"), OrdemImagem));
    sqlReferenciaImagem.ParamByName("produto", codigo);
    if (sqlReferenciaImagem.SQL().contains(":agrupador"))
        sqlReferenciaImagem.ParamByName("agrupador", FAgrupar);
    sqlReferenciaImagem.Open();
}

// Maps each product to the code of the variant whose picture represents it; LerMiniatura can then
// read the picture by that code. Products without a usable picture are missing from the result.
// INDEXED BY makes SQLite refuse the query if padronizacao_galeria does not exist or cannot be
// used, so the index has to stay in step with this SQL.
QHash<QString, qint64> TdmGlobal::CodigosThumbReferencias(const QStringList& produtos) {
    // The index of the listed columns answers all but the picture's presence, which the row's
    // header tells: no picture is read.
    const QString fonte = QString("FROM padronizacao INDEXED BY padronizacao_galeria WHERE %1")
                              .arg(QString(CondicaoImagem).arg("thumb"));
    QHash<QString, qint64> codigos;
    // Recognises the ungrouped case by the text that CondicaoProduto returns. If that text is
    // changed there, it must be changed here too, or every call takes the path with one query per
    // product.
    const bool porCodigo =
        CondicaoProduto(FAgrupar, "padronizacao.produto") == "padronizacao.produto = :produto";
    if (porCodigo) {
        // One pass over every product: the first variant of each in the picture's order.
        TQuery todas(&Empresa(),
                     QString("SELECT produto, codigo FROM (SELECT padronizacao.produto, padronizacao.codigo, "
                             "ROW_NUMBER() OVER (PARTITION BY padronizacao.produto ORDER BY %1) AS ordem %2) "
                             "WHERE ordem = 1")
                         .arg(OrdemImagem, fonte));
        todas.Open();
        QHash<QString, qint64> todos;
        const int produto = todas.FieldIndex("produto");
        const int codigo = todas.FieldIndex("codigo");
        for (; !todas.Eof(); todas.Next())
            todos.insert(todas.Field(produto).AsString(), todas.Field(codigo).AsLargeInt());
        // The query covered the whole catalogue, so only the products asked for are copied.
        for (const QString& p : produtos)
            if (const auto achado = todos.constFind(p); achado != todos.cend())
                codigos.insert(p, achado.value());
        return codigos;
    }
    const QString condicao = CondicaoProduto(FAgrupar, "padronizacao.produto");
    // fonte already ends in a WHERE condition, so the product test is joined with AND. The text is
    // the same for all products; only the value of :produto changes from one turn to the next.
    const QString sql =
        QString("SELECT padronizacao.codigo %1 AND %2 ORDER BY %3 LIMIT 1").arg(fonte, condicao, OrdemImagem);
    TParams parametros;
    if (condicao.contains(":agrupador"))
        parametros.Set("agrupador", FAgrupar);
    for (const QString& produto : produtos) {
        parametros.Set("produto", produto);
        const QVariant codigo = Empresa().ExecSQLScalar(sql, parametros);
        // A product without a matching variant is left out rather than stored with code 0.
        if (codigo.isValid())
            codigos.insert(produto, codigo.toLongLong());
    }
    return codigos;
}

QByteArray TdmGlobal::LerMiniatura(qint64 codigo, const char* coluna) {
    const QString campo = QString::fromLatin1(coluna);
    // A column name cannot be a bound parameter, so it is pasted into the SQL. Callers must pass
    // one of these two names, as Q_ASSERT does nothing in release builds.
    Q_ASSERT(campo == "thumb" || campo == "thumb_med");
    return Empresa()
        .ExecSQLScalar(QString("SELECT %1 FROM padronizacao WHERE codigo = :codigo").arg(campo),
                       {{"codigo", codigo}})
        .toByteArray();
}

void TdmGlobal::LoadThumb(const QString& ref, QByteArray& imagem) {
    referenciaThumb(ref);
    CopiarBytes(sqlReferenciaImagem, "thumb", imagem);
}

// Opens sqlRef with brand, line and order settings for a product under the grouping rule. For a
// group, LIMIT 1 without ORDER BY takes whichever matching reference SQLite reaches first. The
// LEFT JOINs keep a reference that has no brand or line.
void TdmGlobal::referenciaInfo(const QString& codigo) {
    sqlRef.SetConnection(&Empresa());
    sqlRef.SetSQL(QString("SELECT referencia.marca AS codigomarca, marca.descricao AS marca, "
                          "referencia.linha AS codigolinha, linha.descricao AS linha, referencia.cxcolet, "
                          "referencia.buscargrpadraopedido, referencia.travargradepedido FROM referencia "
                          "LEFT JOIN marca ON marca.codigo = referencia.marca "
                          "LEFT JOIN linha ON linha.codigo = referencia.linha WHERE %1 LIMIT 1")
                      .arg(CondicaoProduto(FAgrupar, "referencia.referencia")));
    sqlRef.ParamByName("produto", codigo);
    if (sqlRef.SQL().contains(":agrupador"))
        sqlRef.ParamByName("agrupador", FAgrupar);
    sqlRef.Open();
}

// Looks up one exact variant and, unlike the product pictures, does not test whether it is active
// or blocked. coluna must be one of the selected columns. The result tells whether the variant
// exists, not whether it has a picture.
bool TdmGlobal::LoadPadImagem(const QString& ref, const QString& pad, const char* coluna,
                              QByteArray& imagem) {
    TQuery sqlPadImagem(&Empresa(),
                        "SELECT codigo, padroniz, descricao, produto, thumb, imagem FROM padronizacao "
                        "WHERE produto = :produto AND padroniz = :padroniz");
    sqlPadImagem.ParamByName("produto", ref).ParamByName("padroniz", pad).Open();
    return CopiarBytes(sqlPadImagem, coluna, imagem);
}

void TdmGlobal::LoadPad(const QString& ref, const QString& pad, QByteArray& imagem) {
    LoadPadImagem(ref, pad, "imagem", imagem);
}

void TdmGlobal::LoadThumbPad(const QString& ref, const QString& pad, QByteArray& imagem) {
    LoadPadImagem(ref, pad, "thumb", imagem);
}

// Compares the whole code and ignores the grouping rule, unlike LoadThumb. With the separator "-",
// "123" finds no picture that belongs only to "123-A".
void TdmGlobal::LoadRef(const QString& ref, QByteArray& imagem) {
    TQuery sqlReferencia(&Empresa(),
                         QString("SELECT padronizacao.imagem FROM padronizacao "
                                 "WHERE padronizacao.produto = :produto AND %1 ORDER BY %2 LIMIT 1")
                             .arg(QString(CondicaoImagem).arg("imagem"), OrdemImagem));
    sqlReferencia.ParamByName("produto", ref).Open();
    CopiarBytes(sqlReferencia, "imagem", imagem);
}

int TdmGlobal::DetalheInformacoes(int detalhe) {
    return Empresa()
        .ExecSQLScalar("SELECT COUNT(*) FROM padronizacaodetalheinfo WHERE detalhe = :detalhe",
                       {{"detalhe", detalhe}})
        .toInt();
}

// An unknown table gives an invalid value, which converts to 0, so the answer is false.
bool TdmGlobal::TabelaPrecoProntaEntrega(int codigo) {
    return Empresa()
               .ExecSQLScalar("SELECT prontaentrega FROM tabelapreco WHERE id = :codigo",
                              {{"codigo", codigo}})
               .toInt() != 0;
}

// Searches by the codigo column, whereas TabelaPrecoProntaEntrega and the product listings
// identify a table by id. When nothing is found, the result is a prompt to choose a table, so it
// must not be taken for a description.
QString TdmGlobal::TabelaPrecoDescricao(const QString& codigo) {
    const QVariant descricao = Empresa().ExecSQLScalar(
        "SELECT descricao FROM tabelapreco WHERE codigo = :codigo", {{"codigo", codigo}});
    return descricao.isValid() ? descricao.toString() : QStringLiteral("Selecione uma tabela de preço");
}

QString TdmGlobal::TabelaPrazoDescricao(const QString& codigo) {
    const QVariant descricao = Empresa().ExecSQLScalar(
        "SELECT descricao FROM prazopagamento WHERE codigo = :codigo", {{"codigo", codigo}});
    return descricao.isValid() ? descricao.toString() : QStringLiteral("Selecione um prazo de pagamento");
}

// Rebuilds the rankings in memory from the start, so it can be called again to refresh them.
// RegiaoRanking and RankNaRegiao read these maps and not the table. Rows arrive by rank within a
// region, so if a product appears there with ranks 3 and 9, the 3 is kept.
void TdmGlobal::CarregarRankProdutos() {
    for (auto& regiao : FRankingRegioes)
        regiao.clear();
    TQuery sqlRankProdutos(&Empresa(), "select * from rankingproduto order by regiao, rank");
    sqlRankProdutos.Open();
    // A row of an unknown region, or a second one for a product, is skipped: the ranking is only
    // shown, and one bad row should not hide the others.
    for (; !sqlRankProdutos.Eof(); sqlRankProdutos.Next()) {
        const int regiao = sqlRankProdutos.FieldByName("regiao").AsInteger();
        const QString produto = sqlRankProdutos.FieldByName("produto").AsString();
        // The range tests must come before contains, since they keep regiao from indexing outside
        // FRankingRegioes.
        if (regiao < 0 || regiao >= static_cast<int>(FRankingRegioes.size()) ||
            FRankingRegioes[regiao].contains(produto))
            continue;
        FRankingRegioes[regiao].insert(produto, sqlRankProdutos.FieldByName("rank").AsInteger());
    }
}

// Looks up the customer's region in the database on each call. For many products of one customer,
// RegiaoRanking can be called once and its result passed to RankNaRegiao, which reads only memory.
TRanking TdmGlobal::RankProduto(int cliente, const QString& produto) {
    return RankNaRegiao(RegiaoRanking(cliente), produto);
}

int TdmGlobal::RegiaoRanking(int cliente) {
    if (cliente <= 0)
        return 5;
    // Only the address with tipo '00' counts here, while SelecionarTabelasCliente takes the lowest
    // tipo present. Without such an address the state is empty and the region becomes 5.
    const QString uf = Empresa()
                           .ExecSQLScalar("SELECT uf FROM clienteendereco WHERE cliente = :cliente "
                                          "AND tipo = '00' LIMIT 1",
                                          {{"cliente", cliente}})
                           .toString();
    const int regiao = RegiaoUF(uf);
    // Region 5 also stands in for a region without ranking rows. A customer in SP belongs to
    // region 3, but gets 5 while the map of region 3 is empty.
    return FRankingRegioes[regiao].isEmpty() ? 5 : regiao;
}

// regiao is used as an index without a check, so it should come from RegiaoRanking. Index is -1
// for a product that is not ranked there, and Regiao tells the caller which ranking was used after
// any fallback.
TRanking TdmGlobal::RankNaRegiao(int regiao, const QString& produto) const {
    TRanking ranking;
    ranking.Regiao = regiao;
    ranking.Index = FRankingRegioes[regiao].value(produto, -1);
    return ranking;
}
