/*
 * Checks the catalogue part of the data module: a variant's size grid and standard quantities,
 * lookups of variants, brands and colours, configuration values and personalisation definitions.
 * Each test starts with product R1, sizes 33 to 37 with a range of 34 to 36, and its variants 007
 * and 008; size 35 is blocked for 007. Further rows are written straight to the database through
 * FBanco and read back through FDM. Colours differ in being held in memory, so a change to their
 * table shows after a reload.
 */
#include "tests/data/SincroniaFixture.h"

#include "platform/db/DBConnection.h"
#include "platform/sys/Exception.h"

namespace {

// Keeps the grid's order, so the comparisons check the order of the sizes as well as which ones
// are there.
QStringList Numeros(const TNumeracao& grade) {
    QStringList numeros;
    for (const TNumero& n : grade)
        numeros << n.Numero;
    return numeros;
}

QList<int> Quantidades(const TNumeracao& grade) {
    QList<int> quantidades;
    for (const TNumero& n : grade)
        quantidades << n.Quantidade;
    return quantidades;
}

} // namespace

class CatalogoTest : public SincroniaFixture {
protected:
    void SetUp() override {
        // The base class goes first: the inserts below need the database it sets up.
        SincroniaFixture::SetUp();
        // Sizes and quantities pair up by position: 33 has 1, 34 has 2, 35 has 3, 36 has 2 and 37
        // has 1.
        InserirReferencia("R1", "33 34 35 36 37", "34", "36", "1 2 3 2 1");
        InserirPadronizacao(70, "R1", "007");
        InserirPadronizacao(71, "R1", "008");
        FBanco->ExecScript("INSERT INTO padronizacaobloqueado (padronizacao, numero) VALUES (70, '35')");
    }
};

TEST_F(CatalogoTest, TheSizeGridLeavesOutTheVariantsBlockedSizes) {
    const TNumeracao grade = FDM->GradePadronizacao("R1", "007", false, false);
    // The range gives 34, 35 and 36, and the blocked 35 drops out. The quantities are 0 because
    // standard quantities are not switched on.
    EXPECT_EQ(Numeros(grade), (QStringList{"34", "36"}));
    EXPECT_EQ(Quantidades(grade), (QList<int>{0, 0}));
    for (const TNumero& n : grade) {
        EXPECT_EQ(n.Grade, "G1");
        // A blocked size is left out of the grid, not returned with its flag set.
        EXPECT_FALSE(n.Bloqueado);
    }
    // With the last argument true the range no longer applies, but the block on 35 still does.
    EXPECT_EQ(Numeros(FDM->GradePadronizacao("R1", "007", false, true)),
              (QStringList{"33", "34", "36", "37"}));
    // The block belongs to variant 007, so 008 of the same product keeps its 35.
    EXPECT_EQ(Numeros(FDM->GradePadronizacao("R1", "008", false, false)), (QStringList{"34", "35", "36"}));
    EXPECT_TRUE(FDM->GradePadronizacao("NADA", "007", false, false).isEmpty());
}

TEST_F(CatalogoTest, StandardQuantitiesFollowThePositionsOfTheSizeList) {
    FDM->setConfiguracao("PEDVENDA", "BUSCAR_GPADRAO", "S");
    // Blocked 35 takes its 3 with it, and 36 keeps the 2 from its own position. Counting along the
    // remaining sizes instead would give 36 the 3.
    EXPECT_EQ(Quantidades(FDM->GradePadronizacao("R1", "007", false, false)), (QList<int>{2, 2}));
    EXPECT_EQ(Quantidades(FDM->GradePadronizacao("R1", "007", false, true)), (QList<int>{1, 2, 2, 1}));
    // The third argument set to true keeps the quantities at 0 even though the setting is on.
    EXPECT_EQ(Quantidades(FDM->GradePadronizacao("R1", "007", true, false)), (QList<int>{0, 0}));

    // The reference's own switch does it too; a short list leaves the last sizes at 0.
    FDM->setConfiguracao("PEDVENDA", "BUSCAR_GPADRAO", "N");
    InserirReferencia("R2", "33 34 35", "33", "35", "4 5", true);
    // R2 has no variant x, yet a grid comes back: sizes and quantities belong to the product, and
    // the variant adds its blocks.
    EXPECT_EQ(Quantidades(FDM->GradePadronizacao("R2", "x", false, false)), (QList<int>{4, 5, 0}));
    EXPECT_TRUE(FDM->BuscarGPadrao("R2"));
    // The general setting is N by now, so the answer rests on the product's own switch; an unknown
    // product counts as off.
    EXPECT_FALSE(FDM->BuscarGPadrao("R1"));
    EXPECT_FALSE(FDM->BuscarGPadrao("NADA"));

    InserirReferencia("R3", "33 34", "33", "34", "", true); // no standard quantities at all
    EXPECT_EQ(Quantidades(FDM->GradePadronizacao("R3", "x", false, false)), (QList<int>{0, 0}));
    // Text that is not a number raises an error, unlike a missing quantity, which counts as 0.
    InserirReferencia("R4", "33 34", "33", "34", "1 x", true);
    EXPECT_THROW(FDM->GradePadronizacao("R4", "x", false, false), EConvertError);
}

TEST_F(CatalogoTest, TheRangeBoundsOfTheSizeList) {
    InserirReferencia("FORA", "33 34 35", "32", "34");   // first size absent: from the first
    InserirReferencia("SEMFIM", "33 34 35", "34", "40"); // last size absent: to the last
    // The first size stands after the last one, which gives an empty grid and no error.
    InserirReferencia("INVERTIDA", "33 34 35", "35", "33");
    InserirReferencia("REPETIDA", "33 34 33 35", "33", "35"); // the last position of a size counts
    EXPECT_EQ(Numeros(FDM->GradePadronizacao("FORA", "x", false, false)), (QStringList{"33", "34"}));
    EXPECT_EQ(Numeros(FDM->GradePadronizacao("SEMFIM", "x", false, false)), (QStringList{"34", "35"}));
    EXPECT_TRUE(FDM->GradePadronizacao("INVERTIDA", "x", false, false).isEmpty());
    // 33 stands at positions 0 and 2 of the list. The range starts at the later one, so 34 is left
    // out and 33 appears once.
    EXPECT_EQ(Numeros(FDM->GradePadronizacao("REPETIDA", "x", false, false)), (QStringList{"33", "35"}));
}

TEST_F(CatalogoTest, VariantBrandAndColourLookups) {
    EXPECT_EQ(FDM->CodigoPadronizacao("R1", "008"), 71);
    // -1 stands for no such variant, whether the variant or the product is unknown.
    EXPECT_EQ(FDM->CodigoPadronizacao("R1", "009"), -1);
    EXPECT_EQ(FDM->CodigoPadronizacao("R2", "008"), -1);

    FBanco->ExecScript("UPDATE padronizacao SET personalizavel = 1 WHERE codigo = 71;"
                       "UPDATE referencia SET travargradepedido = 1;"
                       "INSERT INTO marca (codigo, descricao) VALUES ('M1', 'Marca Um');"
                       "INSERT INTO cores (codigo, descricao) VALUES ('2', 'Preto'), ('1', 'Azul')");
    EXPECT_TRUE(FDM->PadronizPersonalizavel("R1", "008"));
    EXPECT_FALSE(FDM->PadronizPersonalizavel("R1", "007"));
    EXPECT_FALSE(FDM->PadronizPersonalizavel("R1", "009"));
    EXPECT_TRUE(FDM->TravarGrade("R1"));
    EXPECT_FALSE(FDM->TravarGrade("NADA"));
    EXPECT_EQ(FDM->Marca("M1"), "Marca Um");
    EXPECT_EQ(FDM->Marca("M2"), "");

    // The rows are in the table already, but the list stays empty until PreencheCores reads them.
    EXPECT_TRUE(FDM->FListaCores.isEmpty());
    FDM->PreencheCores();
    ASSERT_EQ(FDM->FListaCores.size(), 2);
    // Preto was inserted first, so finding Azul at the front shows that the list is sorted.
    EXPECT_EQ(FDM->FListaCores[0].FDescricao, "Azul");
    EXPECT_EQ(FDM->DescricaoCor("2"), "Preto");
    // An unknown colour code comes back as its own description.
    EXPECT_EQ(FDM->DescricaoCor("3"), "3");
    FBanco->ExecScript("DELETE FROM cores");
    // Loading again replaces the list; otherwise the deleted colours would stay in it.
    FDM->PreencheCores();
    EXPECT_TRUE(FDM->FListaCores.isEmpty());
}

TEST_F(CatalogoTest, ConfigurationReaderAndWriter) {
    EXPECT_EQ(FDM->getConfiguracao("PEDVENDA", "QTDE_NUM_GRADE_IMPR", "16"), "16");
    FBanco->ExecScript(
        "INSERT INTO configuracoes (grupo, parametro, valor) VALUES ('PEDVENDA', 'NULO', NULL)");
    // The default stands in for a missing row. A row whose value is NULL exists, so it reads as
    // empty text.
    EXPECT_EQ(FDM->getConfiguracao("PEDVENDA", "NULO", "x"), "");
    EXPECT_EQ(FDM->getConfiguracao("pedvenda", "NULO", "x"), "x"); // exact comparison

    FDM->setConfiguracao("PEDVENDA", "NULO", "S");
    FDM->setConfiguracao("DATABASE", "ATUALIZADO", "N");
    FDM->setConfiguracao("DATABASE", "ATUALIZADO", "S");
    EXPECT_EQ(FDM->getConfiguracao("PEDVENDA", "NULO", "x"), "S");
    EXPECT_EQ(FDM->getConfiguracao("DATABASE", "ATUALIZADO", "N"), "S");
    // One row was overwritten and one was added; writing the same parameter a second time updates
    // its row, so the total stays at 2.
    EXPECT_EQ(FBanco->ExecSQLScalar("SELECT COUNT(*) FROM configuracoes").toInt(), 2);
}

TEST_F(CatalogoTest, ChoosingAnotherCompanyMovesEveryQuery) {
    FDM->sqlTabelaPreco.ParamByName("tabela", 1).Open();
    TConnection* anterior = FBanco;
    SelecionarBanco("kq123f2.db");
    EXPECT_EQ(FDM->Conexao(), FBanco);
    EXPECT_NE(FBanco, anterior);
    // Changing company closes a query left open on the previous file.
    EXPECT_FALSE(FDM->sqlTabelaPreco.Active());
    FBanco->ExecScript("INSERT INTO tabelapreco (id, descricao) VALUES (1, 'Da outra empresa');"
                       "INSERT INTO configuracoes VALUES ('G', 'P', 'outra')");
    // The parameter is not set again: the 1 given before the change still applies and finds the
    // new file's row.
    FDM->sqlTabelaPreco.Open();
    EXPECT_EQ(FDM->sqlTabelaPreco.FieldByName("descricao").AsString(), "Da outra empresa");
    EXPECT_EQ(FDM->getConfiguracao("G", "P", ""), "outra");
    // R1 and its variants exist in the first company's file.
    EXPECT_EQ(FDM->CodigoPadronizacao("R1", "007"), -1);

    // Closed with no company selected, nothing runs on the old file.
    FGlobal->sqlConn().Close();
    EXPECT_EQ(FDM->Conexao(), nullptr);
    EXPECT_THROW(FDM->getConfiguracao("G", "P", ""), Exception);
}

TEST_F(CatalogoTest, TheColoursAreReloadedWhenACompanyOpens) {
    FBanco->ExecScript("INSERT INTO cores (codigo, descricao) VALUES ('1', 'Azul')");
    // The colour was inserted after the file had been opened, so the list in memory does not have
    // it yet and the code comes back.
    EXPECT_EQ(FDM->DescricaoCor("1"), "1");
    SelecionarBanco("kq123f1.db");
    EXPECT_EQ(FDM->DescricaoCor("1"), "Azul");

    // The synchronisation thread's module opens the file on its own connection.
    TdmSincronia dm;
    // This module gets its colours on connecting, with no call to PreencheCores, and it sees the
    // rows written through the other connection.
    dm.ConectarBanco(FBanco->Path());
    EXPECT_NE(dm.Conexao(), FBanco);
    EXPECT_EQ(dm.DescricaoCor("1"), "Azul");
    EXPECT_EQ(dm.CodigoPadronizacao("R1", "007"), 70);
}

TEST_F(CatalogoTest, PersonalisationDefinitionsComeFromTheVariantsJson) {
    FBanco->ExecScript("INSERT INTO cores (codigo, descricao) VALUES ('10', 'Vermelho'), ('11', 'Ouro')");
    FDM->PreencheCores();
    // The JSON is bound as a parameter, so its quotes need no escaping in the SQL. It mixes
    // numbers and text for the codes on purpose of the checks below: 5 and "7" as material, 5 and
    // "6" in the materials list.
    FBanco->ExecSQL(
        "UPDATE padronizacao SET personalizavel = 1, personalizacoes = :json WHERE codigo = 70",
        {{"json", R"([{"TIPO":"B","IDENTIFICACAO":"01","IDENTIFICACAO_DESC":"Bico","MATERIAL":5,"COR":"10",
                      "MATERIAIS":[{"CODIGO":5,"DESCRICAO":"Couro","CORES":[{"CODIGO":"10"},{"CODIGO":"99"}]},
                                   {"CODIGO":"6","DESCRICAO":"Verniz","CORES":[]}]},
                     {"TIPO":"S","IDENTIFICACAO":"02","IDENTIFICACAO_DESC":"Salto","MATERIAL":"","COR":"",
                      "MATERIAIS":[]},
                     {"TIPO":"S","IDENTIFICACAO":"03","IDENTIFICACAO_DESC":"Sola","MATERIAL":"7","COR":"11",
                      "MATERIAIS":[]}])"}});
    const TPersonalizacoes lista = FDM->PersonalizacoesPadroniz("R1", "007");
    ASSERT_EQ(lista.size(), 3);
    EXPECT_EQ(lista[0].FTipo, "B");
    EXPECT_EQ(lista[0].FIdentif, "01");
    EXPECT_EQ(lista[0].FIdentif_Desc, "Bico");
    EXPECT_EQ(lista[0].FMaterial, 5);
    EXPECT_EQ(lista[0].FCor, "10");
    ASSERT_EQ(lista[0].FMateriais.size(), 2);
    EXPECT_EQ(lista[0].FMateriais[0].FDescricao, "Couro");
    ASSERT_EQ(lista[0].FMateriais[0].FCores.size(), 2);
    // The JSON gives just the colour's code; its description is looked up in the list loaded
    // above.
    EXPECT_EQ(lista[0].FMateriais[0].FCores[0].FDescricao, "Vermelho");
    EXPECT_EQ(lista[0].FMateriais[0].FCores[1].FDescricao, "99"); // not in the colour list
    EXPECT_EQ(lista[0].FMateriais[1].FCodigo, 6);
    // An empty material text reads as 0, and the text "7" below as the number 7.
    EXPECT_EQ(lista[1].FMaterial, 0);
    EXPECT_EQ(lista[2].FMaterial, 7);

    EXPECT_TRUE(FDM->PersonalizacoesPadroniz("R1", "008").isEmpty()); // empty text
    EXPECT_TRUE(FDM->PersonalizacoesPadroniz("R1", "999").isEmpty()); // no such variant

    FBanco->ExecScript("UPDATE padronizacao SET personalizacoes = '{\"TIPO\":\"B\"}' WHERE codigo = 71");
    // The text is valid JSON but a single object, where a list of definitions is required.
    EXPECT_THROW(FDM->PersonalizacoesPadroniz("R1", "008"), Exception);
    FBanco->ExecScript("UPDATE padronizacao SET personalizacoes = '[{\"TIPO\":\"B\"}]' WHERE codigo = 71");
    // Now it is a list, but its one entry has TIPO and none of the other fields, which is refused
    // as well.
    EXPECT_THROW(FDM->PersonalizacoesPadroniz("R1", "008"), Exception);
}
