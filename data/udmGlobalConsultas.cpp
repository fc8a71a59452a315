// The named queries of TdmGlobal that the screens open and read, pointed at the connection
// they run on whenever it opens or closes.

#include "data/udmGlobal.h"

// Gives query objects their SQL text and groups them so that each group can be put on a connection
// in one call. The texts are set once by name and hold placeholders such as :produto, whose values
// are supplied separately. ConsultasEmpresa and ConsultasGerenciador return pointers to the
// queries, and LigarConsultas gives one connection to whichever list it receives. Text and
// connection are thus independent: a new query needs its SQL and also a place in one of the lists,
// or LigarConsultas will not reach it.
void TdmGlobal::DefinirConsultasTelas() {
    sqlFabricas.SetSQL("select * from fabrica where inativo = 0 and representante=:repres");
    sqlConfig.SetSQL("select * from config;");
    // A row whose cnpj is NULL drops out too, since a comparison with NULL is not true.
    sqlLoginHist.SetSQL("select * from login_hist where cnpj <> '' order by cnpj");
    sqlLimparFabricas.SetSQL("select * from fabrica");

    // sum(1) counts rows, so a product with three variants gives 3; one with none has no row here
    // rather than a 0.
    sqlReferencias.SetSQL("select produto,sum(1) padronizacoes  from padronizacao group by produto");
    sqlPadroniz.SetSQL("select distinct padroniz,imagem,descricao from padronizacao where produto = :produto "
                       "and not imagem is  null");
    // Unlike sqlPadroniz, this keeps variants without a picture.
    sqlImagemPad.SetSQL("select distinct codigo,descricao,padroniz,thumb,imagem from padronizacao "
                        "where produto = :produto and padroniz=:padron ");
    sqlPadronizImagem.SetSQL("select codigo, padroniz, descricao, produto, thumb, imagem from padronizacao "
                             "where codigo = :codigo");
    sqlThumbPad.SetSQL(
        "select distinct thumb from padronizacao where produto = :produto and padroniz=:padron ");
    // In the result, marca and linha hold the names, while the codes come as codigomarca and
    // codigolinha. The left joins keep a reference whose brand or line is not stored, with a NULL
    // name.
    sqlRef.SetSQL("select marca as codigomarca,marca.descricao as marca, linha as codigolinha, "
                  "linha.descricao as linha, cxcolet from referencia left outer join marca on "
                  "(marca.codigo = referencia.marca) left join linha on (linha.codigo = referencia.linha) "
                  "where referencia=:referencia");
    sqlRefDescricao.SetSQL(
        "select referencia.referencia,referencia.nome from referencia where referencia=:REF");
    sqlPadronizTexto.SetSQL(
        "select referencia.descricao from referencia where referencia.referencia = :referencia");
    sqlReferenciaInfo.SetSQL(
        "select grupo, linha from referencia r where r.referencia = :referencia limit 1");
    // Picks one picture: the main one first, then variants that are not customisable, then by
    // description. A customisable variant with imgprincipalprod 1 therefore beats a plain one with
    // 0. COALESCE makes NULL flags count as 0.
    sqlBuscaImg.SetSQL(
        "SELECT padronizacao.imagem FROM padronizacao WHERE padronizacao.produto = :referencia "
        "AND padronizacao.ativo <> 0 AND padronizacao.bloqueio IN ('N','P') "
        "AND padronizacao.imagem IS NOT NULL ORDER BY COALESCE(padronizacao.imgprincipalprod, 0) "
        "DESC, COALESCE(padronizacao.personalizavel, 0), padronizacao.descricao LIMIT 1");
    // The column referencia holds a reference, group or line code, and tipo tells the last two
    // apart. Without the tipo tests, a group code equal to some reference's code would bring in
    // that reference's boxes.
    sqlCaixa.SetSQL("select codigo, descricao, tipo from referenciacaixa where referencia = :referencia "
                    "or (tipo = 'G' and referencia = :grupo) or (tipo = 'L' and referencia = :linha) "
                    "order by descricao");
    sqlCaixaNumeracao.SetSQL("select numero,quantidade,grupo from referenciacaixagrade where "
                             "referenciacaixa=:caixa order by grupo");
    // Institutional details come whatever the parameters; others need the reference and either the
    // all-variants flag or a link to the variant :PADRON. The CASE sends type 3 to the end, so
    // types 1, 3 and V come out as 1, V, 3.
    sqlDetalhes.SetSQL(
        "SELECT d.CODIGO, d.IMAGEM, d.THUMB, d.DESCRICAO, d.TIPO, d.EXTENSAO "
        "FROM PADRONIZACAODETALHE d WHERE (d.REFERENCIA = :REFERENCIA AND (d.TODASPADRONIZACOES <> 0 "
        "OR d.PADRONIZACAO IN (SELECT p.CODIGO FROM PADRONIZACAO p WHERE p.PRODUTO = :REFERENCIA "
        "AND p.PADRONIZ = :PADRON))) OR d.INSTITUCIONAL <> 0 "
        "ORDER BY CASE WHEN d.TIPO = '3' THEN 1 ELSE 0 END, d.TIPO");
    sqlDetalhe.SetSQL("SELECT IMAGEM FROM PADRONIZACAODETALHE WHERE CODIGO=:CODIGO");
    sqlDetalheInfo.SetSQL(
        "select codigo, cor, cor_caixa, cor_font, caixa_largura, caixa_altura, tamanho, detalhe, "
        "posx, posy, texto, titulo, alinhamento, font_size, marcador from padronizacaodetalheinfo "
        "where detalhe = :detalhe");
    sqlRef360.SetSQL(
        "select imagem from detalhe360 where detalhe=:detalhe and coluna=:coluna and linha=:linha");
    // An aggregate without GROUP BY returns one row even when nothing matches: linhas is then NULL
    // and colunas 0.
    sqlRef360Max.SetSQL(
        "select max(linha) as linhas,count(coluna) as colunas from detalhe360 where detalhe=:detalhe");
    sqlMarketing.SetSQL("select distinct codigo,thumb,descricao,imagem,extensao,tipo from marketing");
    sqlImagemMark.SetSQL("select distinct codigo,thumb,descricao,imagem from marketing where codigo=:codigo");
    sqlMarketingExportacao.SetSQL(
        "select distinct codigo,thumb,descricao,imagem,extensao,tipo from marketing where codigo=:codigo");
    sqlVideosDownload.SetSQL("select codigo as COD_DT,extensao as EXTENSAO_DT, crc as CRC_DT "
                             "from padronizacaodetalhe where tipo='V'");
    // The aliases match those of sqlVideosDownload, so both results offer the same column names.
    sqlVideosMarketing.SetSQL(
        "select codigo as COD_DT,extensao as EXTENSAO_DT, CRC AS CRC_DT from marketing where tipo='V'");
    sqlDownloadDB.SetSQL("select count(*) as registros from configuracoes;");
    sqlFilial.SetSQL("select * from filial");

    sqlTiposPedido.SetSQL("select * from tipopedido order by descricao");
    sqlPrioridades.SetSQL("select * from prioridadepedido order by descricao");
    sqlTiposCliente.SetSQL("select * from tipocliente order by descricao");
    // Types with a code of zero or below stay stored but are left out of this list.
    sqlTiposVisita.SetSQL("select * from tipovisita where codigo > 0 order by descricao");
    sqlInserirVisita.SetSQL(
        "insert into visita(data,tipo,latitude,longitude,representante,situacao,numeropedido,motivo,"
        "tipocancelamento,cliente) values (:data,:tipo,:latitude,:longitude,:representante,:situacao,"
        ":numeropedido,:motivo,:tipocancelamento,:cliente )");
    sqlContarPedidosCliente.SetSQL("select count(*) as qtde  from pedido p where p.cliente = :cliente");
    sqlSincronizar.SetSQL(SqlSincronizar());
    // The dates are compared before being formatted: as formatted text, 31/01 would sort after
    // 01/03. With no unread row, qtde is 0 and both dates are NULL.
    sqlTotalizaNotificacoes.SetSQL("select count(*) as qtde, strftime('%d/%m/%Y', max(data)) as ate, "
                                   "strftime('%d/%m/%Y', min(data)) as de "
                                   "from protocolo where lido = 0 and situacao = :situacao");
    sqlTotalizaAvisos.SetSQL(
        "select count(codigo) qtde from pedido where situacao = 'A' and prontaentrega = 0");
    sqlNotificacaoData.SetSQL("select data from protocolo where situacao = 'F' order by data limit 1");
    sqlImportar.SetSQL("select * from referencia");
    // LIKE matches the whole value unless the parameter itself brings wildcards.
    sqlClienteCNPJ.SetSQL("SELECT * FROM cliente WHERE cnpj like :cnpj");
}

// The pointers lead to this object's own queries, so the caller must not delete them or keep them
// beyond its life.
std::vector<TQuery*> TdmGlobal::ConsultasEmpresa() {
    std::vector<TQuery*> consultas{&sqlReferencias,
            &sqlPadroniz,
            &sqlImagemPad,
            &sqlPadronizImagem,
            &sqlThumbPad,
            &sqlRef,
            &sqlRefDescricao,
            &sqlPadronizTexto,
            &sqlReferenciaInfo,
            &sqlBuscaImg,
            &sqlCaixa,
            &sqlCaixaNumeracao,
            &sqlDetalhes,
            &sqlDetalhe,
            &sqlDetalheInfo,
            &sqlRef360,
            &sqlRef360Max,
            &sqlMarketing,
            &sqlImagemMark,
            &sqlMarketingExportacao,
            &sqlPadExportacao,
            &sqlVideosDownload,
            &sqlVideosMarketing,
            &sqlDownloadDB,
            &sqlFilial,
            &sqlTiposPedido,
            &sqlPrioridades,
            &sqlTiposCliente,
            &sqlTiposVisita,
            &sqlInserirVisita,
            &sqlContarPedidosCliente,
            &sqlSincronizar,
            &sqlTotalizaNotificacoes,
            &sqlTotalizaAvisos,
            &sqlNotificacaoData,
            &sqlImportar,
            &sqlTabelasPrecoPesquisa,
            &sqlTabelaPrazoPesquisa,
            &sqlOutrosPrazosPesquisa,
            &sqlReferenciaImagem,
            &sqlClienteCNPJ};
    // A query added to ConsultasPesquisa joins this list without a change here.
    for (TQuery* consulta : ConsultasPesquisa())
        consultas.push_back(consulta);
    return consultas;
}

// Kept apart from ConsultasEmpresa so that the two groups can run on different connections; a
// query in both would keep whichever was set last.
std::vector<TQuery*> TdmGlobal::ConsultasGerenciador() {
    return {&sqlFabricas, &sqlConfig, &sqlLoginHist, &sqlLimparFabricas};
}

// Entries must not be null, as each is dereferenced.
void TdmGlobal::LigarConsultas(const std::vector<TQuery*>& consultas, TConnection* conexao) {
    for (TQuery* consulta : consultas)
        consulta->SetConnection(conexao);
}
