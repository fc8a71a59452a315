/*
 * Builds the customer search from the typed filters and the user's scope, reads the company
 * settings that shape this scope, and pairs up the captions of a row's second line.
 * LerEscopoCliente has to run before ConsultaClientes, because the price-table rule relies on the
 * count it leaves in the scope, and it needs TabPreco filled in beforehand. Each rule that applies
 * adds a condition with its values, and the conditions are joined by "and".
 */
#include "lookups/uConsultaClientes.h"

#include "data/uDMSincroniaConfig.h"
#include "data/udmGlobal.h"
#include "library/uFuncoes.h"
#include "platform/db/Query.h"

namespace {

const char* const ClientesDaTabela =
    "cliente.codigofabrica in (select distinct codcliente from tabelaprecoclientes "
    "where codtabelapreco = :tabpreco)";

// "Recife / PE" is bound as "Recife" and "PE"; without a slash the state is bound as an empty
// text. The condition names clienteendereco, so the statement must join that table, which
// ConsultaClientes does under the same test.
void CondicaoCidade(const QString& cidade, TCondicoesSQL& condicoes) {
    const QStringList partes = cidade.split('/');
    const QString uf = partes.size() > 1 ? partes[1].trimmed() : QString();
    condicoes.Adicionar("clienteendereco.cidade = :cidade and clienteendereco.uf = :uf",
                        {{"cidade", partes[0].trimmed()}, {"uf", uf}});
}

void CondicaoEscopo(const TEscopoCliente& escopo, TCondicoesSQL& condicoes) {
    if (escopo.RepresentanteFeira || escopo.NFTriangular)
        return;
    const TParams repres{{"repres", escopo.Repres}};
    const TParams preposto{{"preposto", escopo.Preposto}};
    // With this switch on, at most one condition is added: type "G" is not restricted, type "P"
    // with Preposto 7 gets the customers that have 7 in either column, and the others fall back to
    // Repres. The return keeps the rules below, where both conditions can apply at once, from
    // narrowing the list further.
    if (escopo.CidadesAtendidas) {
        if (escopo.TipoRepres == "G")
            return;
        if (escopo.TipoRepres == "P" && escopo.Preposto > 0)
            condicoes.Adicionar("(cliente.representante = :preposto or cliente.preposto = :preposto)",
                                preposto);
        else if (escopo.Repres > 0)
            condicoes.Adicionar("cliente.representante = :repres", repres);
        return;
    }
    if (escopo.Repres > 0)
        condicoes.Adicionar("cliente.representante = :repres", repres);
    if (escopo.Preposto > 0)
        condicoes.Adicionar("cliente.preposto = :preposto", preposto);
}

void CondicaoTabela(const TEscopoCliente& escopo, TCondicoesSQL& condicoes) {
    if (escopo.TabPreco <= 0)
        return;
    const TParams tabela{{"tabpreco", escopo.TabPreco}};
    // The generic case is tested first because LerEscopoCliente leaves the count at 0 for it
    // without asking the database. Otherwise a count of 0 lists the customers bound to no price
    // table at all, and a higher one only those bound to this table. The "is not null" matters: a
    // single null inside "not in" would keep the condition from ever being true.
    if (escopo.TabelaGenerica)
        condicoes.Adicionar(QString("(exists (select 1 from tabelapreco where id = :tabpreco and "
                                    "todosclientes <> 0) or %1)")
                                .arg(ClientesDaTabela),
                            tabela);
    else if (escopo.ClientesDaTabela < 1)
        condicoes.Adicionar("cliente.codigofabrica not in (select distinct codcliente from "
                            "tabelaprecoclientes where codcliente is not null)");
    else
        condicoes.Adicionar(ClientesDaTabela, tabela);
}

} // namespace

TConsultaPesquisa ConsultaClientes(const TFiltrosCliente& filtros, const TEscopoCliente& escopo) {
    TCondicoesSQL condicoes;
    if (!filtros.CNPJ.isEmpty())
        condicoes.Adicionar("cliente.cnpj = :cnpj", {{"cnpj", filtros.CNPJ}});
    if (!filtros.Codigo.isEmpty())
        condicoes.Adicionar("cliente.codigofabrica = :codigo", {{"codigo", filtros.Codigo}});
    if (!filtros.Nome.isEmpty())
        condicoes.Adicionar("cliente.nome like :nome", {{"nome", "%" + filtros.Nome + "%"}});
    if (!filtros.Grupo.isEmpty())
        condicoes.Adicionar("cliente.grupo = :grupo", {{"grupo", filtros.Grupo}});
    if (!filtros.Cidade.isEmpty())
        CondicaoCidade(filtros.Cidade, condicoes);
    CondicaoEscopo(escopo, condicoes);
    CondicaoTabela(escopo, condicoes);

    QString sql = "select cliente.*, representante.nome as representante_nome from cliente "
                  "left join representante on representante.codigo = cliente.representante";
    // Joined only for a city filter, so that customers without an address of type '00' still
    // appear in the other searches.
    if (!filtros.Cidade.isEmpty())
        sql += " inner join clienteendereco on cliente.codigo = clienteendereco.cliente "
               "and clienteendereco.tipo = '00'";
    sql += condicoes.Where() + " order by cliente.nome limit 300";
    return {sql, condicoes.Params()};
}

void LerEscopoCliente(TdmGlobal& global, const TConfig& config, TQuery& consulta, TEscopoCliente& escopo) {
    escopo.RepresentanteFeira = global.getConfiguracao("PEDVENDA", "REPRESENTANTE_FEIRA", "-1") ==
                                QString::number(config.FRepresentante.FCodigo);
    escopo.TabelaGenerica =
        StringToBoolean(global.getConfiguracao("PEDVENDA", "EXIBIR_TAB_GENERICA_CLIENTES", "N"));
    escopo.CidadesAtendidas =
        StringToBoolean(global.getConfiguracao("CADASTRO_CLIENTE", "UTILIZAR_CIDADES_ATENDIDAS", "N"));
    escopo.TipoRepres = config.FTipoRepres;
    // Reset before the early return, so that a scope used again does not keep the count of an
    // earlier table.
    escopo.ClientesDaTabela = 0;
    if (escopo.TabPreco <= 0 || escopo.TabelaGenerica)
        return;
    consulta.Close();
    consulta.SetSQL("select count(*) as REG from tabelaprecoclientes where codtabelapreco = :tabpreco");
    consulta.ParamByName("tabpreco", escopo.TabPreco).Open();
    escopo.ClientesDaTabela = consulta.IsEmpty() ? 0 : consulta.FieldByName("REG").AsInteger();
    consulta.Close();
}

QList<std::pair<QString, QString>> DetalheCliente(const QString& cnpj, const QString& representante) {
    return {{"CNPJ:", cnpj},
            {"Repres:", representante.isEmpty() ? QStringLiteral("NENHUM REPRESENTANTE VINCULADO.") : representante}};
}
