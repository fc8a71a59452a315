/*
 * Builds the order search as one statement with its values, adding a condition for each filter
 * that is filled and each scope limit that applies. The ready-stock rule is added on every call,
 * so the where clause is never empty. The database itself assembles the summary text; its coalesce
 * calls are needed because one null would turn the whole concatenation into null.
 */
#include "lookups/uConsultaPedidos.h"

namespace {

// Four lines; the labels keep the blanks that line the values up in the list.
const char* const Resumo =
    "'Cliente:               ' || coalesce(cliente.nome, '') || char(10) || "
    "'CNPJ/CPF:          ' || coalesce(cliente.cnpj, '') || char(10) || "
    "'Núm. Pedido:     ' || case when coalesce(pedido.numero, '') = '' "
    "then 'Não sincronizado             ' else pedido.numero || '                      ' end || "
    "'N. Ped. Cliente:   ' || coalesce(pedido.numerocliente, '') || char(10) || "
    "'Código:               ' || pedido.codigo";

// A null counts as not ready stock; without coalesce the comparison would yield null and the order
// would drop out.
const char* const NaoProntaEntrega = "coalesce(pedido.prontaentrega, 0) <> 1";

} // namespace

TConsultaPesquisa ConsultaPedidos(const TFiltrosPedido& filtros, const TEscopoPedido& escopo) {
    TCondicoesSQL condicoes;
    if (!filtros.Codigo.isEmpty())
        condicoes.Adicionar("pedido.codigo = :codigo", {{"codigo", filtros.Codigo}});
    if (!filtros.NumPedCliente.isEmpty())
        condicoes.Adicionar("pedido.numerocliente = :numerocliente",
                            {{"numerocliente", filtros.NumPedCliente}});
    if (!filtros.Numero.isEmpty())
        condicoes.Adicionar("pedido.numero = :numero", {{"numero", filtros.Numero.toUpper()}});
    // Both dates are needed, as one alone filters nothing; "between" includes both ends.
    if (filtros.EmissaoInicio.isValid() && filtros.EmissaoFim.isValid())
        condicoes.Adicionar("pedido.emissao between :inicio and :fim",
                            {{"inicio", filtros.EmissaoInicio.toString("yyyy-MM-dd")},
                             {"fim", filtros.EmissaoFim.toString("yyyy-MM-dd")}});
    if (!filtros.Cliente.isEmpty())
        condicoes.Adicionar("cliente.nome like :cliente",
                            {{"cliente", "%" + filtros.Cliente.toUpper() + "%"}});
    // The fair's representative is not held to his own orders. The setting is text, so the number
    // is converted for the comparison.
    if (escopo.Repres > 0 && QString::number(escopo.Repres) != escopo.RepresentanteFeira)
        condicoes.Adicionar("pedido.representante = :repres", {{"repres", escopo.Repres}});
    if (escopo.Preposto > 0)
        condicoes.Adicionar("pedido.preposto = :preposto", {{"preposto", escopo.Preposto}});
    if (!escopo.Situacao.isEmpty())
        condicoes.Adicionar("pedido.situacao = :situacao", {{"situacao", escopo.Situacao}});
    // When ready stock is hidden, this already satisfies the next condition; when it is shown, the
    // next one still demands a number from those orders.
    if (!escopo.ExibirProntaEntrega)
        condicoes.Adicionar(NaoProntaEntrega);
    // A ready-stock order the server has not confirmed is no order yet.
    condicoes.Adicionar(QString("(%1 or coalesce(pedido.numero, '') <> '')").arg(NaoProntaEntrega));
    if (escopo.Tabelas)
        condicoes.AdicionarEm("pedido.tabelapreco", "tabela", *escopo.Tabelas);

    // Both texts go into one arg call, which fills the markers in a single pass, so a percent sign
    // inside the inserted SQL is not taken for a marker.
    return {QString("select pedido.*, cliente.nome, %1 as descpedido from pedido "
                    "inner join cliente on pedido.cliente = cliente.codigo%2 limit 300")
                .arg(Resumo, condicoes.Where()),
            condicoes.Params()};
}
