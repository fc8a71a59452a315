// The searches of the pickers over the company database: every value the user types reaches
// them as a bound parameter.

#include "data/udmGlobal.h"

// Sets the text of the searches; the parameter names are what the callers bind, so renaming one
// here means changing its callers. The like comparisons take the value as it comes, with wildcards
// left to the caller: "%AB%" finds AB anywhere, "AB" only a text that is exactly that. Where a
// limit of 300 stands, it cuts the sorted list, and a narrower text is needed to reach later rows.
void TdmGlobal::DefinirConsultasPesquisa() {
    sqlMarcaPesquisa.SetSQL(
        "select codigo, descricao from marca where descricao like :MARCA order by descricao");
    sqlLinhaPesquisa.SetSQL(
        "select codigo, descricao from linha where descricao like :LINHA order by descricao limit 300");
    // nome_exibir joins the state to the name, so cities with the same name can be told apart,
    // such as "Bonito / MS" and "Bonito / PE".
    sqlCidadePesquisa.SetSQL("select codigo, nome, uf, nome || ' / ' || uf as nome_exibir from cidade "
                             "where nome like :CIDADE and inativo = 0 order by nome limit 300");
    sqlGrupoPesquisa.SetSQL("select codigo, nome from clientegrupo where nome like :GRUPO order by nome");
    sqlRegiaoPesquisa.SetSQL("select codigo, nome from regiao where nome like :REGIAO order by nome");
    sqlPaisPesquisa.SetSQL("select codigo, nome from pais where nome like :PAIS order by nome limit 300");
    sqlDepartamentoPesquisa.SetSQL(
        "select codigo, nome from departamento where nome like :DEPTO order by nome limit 300");
    sqlRedeSocialPesquisa.SetSQL(
        "select codigo, descricao from redesocial where descricao like :REDE order by descricao limit 300");
    // Here :REPRES is the code of a representative and is compared for equality, whereas in
    // sqlRepresPesquisa the same parameter name takes a text for like.
    sqlPrepostoPesquisa.SetSQL("select codigo, nome from preposto where nome like :PREPOSTO "
                               "and representante = :REPRES order by nome");
    sqlRepresPesquisa.SetSQL("select codigo, nome from representante where nome like :REPRES order by nome");
    sqlTranspPesquisa.SetSQL("select codigo, nome from transportadora where nome like :TRANSP order by nome");
    // The variants of the price tables' products, each once; a variant blocked in a table is not
    // offered through that table.
    sqlPadronizPesquisa.SetSQL(
        "select distinct p.* from padronizacao p inner join tabelaprecoprods tp on "
        "(p.codigo = tp.padronizacao or tp.padronizacao is null) and p.produto = tp.referencia "
        "where p.produto like :REF and p.padroniz like :PAD and p.bloqueio in ('N', 'P', 'E') "
        "and tp.codtabpreco not in (select b.codtabpreco from tabelaprecoprods b where "
        "b.referencia = p.produto and b.padronizacao = p.codigo and b.bloqueio = 'S' "
        "and b.codtabpreco is not null) order by p.descricao");
}

// Gathers the search queries so that they can be handled in one loop. Three of them,
// sqlClientePesquisa, sqlPedidoPesquisa and sqlRefPesquisa, get no text from
// DefinirConsultasPesquisa. The pointers refer to members of this object: they are not to be
// deleted and are valid only as long as it lives. A new search has to be added here too.
std::vector<TQuery*> TdmGlobal::ConsultasPesquisa() {
    return {&sqlMarcaPesquisa,    &sqlLinhaPesquisa,  &sqlCidadePesquisa,       &sqlGrupoPesquisa,
            &sqlRegiaoPesquisa,   &sqlPaisPesquisa,   &sqlDepartamentoPesquisa, &sqlRedeSocialPesquisa,
            &sqlPrepostoPesquisa, &sqlRepresPesquisa, &sqlTranspPesquisa,       &sqlClientePesquisa,
            &sqlPedidoPesquisa,   &sqlRefPesquisa,    &sqlPadronizPesquisa};
}
