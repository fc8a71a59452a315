// The searches of the pickers over the company database: every value the user types reaches
// them as a bound parameter.

#include "data/udmGlobal.h"

void TdmGlobal::DefinirConsultasPesquisa() {
    sqlMarcaPesquisa.SetSQL(
        "select codigo, descricao from marca where descricao like :MARCA order by descricao");
    sqlLinhaPesquisa.SetSQL(
        "select codigo, descricao from linha where descricao like :LINHA order by descricao limit 300");
    sqlCidadePesquisa.SetSQL("select codigo, nome, uf, nome || ' / ' || uf as nome_exibir from cidade "
                             "where nome like :CIDADE and inativo = 0 order by nome limit 300");
    sqlGrupoPesquisa.SetSQL("select codigo, nome from clientegrupo where nome like :GRUPO order by nome");
    sqlRegiaoPesquisa.SetSQL("select codigo, nome from regiao where nome like :REGIAO order by nome");
    sqlPaisPesquisa.SetSQL("select codigo, nome from pais where nome like :PAIS order by nome limit 300");
    sqlDepartamentoPesquisa.SetSQL(
        "select codigo, nome from departamento where nome like :DEPTO order by nome limit 300");
    sqlRedeSocialPesquisa.SetSQL(
        "select codigo, descricao from redesocial where descricao like :REDE order by descricao limit 300");
    sqlPrepostoPesquisa.SetSQL("select codigo, nome from preposto where nome like :PREPOSTO "
                               "and representante = :REPRES order by nome");
    sqlRepresPesquisa.SetSQL("select codigo, nome from representante where nome like :REPRES order by nome");
    sqlTranspPesquisa.SetSQL("select codigo, nome from transportadora where nome like :TRANSP order by nome");
}

std::vector<TQuery*> TdmGlobal::ConsultasPesquisa() {
    return {&sqlMarcaPesquisa,    &sqlLinhaPesquisa,  &sqlCidadePesquisa,       &sqlGrupoPesquisa,
            &sqlRegiaoPesquisa,   &sqlPaisPesquisa,   &sqlDepartamentoPesquisa, &sqlRedeSocialPesquisa,
            &sqlPrepostoPesquisa, &sqlRepresPesquisa, &sqlTranspPesquisa};
}
