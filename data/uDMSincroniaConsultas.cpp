// The SQL of the module's named queries. Every value travels as a bound parameter.

#include "data/uDMSincronia.h"

// Gives the queries their text and opens none of them. Callers bind parameters and read columns by
// name, so a parameter or alias renamed here must be renamed in the loaders and savers too; the
// compiler cannot spot a mismatch.
void TdmSincronia::DefinirConsultas() {
    // Left joins keep the order's row when its brand or customer is not in the tables;
    // CarregarPedido takes an empty result to mean that there is no such order. The brand table is
    // joined twice, as m for the order's brand and as cm for the customer's, and the aliases keep
    // those columns apart from the ones in p.*.
    sqlPedido.SetSQL(
        "SELECT p.*, m.descricao AS marca_descricao, c.nome AS cliente_nome, "
        "c.codigofabrica AS cliente_fabrica, c.marca AS cliente_marca, c.regiao AS cliente_regiao, "
        "c.cnpj AS cliente_cnpj, cm.descricao AS cliente_marcaDescricao "
        "FROM pedido p LEFT JOIN marca m ON m.codigo = p.marca "
        "LEFT JOIN cliente c ON c.codigo = p.cliente LEFT JOIN marca cm ON cm.codigo = c.marca "
        "WHERE p.codigo = :codigo");
    sqlTabelaPreco.SetSQL("SELECT * FROM tabelapreco WHERE id = :tabela");
    // The sort matters: CompletarItemPedido numbers the items in the order in which these rows
    // arrive.
    sqlPedidoItem.SetSQL(
        "SELECT i.*, m.descricao AS marca_descricao FROM pedidoitem i "
        "LEFT JOIN marca m ON m.codigo = i.marca WHERE i.pedido = :pedido ORDER BY i.codigo");
    sqlPedidoItemGrade.SetSQL("SELECT * FROM pedidoitemgrade WHERE pedidoitem = :pedidoitem ORDER BY codigo");
    // Sorted by code so that the instalments come back in a steady order; GravarParcelasPedido
    // also takes from here the codes already stored.
    sqlPedidoParcelas.SetSQL("SELECT * FROM pedidoparcelas WHERE pedido = :pedido ORDER BY codigo");
    // Every column but the pictures, which nobody reads through this query.
    sqlValidarPadronizacao.SetSQL(
        "SELECT codigo, ativo, descricao, produto, bloqueio, padroniz, personalizavel, "
        "personalizacoes, semimagem, imgprincipalprod FROM padronizacao "
        "WHERE produto = :produto AND padroniz = :padronizacao");
    // Finds the variant by its numeric code, which is what a stored item holds. sqlPadronDescricao
    // gives the same columns by reference and variant text, for orders read from JSON.
    sqlPadronizacaoDescricao.SetSQL(
        "SELECT p.padroniz, p.descricao, r.cxcolet FROM padronizacao p "
        "LEFT JOIN referencia r ON r.referencia = p.produto WHERE p.codigo = :CODIGO");
    sqlConfiguracao.SetSQL("SELECT * FROM configuracoes WHERE grupo = :grupo AND parametro = :parametro");
    sqlPreposto.SetSQL("SELECT * FROM preposto WHERE codigo = :preposto");
    // Here marca is the brand's description and codigomarca its code. In sqlCadCliente marca is
    // the code, so the two queries cannot stand in for each other.
    sqlCliente.SetSQL(
        "SELECT c.marca AS codigomarca, m.descricao AS marca, c.codigo, c.codigofabrica, c.nome, "
        "c.lcred, c.transportadora, c.preposto, c.tipofrete, c.datacadastro, c.datafundacao, "
        "c.fantasia, c.cnpj, c.ie, c.regimetributario, c.fone, c.fax, c.tipo, c.grupo, "
        "c.suframainscricao, c.suframavalidade, c.homepage, c.email, c.bloqueado, c.representante, "
        "c.regiao, c.latitude, c.longitude, c.obsrepres, c.situacao, g.nome AS grupo_descricao, "
        "c.ultimatabela, c.ultimoprazo, c.bloq "
        "FROM cliente c LEFT JOIN marca m ON m.codigo = c.marca "
        "LEFT JOIN clientegrupo g ON g.codigo = c.grupo WHERE c.codigo = :cliente");
    sqlNFTriangular.SetSQL(
        "SELECT codigo, codigofabrica, nome, preposto, cnpj, bloqueado, representante, situacao "
        "FROM cliente WHERE codigo = :cliente");
    // The term's own limits get names ending in "prazo" so that they do not collide with columns
    // of tp.*. A term not offered under the given price table yields no row, whereas
    // sqlPrazoPagamento finds the term without regard to the table.
    sqlTabelaPrazo.SetSQL("SELECT tp.*, pp.descricao, pp.descontomax AS desctomaxprazo, "
                          "pp.valormin AS valorminprazo, pp.qtdemin AS qtdeminprazo, "
                          "pp.valorminparc AS valorminparcprazo, pp.qtdparcelas AS qtdparcelasprazo "
                          "FROM tabelaprazo tp LEFT JOIN prazopagamento pp ON pp.id = tp.prazopagamento "
                          "WHERE tp.tabelapreco = :tabelapreco AND tp.prazopagamento = :prazo");
    sqlPrazoPagamento.SetSQL("SELECT * FROM prazopagamento WHERE prazopagamento.id = :prazo");
    sqlRepresentante.SetSQL("SELECT * FROM representante WHERE codigo = :codigo");
    sqlTransportadora.SetSQL("SELECT * FROM transportadora WHERE codigo = :codigo");
    sqlPedidoItemPersonalizacoes.SetSQL(
        "SELECT * FROM pedidopersonalizacoes WHERE item = :item ORDER BY codigo");
    // SQLite keeps this value for each connection, so it has to be read on the connection that did
    // the insert and before the next insert there.
    sqlUltimoID.SetSQL("SELECT last_insert_rowid() AS id");
    // PreencheCores copies the rows as they come, so this sort is also the order of FListaCores.
    sqlCores.SetSQL("SELECT * FROM cores ORDER BY descricao");
    // Ready-stock rows ('S') stay out, and so does a row naming a variant that its reference
    // lacks (the import writes -1 for those), or a reference that has no variant at all.
    sqlTabelaPrecoProd.SetSQL("SELECT p.* FROM tabelaprecoprods p WHERE p.codtabpreco = :tabela "
                              "AND (p.prontaentrega = '' OR p.prontaentrega = 'N') "
                              "AND EXISTS (SELECT 1 FROM padronizacao v WHERE v.produto = p.referencia "
                              "AND (p.padronizacao IS NULL OR v.codigo = p.padronizacao)) "
                              "ORDER BY p.codigo");
    sqlTabelaPrecoClientes.SetSQL("SELECT * FROM tabelaprecoclientes WHERE codtabelapreco = :tabela");
    sqlTabelaPrecoUFReg.SetSQL("SELECT * FROM tabelaprecoufreg WHERE codtabelapreco = :tabela");
    sqlTabelaPrecoDescontos.SetSQL("SELECT * FROM tabelaprecodescontos "
                                   "WHERE codtabelapreco = :tabela AND prazopagamento = :prazo");
    sqlVisita.SetSQL("SELECT * FROM visita WHERE codigo = :CODIGO");
    // Columns come under their table names, with marca, grupo and regiao as codes, which is how
    // GravarCliente writes them back.
    sqlCadCliente.SetSQL("SELECT * FROM cliente WHERE codigo = :codigo");
    // The sort decides where CarregarCliente puts an address of unknown type. A row of type "05"
    // comes after "03" and so takes slot 1, over the address of type "03".
    sqlClienteEndereco.SetSQL("SELECT * FROM clienteendereco WHERE cliente = :cliente ORDER BY tipo");
    sqlClienteContato.SetSQL("SELECT * FROM clientecontato WHERE cliente = :cliente ORDER BY codigo");
    // LIKE lets a bound "%" list all the groups while a plain code finds just that one; a "_"
    // inside a code would also act as a wildcard. The same goes for the region, country,
    // department and social network queries.
    sqlGrupoCliente.SetSQL("SELECT * FROM clientegrupo WHERE codigo LIKE :grupo");
    sqlRegiao.SetSQL("SELECT * FROM regiao WHERE codigo LIKE :regiao");
    sqlPais.SetSQL("SELECT * FROM pais WHERE codigo LIKE :pais");
    sqlDepartamento.SetSQL("SELECT * FROM departamento WHERE codigo LIKE :depto");
    sqlProtocolo.SetSQL(
        "SELECT * FROM protocolo WHERE situacao = 'A' OR situacao = 'E' ORDER BY tipo, chave");
    // Serves the JSON form of CarregarPedido, which knows only the customer's code. The brand's
    // description is not joined in, so that method asks Marca for it.
    sqlClientePedido.SetSQL(
        "SELECT nome AS CLIENTE_NOME, codigofabrica AS CLIENTE_FABRICA, marca AS CLIENTE_MARCA, "
        "regiao AS CLIENTE_REGIAO, cnpj AS CLIENTE_CNPJ FROM cliente WHERE codigo = :CODIGO");
    sqlMarcas.SetSQL("SELECT codigo AS CODIGO, descricao AS DESCRICAO FROM marca WHERE codigo = :CODIGO");
    sqlPadronDescricao.SetSQL("SELECT p.padroniz, p.descricao, r.cxcolet FROM padronizacao p "
                              "LEFT JOIN referencia r ON r.referencia = p.produto "
                              "WHERE p.produto = :PRODUTO AND p.padroniz = :PADRON");
    // COUNT gives one row even for a table without terms, so the reader gets 0 and not an empty
    // result.
    sqlQtdePrazosTabPreco.SetSQL("SELECT COUNT(*) AS qtde FROM tabelaprazo WHERE tabelapreco = :tabelapreco");
    sqlRedeSocial.SetSQL("SELECT * FROM redesocial WHERE codigo LIKE :rede");
    sqlTabelaPrecoProdPrazo.SetSQL(
        "SELECT valordescto AS VALORDESCTO, valoracresc AS VALORACRESC "
        "FROM tabelaprecoprodsprazo "
        "WHERE tabelaprecoprod = :ID_TAB_PRECO_PROD AND prazopagamento = :ID_PRAZO_PAGTO");
    // The NULL test is needed because NULL <> 1 is not true in SQL, and a row whose atualizando
    // was never set would otherwise drop out.
    sqlGerenciadorSincronia.SetSQL(
        "SELECT DISTINCT codigo, webservice, webservicelocal, caminhobanco, representante, "
        "codrepresfabrica, tipo, sincronizando FROM fabrica "
        "WHERE inativo = 0 AND (atualizando <> 1 OR atualizando IS NULL)");
    // The flag is compared as the text 'false', not as a number. The inner join leaves out an
    // access whose user has no representative row, since there would be no cnpj to go with it.
    sqlGerenciadorAcessos.SetSQL(
        "SELECT l.id, l.usuario, l.mv, l.enviado, r.cnpj, l.horario FROM log_acesso l "
        "INNER JOIN representante r ON l.usuario = r.codigo WHERE l.enviado = 'false'");
}

// Points at members, so the module keeps ownership and the pointers last only as long as it does.
// sqlGerenciadorSincronia and sqlGerenciadorAcessos are not in the list, so whatever a caller does
// to these queries does not reach those two. A query added to the module must be entered here as
// well if it is to be treated like the rest.
std::vector<TQuery*> TdmSincronia::QueriesEmpresa() {
    return {&sqlPedido,
            &sqlTabelaPreco,
            &sqlPedidoItem,
            &sqlPedidoItemGrade,
            &sqlPedidoParcelas,
            &sqlValidarPadronizacao,
            &sqlPadronizacaoDescricao,
            &sqlConfiguracao,
            &sqlPreposto,
            &sqlCliente,
            &sqlNFTriangular,
            &sqlTabelaPrazo,
            &sqlPrazoPagamento,
            &sqlRepresentante,
            &sqlTransportadora,
            &sqlPedidoItemPersonalizacoes,
            &sqlUltimoID,
            &sqlCores,
            &sqlTabelaPrecoProd,
            &sqlTabelaPrecoClientes,
            &sqlTabelaPrecoUFReg,
            &sqlTabelaPrecoDescontos,
            &sqlVisita,
            &sqlCadCliente,
            &sqlClienteEndereco,
            &sqlClienteContato,
            &sqlGrupoCliente,
            &sqlRegiao,
            &sqlPais,
            &sqlDepartamento,
            &sqlProtocolo,
            &sqlUpdateConfig,
            &sqlClientePedido,
            &sqlMarcas,
            &sqlPadronDescricao,
            &sqlQtdePrazosTabPreco,
            &sqlRedeSocial,
            &sqlTabelaPrecoProdPrazo};
}
