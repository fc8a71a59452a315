/*
 * Checks the listings that screens read: products by grouping rule, price tables open to a
 * customer, payment terms, rankings, single lookups and thumbnails. The tests start from the same
 * small catalogue, loaded by SetUp, and several add rows of their own before asking. Results
 * arrive either in a query passed by the caller or in a named query held by FGlobal; a named one
 * is filled again by the next call, so its rows must be read first.
 */
#include "tests/data/SincroniaFixture.h"

#include "data/uPedidoRefs.h"
#include "platform/db/DBConnection.h"

namespace {

// Five references of one line, each with variants in table 1 (for every customer and
// representative, valid through 2025).
const char* const Catalogo = R"(
INSERT INTO linha (codigo, descricao) VALUES ('L1', 'Feminino');
INSERT INTO referencia (referencia, nome, descricao, bloqueado, emlinha, linha, taminicial, tamfinal, tamanho)
  VALUES ('AB12XY', 'Sapatilha', 'Couro', 0, 'S', 'L1', '34', '36', '34 35 36'),
         ('AB12ZW', 'Sapatilha Z', 'Verniz', 0, 'S', 'L1', '34', '36', '34 35 36'),
         ('AB12-X', 'Bota', 'Cano', 0, 'S', 'L1', '34', '36', '34 35 36'),
         ('CD34', 'Tamanco', 'Madeira', 0, 'S', 'L1', '34', '36', '34 35 36'),
         ('-EF', 'Chinelo', 'Borracha', 0, 'S', 'L1', '34', '36', '34 35 36');
INSERT INTO padronizacao (codigo, ativo, descricao, produto, padroniz, bloqueio, semimagem)
  VALUES (1, 1, 'Preto', 'AB12XY', '01', 'N', 0), (2, 1, 'Branco', 'AB12XY', '02', 'N', 0),
         (3, 1, 'Azul', 'AB12ZW', '01', 'P', 0), (4, 1, 'Preto', 'AB12-X', '01', 'N', 0),
         (5, 1, 'Cru', 'CD34', '01', 'N', 0), (6, 1, 'Rosa', '-EF', '01', 'N', 0),
         (7, 1, 'Sem foto', 'CD34', '02', 'N', 1);
INSERT INTO tabelapreco (id, codigo, descricao, bloqueada, vigenciainicio, vigenciafim, todosrepres, todosclientes,
  prontaentrega) VALUES (1, 'T1', 'Geral', 0, '2025-01-01', '2025-12-31', 1, 0, 0);
INSERT INTO tabelaprecoprods (codigo, codtabpreco, referencia, padronizacao)
  VALUES (1, 1, 'AB12XY', NULL), (2, 1, 'AB12ZW', 3), (3, 1, 'AB12-X', NULL), (4, 1, 'CD34', NULL),
         (5, 1, '-EF', NULL);
)";

class Listagens : public SincroniaFixture {
protected:
    void SetUp() override {
        SincroniaFixture::SetUp();
        FBanco->ExecScript(Catalogo);
    }

    // The rule is stored before the database is selected again, so whatever is set up on selection
    // already finds it. Tests compare rules by calling this and then listing.
    void Agrupar(const QString& regra) {
        FGlobal->setConfiguracao("PEDVENDA", "AGRUPAR_PRODUTOS_MOBILE", regra);
        SelecionarBanco("kq123f1.db");
    }

    // product → variants, in the listing's order.
    QStringList Produtos() {
        // Each row becomes text such as AB12XY=2:Couro: product, number of variants, description.
        // The final sort makes the comparison independent of the query's own order. The date lies
        // within table 1's validity.
        TQuery query;
        FGlobal->ListarReferenciaRepres(query, QDate(2025, 6, 1), 7, true, false, false, {}, false);
        QStringList produtos;
        for (; !query.Eof(); query.Next())
            produtos << query.FieldByName("produto").AsString() + "=" +
                            query.FieldByName("padronizacoes").AsString() + ":" +
                            query.FieldByName("descricao").AsString();
        produtos.sort();
        return produtos;
    }
};

TEST_F(Listagens, GroupingRuleDecidesWhatAProductIs) {
    struct Caso {
        QString regra;
        QStringList esperado;
    };
    // With -1 each reference is its own product. With 2 the last two characters are cut: AB12XY,
    // AB12ZW and AB12-X merge into AB12 with 2 + 1 + 1 = 4 variants. With a hyphen the part before
    // it counts, so AB12-X gives AB12 and -EF an empty name. CD34 shows one variant, since number
    // 7 is marked semimagem. Descriptions stay empty under both grouping rules.
    const Caso casos[] = {
        {"-1", {"-EF=1:Borracha", "AB12-X=1:Cano", "AB12XY=2:Couro", "AB12ZW=1:Verniz", "CD34=1:Madeira"}},
        {"2", {"-=1:", "AB12=4:", "CD=1:"}},
        {"-", {"=1:", "AB12=1:", "AB12XY=2:", "AB12ZW=1:", "CD34=1:"}},
    };
    for (const Caso& c : casos) {
        Agrupar(c.regra);
        EXPECT_EQ(Produtos(), c.esperado) << c.regra.toStdString();
    }
}

TEST_F(Listagens, GroupedProductTakesTheNameOfItsFirstReference) {
    Agrupar("2");
    TQuery query;
    FGlobal->ListarReferenciaRepres(query, QDate(2025, 6, 1), 7, true, false, false, "AB12", false);
    ASSERT_EQ(query.RecordCount(), 1);
    EXPECT_EQ(query.FieldByName("produto").AsString(), "AB12");
    // The name comes from AB12XY, inserted first, even though AB12-X would come first in text
    // order and would give Bota.
    EXPECT_EQ(query.FieldByName("nome").AsString(), "Sapatilha");
    EXPECT_EQ(query.FieldByName("linha_descricao").AsString(), "Feminino");
}

TEST_F(Listagens, CustomerSeesTheTablesMeantForIt) {
    // Table 2 is linked to 501, which is customer 1's codigofabrica and not its codigo. Table 3
    // expired in 2024. Table 1 is now limited to state RS and region SUL, which both customers
    // match, so location cannot explain their different results.
    FBanco->ExecScript(
        "INSERT INTO tabelapreco (id, codigo, descricao, bloqueada, vigenciainicio, vigenciafim, "
        "todosrepres, "
        " todosclientes, prontaentrega) VALUES (2, 'T2', 'Exclusiva', 0, '2025-01-01', '2025-12-31', 1, 0, "
        "0),"
        " (3, 'T3', 'Vencida', 0, '2024-01-01', '2024-12-31', 1, 0, 0);"
        "INSERT INTO tabelaprecoclientes (codtabelapreco, codcliente) VALUES (2, 501);"
        "INSERT INTO tabelaprecoufreg (tipo, codregiao, codtabelapreco) VALUES ('U', 'RS', 1), ('R', 'SUL', "
        "1);"
        "INSERT INTO tabelaprecoprods (codigo, codtabpreco, referencia, padronizacao) VALUES (9, 2, 'CD34', "
        "NULL);"
        "INSERT INTO cliente (codigo, codigofabrica, nome, lcred, datacadastro, cnpj, regiao) "
        " VALUES (1, 501, 'Vinculado', 0, '2024-01-01', '1', 'SUL'), (2, 502, 'Livre', 0, '2024-01-01', '2', "
        "'SUL');"
        "INSERT INTO clienteendereco (cliente, tipo, uf) VALUES (1, '00', 'RS'), (2, '00', 'RS')");
    const auto tabelas = [&](int codigo) {
        TClienteInfo cliente(FDM.get());
        cliente.Load(codigo);
        FGlobal->ListarTabelasPrecoData(cliente, QDate(2025, 6, 1), 7, false);
        QStringList descricoes;
        for (TQuery& q = FGlobal->sqlTabelasPrecoPesquisa; !q.Eof(); q.Next())
            descricoes << q.FieldByName("descricao").AsString();
        return descricoes;
    };
    // A customer linked to a table sees that table instead of the general one; a customer without
    // a link gets the general one.
    EXPECT_EQ(tabelas(1), QStringList{"Exclusiva"});
    EXPECT_EQ(tabelas(2), QStringList{"Geral"});

    TClienteInfo vinculado(FDM.get());
    vinculado.Load(1);
    TQuery produtos;
    FGlobal->ListarReferenciaCliente(produtos, QDate(2025, 6, 1), vinculado, 7, {}, false);
    ASSERT_EQ(produtos.RecordCount(), 1);
    EXPECT_EQ(produtos.FieldByName("produto").AsString(), "CD34");
}

TEST_F(Listagens, OtherTermsShowTheDiscountAgainstTheCurrentSurcharge) {
    FBanco->ExecScript("INSERT INTO prazopagamento (id, codigo, descricao, status) VALUES "
                       " (1, 'A', 'À vista', 'L'), (2, 'B', '30 dias', 'L'), (3, 'C', '60 dias', 'L');"
                       "INSERT INTO tabelaprazo (tabelapreco, prazopagamento, percacrescimo) VALUES "
                       " (1, 1, 5), (1, 2, 12), (1, 3, 10)");
    FGlobal->ListarOutrosPrecos(1, 10);
    TQuery& q = FGlobal->sqlOutrosPrazosPesquisa;
    // Of the surcharges 5, 12 and 10, with 10 as the current one, just the 5 is lower; the equal
    // and the higher terms are left out.
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName("prazopagamento").AsInteger(), 1);
    // The discount is not the plain gap of 5 points: 5.26 equals 5 / 95 as a percentage, rounded
    // to two decimals.
    EXPECT_DOUBLE_EQ(q.FieldByName("desconto").AsFloat(), 5.26);
    EXPECT_EQ(q.FieldByName("outrodesc").AsString(), "À vista\nPerc. Desconto: 5.26 %");

    FGlobal->ListarTabelaPrazoTabPreco(1);
    EXPECT_EQ(FGlobal->sqlTabelaPrazoPesquisa.RecordCount(), 3);
    // Table 99 has no terms of its own, so the listing falls back to the three registered terms,
    // with a surcharge of 0.
    FGlobal->ListarTabelaPrazoTabPreco(99);
    TQuery& todos = FGlobal->sqlTabelaPrazoPesquisa;
    ASSERT_EQ(todos.RecordCount(), 3);
    EXPECT_EQ(todos.FieldByName("descricao").AsString(), "30 dias");
    EXPECT_EQ(todos.FieldByName("percacrescimo").AsInteger(), 0);
}

TEST_F(Listagens, RankingSkipsBadRowsAndFallsBackToTheWholeCountry) {
    FBanco->ExecScript(
        "INSERT INTO rankingproduto (regiao, rank, produto) VALUES (5, 3, 'CD34'), (4, 1, 'CD34'),"
        " (4, 2, 'CD34'), (9, 1, 'AB12XY');"
        "INSERT INTO cliente (codigo, nome, lcred, datacadastro, cnpj) VALUES "
        " (1, 'Sul', 0, '2024-01-01', '1'), (2, 'Norte', 0, '2024-01-01', '2');"
        "INSERT INTO clienteendereco (cliente, tipo, uf) VALUES (1, '00', 'RS'), (2, '00', 'AM')");
    FGlobal->CarregarRankProdutos();
    struct Caso {
        int cliente;
        int regiao, index;
    };
    // Customer 0 does not exist and customer 2 is in AM, which has no ranking rows here, so both
    // use region 5. Customer 1 is in RS, region 4, where CD34 appears twice and rank 1 wins over
    // rank 2.
    for (const Caso& c : {Caso{0, 5, 3}, Caso{1, 4, 1}, Caso{2, 5, 3}}) {
        const TRanking ranking = FGlobal->RankProduto(c.cliente, "CD34");
        EXPECT_EQ(ranking.Regiao, c.regiao) << c.cliente;
        EXPECT_EQ(ranking.Index, c.index) << c.cliente;
    }
    // AB12XY is ranked in region 9 alone, a row that is skipped, so even the fallback finds no
    // rank and the answer is -1.
    EXPECT_EQ(FGlobal->RankProduto(1, "AB12XY").Index, -1);
}

TEST_F(Listagens, SingleFacts) {
    FBanco->ExecScript(
        "INSERT INTO cliente (codigo, codigofabrica, nome, lcred, datacadastro, cnpj) "
        " VALUES (1, 501, 'A', 0, '2024-01-01', '1');"
        "INSERT INTO tabelaprecoprods (codigo, codtabpreco, referencia, padronizacao, bloqueio) "
        " VALUES (20, 1, 'AB12ZW', 3, 'S')");
    EXPECT_EQ(FGlobal->ClienteFabrica(1), 501);
    EXPECT_EQ(FGlobal->ClienteFabrica(2), -1);
    EXPECT_EQ(FGlobal->ReferenciaNome("CD34"), "Tamanco");
    EXPECT_FALSE(FGlobal->PadronizBloqueada("AB12XY", "01"));
    // Variant 3 is marked P in the catalogue and has a price table row with bloqueio S, added
    // above. A variant that does not exist counts as blocked too.
    EXPECT_TRUE(FGlobal->PadronizBloqueada("AB12ZW", "01"));
    EXPECT_TRUE(FGlobal->PadronizBloqueada("ZZ", "01"));
    EXPECT_EQ(FGlobal->TabelaPrecoDescricao("T1"), "Geral");
    EXPECT_EQ(FGlobal->TabelaPrecoDescricao("T9"), "Selecione uma tabela de preço");
    EXPECT_EQ(FGlobal->TabelaPrazoDescricao("X"), "Selecione um prazo de pagamento");
    EXPECT_FALSE(FGlobal->TabelaPrecoProntaEntrega(1));
}

TEST_F(Listagens, NamedQueriesOfTheScreens) {
    TQuery& notificacoes = FGlobal->sqlTotalizaNotificacoes;
    notificacoes.ParamByName("situacao", "F").Open();
    ASSERT_EQ(notificacoes.RecordCount(), 1);
    EXPECT_EQ(notificacoes.FieldByName("qtde").AsInteger(), 0);
    EXPECT_TRUE(notificacoes.FieldByName("ate").IsNull());

    FBanco->ExecScript(
        "INSERT INTO padronizacaodetalhe (codigo, referencia, padronizacao, tipo, todaspadronizacoes, "
        " institucional) VALUES (1, 'CD34', 5, '3', 0, 0), (2, 'CD34', 7, '1', 0, 0),"
        " (3, 'XX', NULL, '2', 0, 1), (4, 'CD34', NULL, '1', 1, 0)");
    TQuery& detalhes = FGlobal->sqlDetalhes;
    // Detail 1 belongs to variant 01 itself, 4 applies to all variants of CD34, and 3 is
    // institutional, so it shows although its reference is XX. Detail 2 is for variant 02 and
    // stays out. The expected order 4, 3, 1 agrees with tipo 1, 2, 3.
    detalhes.ParamByName("REFERENCIA", "CD34").ParamByName("PADRON", "01").Open();
    QStringList codigos;
    for (; !detalhes.Eof(); detalhes.Next())
        codigos << detalhes.FieldByName("CODIGO").AsString();
    EXPECT_EQ(codigos, (QStringList{"4", "3", "1"}));
}

} // namespace

// The tiles' thumbnails are found by their rows' codes without reading a picture: the row is the
// one whose picture referenciaThumb reads, under every grouping rule, and a product without a
// usable thumbnail has none.
TEST_F(Listagens, ThumbnailRowsAgreeWithTheThumbnailQuery) {
    // AB12XY: 02 is the main picture; CD34: its main variant has no thumbnail, so the other shows it.
    FBanco->ExecScript("UPDATE padronizacao SET thumb = CAST(X'01' || codigo AS BLOB);"
                       "UPDATE padronizacao SET thumb = NULL WHERE codigo = 5;"
                       "UPDATE padronizacao SET imgprincipalprod = 1 WHERE codigo IN (2, 5);"
                       "UPDATE padronizacao SET bloqueio = 'S' WHERE codigo = 6;");
    // Each thumbnail is the byte 01 followed by the variant's code, so equal bytes prove that both
    // ways chose the same row.
    for (const QString regra : {"-1", "2", "-"}) {
        Agrupar(regra);
        const QStringList produtos = {"AB12XY", "AB12", "AB12ZW", "AB12-X", "CD34", "-EF", "XX"};
        const QHash<QString, qint64> codigos = FGlobal->CodigosThumbReferencias(produtos);
        for (const QString& produto : produtos) {
            FGlobal->referenciaThumb(produto);
            TQuery& thumb = FGlobal->sqlReferenciaImagem;
            // A query without rows and a product without a code both become an empty array, so the
            // two ways agree when neither finds a picture.
            const QByteArray esperado = thumb.IsEmpty() ? QByteArray() : thumb.FieldByName("thumb").AsBytes();
            const QByteArray lido = codigos.contains(produto)
                                        ? FGlobal->LerMiniatura(codigos.value(produto), "thumb")
                                        : QByteArray();
            EXPECT_EQ(lido.toHex(), esperado.toHex()) << qPrintable(regra + " " + produto);
        }
        // Fixed codes, since the comparison above would also hold if both ways picked the same
        // wrong row.
        if (regra == "-1") {
            EXPECT_EQ(codigos.value("AB12XY"), 2);
            EXPECT_EQ(codigos.value("CD34"), 7);
            EXPECT_FALSE(codigos.contains("-EF")) << "its only variant is blocked";
        }
    }
}
