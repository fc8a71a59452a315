#include "tests/data/ImportacaoFixture.h"

#include "data/uImportacao.h"

#include <QRegularExpression>

namespace {

QString Preco(int id, const QString& padroniz, const QString& preco = "100.50") {
    return QString(R"({"ID_TP":"%1","PADRON_TP":"%2","PDESCTO_TP":"0","PRECO_TP":"%3","VRDESCTO_MAX_TP":"1",
        "PCOMIS_TP":"5","VRCOMIS_TP":"0","VRABATIMENTO_TP":"0","PRECO_MIN_TP":"90","PRECO_MAX_TP":"110",
        "PROD_TP":"R1","TPCOMIS_TP":"P","PRODCLI_TP":"","BLOQUEIO_TP":"N","PDESCTO_PROM_PROD_TP":"0",
        "PRECO_SUGERIDO_TP":"199.9","VRDESCTO_AVISTA_TP":"0","MARCA_TP":"M","PRONTAENTREGA_TP":"N"})")
        .arg(id)
        .arg(padroniz, preco);
}

// Child rows take codes of their own table's id, so several tables never share one.
QString Tabela(int id, const QString& produtos, const QString& flags = "true",
               bool comRepresentantes = true) {
    return QString(R"({"ID_TP":"%1","COD_TP":"T%1","DESC_TP":"Tabela %1","PDESCTO_PROM_TP":"2.5",
        "ALTERAR_COMIS_TP":%3,"VIGENCIA_INI_TP":"01/01/2024","VIGENCIA_FIM_TP":"",
        "ABAT_COMIS_PROP_DESCTO_TP":%3,"ABAT_COMIS_PROP_DESCTO_PREP_TP":%3,"PERC_DESCTO_ABAT_COMIS_TP":"10",
        "TODOS_REPRES_TP":%3,"TODOS_CLIENTES_TP":%3,"STATUS_TP":"B","PRONTA_ENTREGA_TP":%3,
        "PRODUTOS_TP":%2,
        "PRODUTOS_PRAZOS_TP":[{"ID_PZ":"%1","ID_TABELA_PRECOS_PZ":"%1","ID_TABELA_PRECOS_PRODS_PZ":"1",
            "ID_PRAZOPAGTO_PZ":"3","VR_DESCTO_PZ":"1.5","VR_ACRESC_PZ":"0"}],
        "REGIOES_TP":[{"ID_UR":"%1","COD_UR":"RS","TIPO_UR":"U"}],
        "DESCONTOS_TP":[{"ID_TD":"%1","COMIS_FAT_TD":"5","COMIS_REC_TD":"0","COMIS_FAT_PREP_TD":"1",
            "COMIS_REC_PREP_TD":"0","QTDE_MIN_TD":"12","VALOR_MIN_TD":"0","PDESCTO_TD":"3","ID_PRAZOPAGTO_TD":"3",
            "TIPO_PEDIDO_TD":"1"}],
        "CLIENTES_TP":[{"ID_TC":"%1","CLIENTE_TC":"10"}]%4})")
        .arg(id)
        .arg(produtos, flags,
             comRepresentantes ? QString(R"(,"REPRESENTANTES_TP":[{"ID_TR":"%1","REPRES_TR":"77"}])").arg(id)
                               : QString());
}

QString Prazo(int codigo, int tabela) {
    return QString(
               R"({"ID_TP":%1,"DESCTO_MAX_TP":5,"PERC_ACRESC_TP":"1.2345","QTDE_MIN_TP":0,"VALOR_MIN_TP":0,
        "ID_PRAZOPAGTO_TP":3,"ID_TABELA_PRECOS_TP":%2,"APLICAR_DESCTO_AVISTA_TP":false})")
        .arg(codigo)
        .arg(tabela);
}

} // namespace

class ImportPrecosTest : public ImportacaoFixture {
protected:
    void SetUp() override {
        ImportacaoFixture::SetUp();
        InserirReferencia("R1", "33 34", "33", "34");
        InserirPadronizacao(5, "R1", "007");
    }
};

TEST_F(ImportPrecosTest, APriceTableArrivesWithItsChildren) {
    FGlobal->ImportarTabelaPrecos(
        *Json('[' + Tabela(1, '[' + Preco(11, "") + ',' + Preco(12, "007") + ',' + Preco(13, "999") + ']') +
              ']'),
        true);
    EXPECT_EQ(FProgresso, QList<int>{1});
    EXPECT_EQ(
        Coluna("SELECT id || '|' || codigo || '|' || descontopromocional || '|' || alterarcomissao || '|' || "
               "vigenciainicio || '|' || vigenciafim || '|' || bloqueada || '|' || prontaentrega FROM "
               "tabelapreco"),
        QStringList{"1|T1|2.5|1|2024-01-01|1899-12-30|1|1"});
    // No variant code: every variant (null); an unknown one: -1.
    EXPECT_EQ(
        Coluna("SELECT codigo || ':' || ifnull(padronizacao, 'null') || ':' || preco || ':' || codtabpreco "
               "FROM tabelaprecoprods ORDER BY codigo"),
        (QStringList{"11:null:100.5:1", "12:5:100.5:1", "13:-1:100.5:1"}));
    for (const char* filho : {"tabelaprecoprodsprazo", "tabelaprecoufreg", "tabelaprecodescontos",
                              "tabelaprecoclientes", "tabelaprecorepres"})
        EXPECT_EQ(Contar(filho), 1) << filho;
    EXPECT_TRUE(FGlobal->CacheLog().startsWith("INSERT INTO tabelapreco (id, codigo"))
        << FGlobal->CacheLog().toStdString();
}

TEST_F(ImportPrecosTest, AReimportedTableReplacesItsChildrenAndDropsItsTerms) {
    FGlobal->ImportarTabelaPrecos(*Json('[' + Tabela(1, '[' + Preco(11, "") + ']') + ']'), false);
    FGlobal->ImportarTabelaPrazos(*Json('[' + Prazo(1, 1) + ',' + Prazo(2, 1) + ']'), true);
    EXPECT_EQ(Coluna("SELECT codigo || ':' || percacrescimo FROM tabelaprazo ORDER BY 1"),
              (QStringList{"1:1.2345", "2:1.2345"}));
    // The log holds the last link's record.
    EXPECT_TRUE(FGlobal->CacheLog().contains("\"ID_TP\":\"2.00\"")) << FGlobal->CacheLog().toStdString();

    FGlobal->ImportarTabelaPrecos(*Json('[' + Tabela(1, "[]", "false") + ']'), false);
    EXPECT_EQ(Contar("tabelaprecoprods"), 0);
    EXPECT_EQ(Contar("tabelaprazo"), 0);
    EXPECT_EQ(Contar("tabelapreco"), 1);
    EXPECT_EQ(Valor("SELECT prontaentrega FROM tabelapreco").toInt(), 0);
    // An update runs no insert, so the log is empty.
    EXPECT_EQ(FGlobal->CacheLog(), "");
}

TEST_F(ImportPrecosTest, AFailingTableKeepsItsPricesAndTheTablesBeforeItStay) {
    FGlobal->ImportarTabelaPrecos(*Json('[' + Tabela(2, '[' + Preco(21, "") + ']') + ']'), false);
    const QString semRepresentantes = Tabela(2, "[]", "true", false);
    EXPECT_THROW(
        FGlobal->ImportarTabelaPrecos(
            *Json('[' + Tabela(1, '[' + Preco(11, "") + ']') + ',' + semRepresentantes + ']'), false),
        EImportacao);
    EXPECT_EQ(Coluna("SELECT codigo FROM tabelaprecoprods ORDER BY 1"), (QStringList{"11", "21"}));
    // A price that is no number fails the same way.
    EXPECT_THROW(
        FGlobal->ImportarTabelaPrecos(*Json('[' + Tabela(2, '[' + Preco(22, "", "caro") + ']') + ']'), false),
        EImportacao);
    EXPECT_EQ(Coluna("SELECT codigo FROM tabelaprecoprods WHERE codtabpreco = 2"), QStringList{"21"});
}

// A long array of prices is written several rows to a statement: each row, wherever it falls among
// them, and the rows after the last whole group keep their own values. Whole numbers are stored as
// integers, others as reals, whatever their text.
TEST_F(ImportPrecosTest, EveryPriceOfALongArrayKeepsItsOwnValues) {
    const struct {
        const char* texto;
        const char* guardado;
    } numeros[] = {{"@.25", "real @.25"}, {"@", "integer @"},         {"@.0", "integer @"},
                   {"-@.5", "real -@.5"}, {"1e300", "real 1.0e+300"}, {"-0", "integer 0"}};
    const int quantidade = 70;
    QStringList precos, esperado;
    for (int i = 0; i < quantidade; ++i) {
        const bool variante = i % 3 == 0;
        const auto& numero = numeros[i % std::size(numeros)];
        const QString posicao = QString::number(i);
        precos << Preco(100 + i, variante ? "007" : "", QString(numero.texto).replace('@', posicao));
        esperado << QString("%1:%2:%3")
                        .arg(100 + i)
                        .arg(variante ? "5" : "null", QString(numero.guardado).replace('@', posicao));
    }
    FGlobal->ImportarTabelaPrecos(*Json('[' + Tabela(1, '[' + precos.join(',') + ']') + ']'), false);
    EXPECT_EQ(
        Coluna("SELECT codigo || ':' || ifnull(padronizacao, 'null') || ':' || typeof(preco) || ' ' || preco "
               "FROM tabelaprecoprods ORDER BY codigo"),
        esperado);
}

// Within a long array, the first bad element is the failure reported, whether its fault is the
// database's (a code used twice) or its value's (a price that is no number), and the table keeps
// the prices it had.
TEST_F(ImportPrecosTest, TheFirstBadPriceOfALongArrayIsTheFailureReported) {
    FGlobal->ImportarTabelaPrecos(*Json('[' + Tabela(1, '[' + Preco(11, "") + ']') + ']'), false);
    const struct {
        int repetido;  // element that repeats the first one's code, or -1
        int semNumero; // element whose price is no number, or -1
        const char* motivo;
    } casos[] = {{5, 9, "restrição"},
                 {9, 5, "não é um número"},
                 {20, 37, "restrição"},
                 {-1, 40, "não é um número"},
                 {66, -1, "restrição"}};
    for (const auto& caso : casos) {
        QStringList precos;
        for (int i = 0; i < 70; ++i)
            precos << Preco(i == caso.repetido ? 100 : 100 + i, "", i == caso.semNumero ? "caro" : "10");
        try {
            FGlobal->ImportarTabelaPrecos(*Json('[' + Tabela(1, '[' + precos.join(',') + ']') + ']'), false);
            ADD_FAILURE() << caso.motivo;
        } catch (const EImportacao& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(caso.motivo))) << e.Message().toStdString();
        }
        EXPECT_EQ(Coluna("SELECT codigo FROM tabelaprecoprods"), QStringList{"11"}) << caso.motivo;
    }
}

// The same for the terms of prices: a row whose price table does not exist is the failure reported
// when it comes first, although such a row is only found out at the end of a statement.
TEST_F(ImportPrecosTest, TheFirstBadTermOfALongArrayIsTheFailureReported) {
    const struct {
        int semTabela; // element whose price table does not exist, or -1
        int repetido;  // element that repeats the first one's code, or -1
        const char* motivo;
    } casos[] = {{3, 5, "FOREIGN KEY"}, {5, 3, "UNIQUE"}, {30, -1, "FOREIGN KEY"}, {-1, 38, "UNIQUE"}};
    for (const auto& caso : casos) {
        QStringList prazos;
        for (int i = 0; i < 40; ++i)
            prazos << QString(R"({"ID_PZ":"%1","ID_TABELA_PRECOS_PZ":"%2","ID_TABELA_PRECOS_PRODS_PZ":"1",
                "ID_PRAZOPAGTO_PZ":"3","VR_DESCTO_PZ":"0","VR_ACRESC_PZ":"0"})")
                          .arg(i == caso.repetido ? 100 : 100 + i)
                          .arg(i == caso.semTabela ? 99 : 1);
        QString tabela = Tabela(1, "[]");
        tabela.replace(QRegularExpression(R"("PRODUTOS_PRAZOS_TP":\[[^\]]*\])"),
                       "\"PRODUTOS_PRAZOS_TP\":[" + prazos.join(',') + ']');
        try {
            FGlobal->ImportarTabelaPrecos(*Json('[' + tabela + ']'), false);
            ADD_FAILURE() << caso.motivo;
        } catch (const EImportacao& e) {
            EXPECT_TRUE(e.Message().contains(caso.motivo)) << e.Message().toStdString();
        }
        EXPECT_EQ(Contar("tabelaprecoprodsprazo"), 0) << caso.motivo;
    }
}

TEST_F(ImportPrecosTest, ChangedTablesTakeTheirFlagsInEitherForm) {
    FGlobal->ImportarTabelaPrecos(*Json('[' + Tabela(1, "[]") + ']'), false);
    const struct {
        QString flags;
        int esperado;
    } casos[] = {{"\"N\"", 0}, {"\"S\"", 1}, {"false", 0}, {"true", 1}};
    for (const auto& caso : casos) {
        FGlobal->AtualizarTabelaPreco(
            *Json('[' + Tabela(1, "[]", caso.flags) + ',' + Tabela(3, "[]", caso.flags) + ']'), false);
        EXPECT_EQ(Coluna("SELECT todosrepres + prontaentrega + alterarcomissao FROM tabelapreco ORDER BY id"),
                  (QStringList(2, QString::number(3 * caso.esperado))))
            << caso.flags.toStdString();
    }
    EXPECT_THROW(FGlobal->AtualizarTabelaPreco(*Json('[' + Tabela(1, "[]", "\"X\"") + ']'), false),
                 EImportacao);
    // The children are not touched by this one.
    EXPECT_EQ(Contar("tabelaprecorepres"), 1);
}

TEST_F(ImportPrecosTest, PaymentTermsFillAllTheirColumns) {
    FGlobal->ImportarPrazosPagamento(
        *Json(R"([{"ID_PP":3,"COD_PP":"30","DESCTO_MAX_PP":"5.5","DESC_PP":"30 dias",
        "QTDE_MIN_PP":0,"STATUS_PP":"L","VALOR_MIN_PP":100,"VALOR_MIN_PARCELA_PP":50,"QTDPARCELAS":1,
        "VALIDACAO_PARCELAS_PP":"N","PRAZOMEDIO":"30"}])"),
        true);
    EXPECT_EQ(
        Coluna("SELECT id || '|' || codigo || '|' || descontomax || '|' || descricao || '|' || status || '|' "
               "|| valorminparc || '|' || qtdparcelas || '|' || prazomedio FROM prazopagamento"),
        QStringList{"3|30|5.5|30 dias|L|50|1|30"});
    EXPECT_EQ(FProgresso, QList<int>{1});
}

TEST_F(ImportPrecosTest, RankingsAreReplacedWholeFromEitherFormOfTheVariantList) {
    FBanco->ExecSQL("INSERT INTO rankingproduto (regiao, produto, rank) VALUES (9, 'VELHO', 1)");
    FGlobal->ImportarRanking(*Json(R"([
        {"regiao":1,"produtos":[{"prod":"R1","rank":1,"padronizacoes":[{"padroniz":"007","rank":2}]},
                                {"prod":"R2","rank":2,"padronizacoes":"[{\"padroniz\":\"001\",\"rank\":1}]"}]},
        {"regiao":5,"produtos":[]}])"),
                             true);
    EXPECT_EQ(Coluna("SELECT regiao || produto || rank FROM rankingproduto ORDER BY id"),
              (QStringList{"1R11", "1R22"}));
    EXPECT_EQ(Coluna("SELECT regiao || produto || padronizacao || rank FROM rankingprodpad ORDER BY id"),
              (QStringList{"1R10072", "1R20011"}));
    // Regions count, the empty one too.
    EXPECT_EQ(FProgresso, QList<int>{2});

    // A broken record leaves both rankings as they were.
    EXPECT_THROW(
        FGlobal->ImportarRanking(*Json(R"([{"regiao":1,"produtos":[{"prod":"R9","rank":1}]}])"), false),
        EImportacao);
    EXPECT_EQ(Contar("rankingproduto"), 2);
    EXPECT_EQ(Contar("rankingprodpad"), 2);
}

// A region with a long ranking: every row keeps its own values and its place in the order sent,
// also among rows written together.
TEST_F(ImportPrecosTest, ALongRankingKeepsEachRowInItsPlace) {
    QStringList produtos, esperadosProduto, esperadosCor;
    for (int p = 1; p <= 50; ++p) {
        produtos << QString(R"({"prod":"R%1","rank":%1,"padronizacoes":[{"padroniz":"%2","rank":%3}]})")
                        .arg(p)
                        .arg(p * 7)
                        .arg(51 - p);
        esperadosProduto << QString("%1:3:R%1:%1").arg(p);
        esperadosCor << QString("%1:3:R%1:%2:%3").arg(p).arg(p * 7).arg(51 - p);
    }
    FGlobal->ImportarRanking(*Json(R"([{"regiao":3,"produtos":[)" + produtos.join(',') + "]}]"), false);
    EXPECT_EQ(
        Coluna("SELECT id || ':' || regiao || ':' || produto || ':' || rank FROM rankingproduto ORDER BY id"),
        esperadosProduto);
    EXPECT_EQ(
        Coluna("SELECT id || ':' || regiao || ':' || produto || ':' || padronizacao || ':' || rank FROM "
               "rankingprodpad ORDER BY id"),
        esperadosCor);
}
