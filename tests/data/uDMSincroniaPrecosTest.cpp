/*
 * Checks how a price table is loaded and searched, and how its discount tiers are chosen. Opening
 * sqlTabelaPreco for a table id fills FProdsTabPreco with the usable price rows and opens the
 * queries for customers, regions and tiers. The price search then works on the rows in memory,
 * going from variant and brand down to neither, while the discount searches take the table id as
 * an argument. Fixtures build on each other: PrecosTest adds references, variants and table 5, and
 * DescontosTest adds tiers to that table.
 */
#include "tests/data/SincroniaFixture.h"

namespace {

// Sets only the four values the search tests look at; prices keep their defaults.
TTabelaPrecoProd Linha(int codigo, const QString& ref, const QString& pad, const QString& marca) {
    TTabelaPrecoProd row;
    row.Codigo = codigo;
    row.Referencia = ref;
    row.Padronizacao = pad;
    row.Marca = marca;
    return row;
}

} // namespace

TEST(TTabelaPrecoProd, TheFourStepSearchPrefersTheMostSpecificRow) {
    // Each code is its position plus one, so code 4 sits at index 3. Rows 4 and 5 have equal keys,
    // which shows that the first one wins.
    const TTabelaPrecoProds rows = {Linha(1, "R1", "", ""),    Linha(2, "R1", "", "M1"),
                                    Linha(3, "R1", "7", ""),   Linha(4, "R1", "7", "M1"),
                                    Linha(5, "R1", "7", "M1"), Linha(6, "R2", "9", "")};
    const struct {
        const char *pad, *marca;
        int codigo;
    } cases[] = {
        {"7", "M1", 4}, // variant and brand; the first of two equal rows wins
        {"7", "M2", 3}, // variant, any brand
        {"8", "M1", 2}, // any variant, brand
        {"8", "M2", 1}, // neither
        {"-1", "", 1},  // a variant that does not exist
    };
    for (const auto& c : cases) {
        const int index = LocalizarPrecoProd(rows, "R1", c.pad, c.marca);
        ASSERT_GE(index, 0) << c.pad << "/" << c.marca;
        EXPECT_EQ(rows[index].Codigo, c.codigo) << c.pad << "/" << c.marca;
    }
    // The only row of R2 is for variant 9. The fallback goes to rows with an empty variant, not to
    // those of some other variant, so asking for 8 finds nothing.
    EXPECT_EQ(LocalizarPrecoProd(rows, "R2", "8", ""), -1);
    EXPECT_EQ(LocalizarPrecoProd(rows, "r1", "7", "M1"), -1); // exact texts only
    // The result is a position and not a code: variant 7 without a brand is code 3, at index 2.
    EXPECT_EQ(VerificaPrecoTabela(rows, "R1", "7", ""), 2);
    EXPECT_EQ(VerificaPrecoTabela({}, "R1", "", ""), -1);
}

// R1 has variants 70 and 71, whose text codes are 007 and 008. The tests use both forms, because
// price rows store the number while callers may ask by the text.
class PrecosTest : public SincroniaFixture {
protected:
    void SetUp() override {
        // The base must run first, since it makes FBanco and the schema that the inserts below
        // need.
        SincroniaFixture::SetUp();
        InserirReferencia("R1", "33 34 35", "33", "35");
        InserirReferencia("SEMCOR", "33 34 35", "33", "35"); // a reference without variants
        InserirPadronizacao(70, "R1", "007");
        InserirPadronizacao(71, "R1", "008");
        FBanco->ExecScript("INSERT INTO tabelapreco (id, codigo, descricao, descontopromocional) "
                           "VALUES (5, 'T5', 'Tabela cinco', 3.5)");
    }

    // The limits are the price minus and plus one, so a limit tells which row answered: a price of
    // 120 gives 119 and 121. An empty brand is stored as NULL, and a null pad means the row serves
    // any variant.
    void InserirPreco(int codigo, const QString& ref, const QVariant& pad, const QString& marca, double preco,
                      const QVariant& prontaEntrega = "N") {
        FBanco->ExecSQL(
            "INSERT INTO tabelaprecoprods (codigo, codtabpreco, referencia, padronizacao, marca, preco, "
            "precomin, precomax, prodcli, desctopromocional, prontaentrega) "
            "VALUES (:codigo, 5, :ref, :pad, :marca, :preco, :min, :max, 'PC', 1.25, :pe)",
            {{"codigo", codigo},
             {"ref", ref},
             {"pad", pad},
             {"marca", marca.isEmpty() ? QVariant() : QVariant(marca)},
             {"preco", preco},
             {"min", preco - 1},
             {"max", preco + 1},
             {"pe", prontaEntrega}});
    }

    // Opening this query is what reloads FProdsTabPreco; the tests never fill that list by hand.
    void AbrirTabela(int id) { FDM->sqlTabelaPreco.ParamByName("tabela", id).Open(); }

    QList<int> CodigosCarregados() const {
        QList<int> codigos;
        for (const TTabelaPrecoProd& row : FDM->FProdsTabPreco)
            codigos << row.Codigo;
        return codigos;
    }
};

TEST_F(PrecosTest, OpeningTheTableLoadsItsRowsButReadyStockAndUnknownVariants) {
    InserirPreco(1, "R1", QVariant(), "", 100);
    InserirPreco(2, "R1", 70, "", 110);
    InserirPreco(3, "R1", 70, "M1", 120, "");
    InserirPreco(4, "R1", 70, "M1", 130, "S");        // ready stock
    InserirPreco(5, "R1", 70, "M1", 140, QVariant()); // neither '' nor 'N'
    InserirPreco(6, "R1", -1, "", 150);               // a variant the reference lacks
    InserirPreco(7, "R1", 99, "", 160);
    // Like row 1 it names no variant, yet it is dropped, because its reference has no variants at
    // all.
    InserirPreco(8, "SEMCOR", QVariant(), "", 170);

    AbrirTabela(5);
    EXPECT_EQ(CodigosCarregados(), (QList<int>{1, 2, 3}));
    // Index 2 is row 3. Its two promotional discounts have different sources: 3.5 comes from the
    // table itself and 1.25 from the price row.
    const TTabelaPrecoProd& row = FDM->FProdsTabPreco[2];
    EXPECT_EQ(row.Padronizacao, "70");
    EXPECT_EQ(row.Marca, "M1");
    EXPECT_EQ(row.ProdCli, "PC");
    EXPECT_DOUBLE_EQ(row.Preco, 120);
    EXPECT_DOUBLE_EQ(row.DesctoPromo, 3.5);
    EXPECT_DOUBLE_EQ(row.DesctoPromoProd, 1.25);
    // A NULL variant or brand is loaded as an empty text, the form the search compares with.
    EXPECT_EQ(FDM->FProdsTabPreco[0].Padronizacao, "");
    EXPECT_EQ(FDM->FProdsTabPreco[0].Marca, "");

    // Each step of the search, asked by the variant's text code.
    EXPECT_DOUBLE_EQ(FDM->buscaPrecoMinMax("R1", "007", "M1").PrecoMax, 121);
    // Code 007 is variant 70, and with no row for M9 the unbranded row 2 answers: 110 - 1 = 109.
    // Variant 71 has no row, so row 1 gives 99. Code 999 names no variant and ends at row 1 too,
    // with 101.
    EXPECT_DOUBLE_EQ(FDM->buscaPrecoMinMax("R1", "007", "M9").PrecoMin, 109);
    EXPECT_DOUBLE_EQ(FDM->buscaPrecoMinMax("R1", "008", "M1").PrecoMin, 99);
    EXPECT_DOUBLE_EQ(FDM->buscaPrecoMinMax("R1", "999", "").PrecoMax, 101);
    // An unknown reference gives zero for both limits, not -1 and not an exception.
    const TPrecoItem nada = FDM->buscaPrecoMinMax("R9", "007", "");
    EXPECT_EQ(nada.PrecoMin, 0);
    EXPECT_EQ(nada.PrecoMax, 0);
    // This search takes the variant's number as text, "70", where buscaPrecoMinMax takes "007".
    // The result is null when nothing is found, so it is checked before use.
    ASSERT_NE(FDM->BuscarPrecoProd("R1", "70", "M1"), nullptr);
    EXPECT_EQ(FDM->BuscarPrecoProd("R1", "70", "M1")->Codigo, 3);

    // The rows of table 5 must be gone after this, or prices of the table opened before would
    // still be found.
    AbrirTabela(6); // no such table
    EXPECT_TRUE(FDM->FProdsTabPreco.isEmpty());
    EXPECT_EQ(FDM->VerificaPrecoTabela("R1", "", ""), -1);
}

TEST_F(PrecosTest, OpeningTheTableOpensItsCustomersRegionsAndTermZeroTiers) {
    // One tier is for term 0 and one for term 3. Only the first may be listed, so a count of 2
    // would mean the term is not filtered.
    FBanco->ExecScript(
        "INSERT INTO tabelaprecoclientes (codigo, codtabelapreco, codcliente) VALUES (1, 5, 900);"
        "INSERT INTO tabelaprecoufreg (codigo, tipo, codregiao, codtabelapreco) VALUES (1, 'U', 'SP', 5);"
        "INSERT INTO tabelaprecodescontos (codigo, codtabelapreco, desconto, prazopagamento) "
        "VALUES (1, 5, 10, 0), (2, 5, 20, 3)");
    AbrirTabela(5);
    EXPECT_EQ(FDM->sqlTabelaPrecoClientes.FieldByName("codcliente").AsInteger(), 900);
    EXPECT_EQ(FDM->sqlTabelaPrecoUFReg.FieldByName("codregiao").AsString(), "SP");
    ASSERT_EQ(FDM->sqlTabelaPrecoDescontos.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(FDM->sqlTabelaPrecoDescontos.FieldByName("desconto").AsFloat(), 10);
}

class DescontosTest : public PrecosTest {
protected:
    // Everything goes to table 5 with the same other commissions and the same minimum value. The
    // first commission differs from tier to tier and so tells which one was chosen.
    void InserirFaixa(double desconto, int prazo, const QVariant& tipo, double comissFat, int qtdeMin = 0) {
        FBanco->ExecSQL("INSERT INTO tabelaprecodescontos (codtabelapreco, desconto, comissfat, comissrec, "
                        "comissfatp, comissrecp, qtdemin, valormin, prazopagamento, tipopedido) "
                        "VALUES (5, :desconto, :fat, 2, 3, 4, :qtde, 500, :prazo, :tipo)",
                        {{"desconto", desconto},
                         {"fat", comissFat},
                         {"qtde", qtdeMin},
                         {"prazo", prazo},
                         {"tipo", tipo}});
    }
};

TEST_F(DescontosTest, LimitsFallBackToTermZeroThenToMinusOne) {
    InserirFaixa(5, 3, "V", 1); // term 3 has tiers only for type V
    InserirFaixa(15, 3, "V", 1);
    InserirFaixa(8, 0, "", 1); // every term, every type
    InserirFaixa(12, 0, QVariant(), 1);
    InserirFaixa(30, 0, "B", 1); // every term, another type

    // Term 3 has its own tiers for type V, 5 and 15, so the tiers of term 0 are not mixed in;
    // otherwise the result would be the same maximum but the minimum could not prove it.
    EXPECT_DOUBLE_EQ(FDM->buscaDescMaxTabelaPreco(5, 3, "V"), 15);
    EXPECT_DOUBLE_EQ(FDM->buscaDescMinTabelaPreco(5, 3, "V"), 5);
    // Type N finds nothing at term 3 and moves to term 0, where the empty and the NULL type both
    // apply: 8 and 12. The 30 belongs to type B and stays out.
    EXPECT_DOUBLE_EQ(FDM->buscaDescMaxTabelaPreco(5, 3, "N"), 12);
    EXPECT_DOUBLE_EQ(FDM->buscaDescMinTabelaPreco(5, 3, "N"), 8);
    EXPECT_DOUBLE_EQ(FDM->buscaDescMaxTabelaPreco(5, 4, "B"), 30);
    // Table 6 has no tiers. The answer -1 can be told from a real limit of 0.
    EXPECT_DOUBLE_EQ(FDM->buscaDescMaxTabelaPreco(6, 3, "V"), -1);
    EXPECT_DOUBLE_EQ(FDM->buscaDescMinTabelaPreco(6, 0, "V"), -1);
    // The order type is a bound value, never part of the statement.
    EXPECT_DOUBLE_EQ(FDM->buscaDescMaxTabelaPreco(5, 3, "V' OR '1'='1"), 12);
}

TEST_F(DescontosTest, TheTierIsTheSmallestDiscountNotBelowTheGivenOne) {
    InserirFaixa(10, 3, QVariant(), 7);
    InserirFaixa(10, 3, "", 6);
    InserirFaixa(10, 3, "V", 5, 12);
    InserirFaixa(20, 3, "", 9);
    InserirFaixa(25, 0, "", 11);

    // For 8 the nearest tier is 10, which three rows share; QtdeMin 12 confirms that the one of
    // type V was taken.
    const TTabelaPrecoDescto proprio = FDM->buscarDescontoTabelaPreco(5, 3, 8, "V");
    EXPECT_DOUBLE_EQ(proprio.Desconto, 10);
    EXPECT_DOUBLE_EQ(proprio.ComissFat, 5); // the order's own type before an empty one
    EXPECT_DOUBLE_EQ(proprio.ComissRec, 2);
    EXPECT_DOUBLE_EQ(proprio.ComisFatP, 3);
    EXPECT_DOUBLE_EQ(proprio.ComisRecP, 4);
    EXPECT_EQ(proprio.QtdeMin, 12);
    EXPECT_DOUBLE_EQ(proprio.ValorMin, 500);
    EXPECT_DOUBLE_EQ(FDM->buscarDescontoTabelaPreco(5, 3, 10, "X").ComissFat, 6); // empty before NULL
    // 10.5 is above 10, so the next tier is 20, with commission 9.
    EXPECT_DOUBLE_EQ(FDM->buscarDescontoTabelaPreco(5, 3, 10.5, "V").ComissFat, 9);
    // No tier of term 3 reaches 21, and the search goes on to the 25 of term 0 although term 3
    // does have tiers.
    EXPECT_DOUBLE_EQ(FDM->buscarDescontoTabelaPreco(5, 3, 21, "V").ComissFat, 11); // term 0

    // Above every tier the given discount comes back as it is, with the commissions and minimums
    // all zero.
    const TTabelaPrecoDescto acima = FDM->buscarDescontoTabelaPreco(5, 3, 40, "V");
    EXPECT_DOUBLE_EQ(acima.Desconto, 40);
    EXPECT_EQ(acima.ComissFat, 0);
    EXPECT_EQ(acima.ComissRec, 0);
    EXPECT_EQ(acima.ComisFatP, 0);
    EXPECT_EQ(acima.ComisRecP, 0);
    EXPECT_EQ(acima.QtdeMin, 0);
    EXPECT_EQ(acima.ValorMin, 0);

    // A term without tiers takes those of term 0.
    EXPECT_DOUBLE_EQ(FDM->buscarDescontoTabelaPreco(5, 9, 0, "V").Desconto, 25);
}
