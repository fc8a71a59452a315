// The gallery's price path and the items a tick makes.

#include "tests/sales/GaleriaFixture.h"

#include "data/uPedido.h"
#include "library/fmx/CheckImage.h"
#include "platform/db/Connection.h"
#include "platform/ui/Text.h"
#include "sales/uGaleriaItens.h"

// Checks how a price row, a payment term and a display mask become an item's unit price, and what
// ticking a variant does to the order and its summary. The set-up stores one reference with two
// variants, and each test then changes configuration or rows and opens the gallery over them. Some
// tests call the price calculation or the item factory directly, others work the big box and watch
// the order's list and the summary's cards move together. Settings a test needs from the start are
// written before the gallery opens, and later changes are followed by a reload.
class GaleriaPrecos : public GaleriaFixture {
protected:
    void SetUp() override {
        GaleriaFixture::SetUp();
        InserirLinha("L1", "Sandália");
        InserirReferencia("R100", "L1", 2);
    }
};

TEST_F(GaleriaPrecos, PriceOfTheTableRowUnderTheTermAndTheMask) {
    struct Caso {
        double preco;
        double acrescimo;
        QString mascara;
        double avista; // cash discount of the row, applied by the term
        double esperado;
    };
    // The surcharge divides instead of multiplying: 100 at 10% is 100 / (1 - 0.10) = 111.11, not
    // 110. With a cash discount of 5 it is (100 - 5) / 0.9 = 105.56. In binary 21 / 0.7 can land a
    // hair above 30, and rounding that up blindly would give 31.
    const Caso casos[] = {
        {100, 10, "", 0, 111.11},  // 100 / 0.9
        {10.125, 0, "", 0, 10.13}, // half up
        {10.124, 0, "", 0, 10.12},  {100, 10, "0.000", 0, 111.111},
        {100, 10, "#,##0", 0, 112}, // no decimal point: whole numbers, up
        {21, 30, "#,##0", 0, 30},   // 21 / 0.7 is 30 on paper
        {100, 10, "", 5, 105.56},   // the surcharge applies to the price less 5
        {100, 100, "", 0, 0},       // no price at all, as for a missing row
        {100, 150, "", 0, 0},
    };
    TfrmGaleria* galeria = AbrirGaleria(TTipoGaleria::tgPedido);
    for (const Caso& c : casos) {
        // Neither update has a WHERE, so every price row and every term row takes the case's
        // values, whichever the gallery uses. Three decimals keep 10.125 and 10.124 apart, which
        // the rounding cases depend on.
        Exec(QString("UPDATE tabelaprecoprods SET preco = %1, vrdesctoavista = %2;"
                     "UPDATE tabelaprazo SET percacrescimo = %3, aplicardesctoavista = %4;")
                 .arg(c.preco, 0, 'f', 3)
                 .arg(c.avista)
                 .arg(c.acrescimo)
                 .arg(c.avista > 0 ? 1 : 0));
        Configurar("ITENSPV", "MASCARA_PRECO_PROD", c.mascara);
        // The gallery stays open through all the cases, so it has to reload its tables before each
        // calculation to work from the values just written.
        galeria->CarregarTabelas();
        const TPrecoItem preco = galeria->CalcularPrecos("R100", "01", "M1");
        EXPECT_DOUBLE_EQ(preco.UnitarioBruto, c.esperado)
            << c.preco << " at " << c.acrescimo << "% mask '" << c.mascara.toStdString() << "'";
        EXPECT_DOUBLE_EQ(preco.UnitarioBrutoVKT, c.esperado);
        // At 100% the divisor is zero and at 150% it is negative, so those cases expect no row
        // code along with the zero price.
        EXPECT_EQ(preco.CodPrecoProd > 0, c.acrescimo < 100);
    }
}

TEST_F(GaleriaPrecos, PerTermValuesAdjustTheGrossPriceOnly) {
    Configurar("TABELA_PRECO", "PRECO_PROD_POR_PRAZO", "S");
    const int row =
        Banco().ExecSQLScalar("SELECT codigo FROM tabelaprecoprods WHERE referencia = 'R100'").toInt();
    // The row is tied to price table 1, term 3 and the price row found above, with 2 to take off
    // and 0.5 to add.
    Banco().ExecSQL(
        "INSERT INTO tabelaprecoprodsprazo (codigo, tabelapreco, tabelaprecoprod, prazopagamento, "
        "valordescto, valoracresc) VALUES (1, 1, :row, 3, 2, 0.5)",
        {{"row", row}});
    TfrmGaleria* galeria = AbrirGaleria(TTipoGaleria::tgPedido);
    const TPrecoItem preco = galeria->CalcularPrecos("R100", "01", "M1");
    EXPECT_DOUBLE_EQ(preco.UnitarioBrutoVKT, 111.11);
    // 111.11 - 2 + 0.5 = 109.61, while the VKT price stays at 111.11. The tolerance absorbs the
    // binary remainder of the sums.
    EXPECT_NEAR(preco.UnitarioBruto, 109.61, 1e-9);
}

TEST_F(GaleriaPrecos, TheSelectedVariantShowsItsUnitPrice) {
    TfrmGaleria* galeria = AbrirGaleria(TTipoGaleria::tgPedido);
    ASSERT_FALSE(galeria->Vertical().isEmpty());
    // Nothing is clicked first: opening the gallery is enough to have a variant selected and its
    // price shown.
    EXPECT_EQ(galeria->lblUnit()->Text(), "Unitário: R$ 111,11");
    EXPECT_TRUE(galeria->lblUnit()->Visible());
    EXPECT_EQ(galeria->lblGrade()->Text(), "Grade: 33 AO 40");
}

TEST_F(GaleriaPrecos, NewItemTakesTheNextNumberTheGridAndThePrice) {
    TfrmGaleria* galeria = AbrirGaleria(TTipoGaleria::tgPedido);
    Pedido().FNumUltItem = 7;
    TPadInfo pad;
    pad.FProd = "R100";
    pad.FPadron = "01";
    pad.FDescr = "Cor 01";
    pad.FMarca = "Marca Um";
    pad.FCodigoMarca = "M1";
    pad.FCxColet = "12";
    const TNumeracao grade = FDM->GradePadronizacao("R100", "01", false, false);
    // The new item comes back to the caller and is not put in the order's list here, but it
    // already uses up a number: the counter goes from 7 to 8.
    auto item = galeria->AddItemListaCompra(pad, grade, false);
    EXPECT_EQ(item->FNumItem, 8);
    EXPECT_EQ(Pedido().FNumUltItem, 8);
    EXPECT_EQ(item->FCor, "Cor 01");
    EXPECT_EQ(item->FCodigoMarca, "M1");
    EXPECT_EQ(item->FGrade.size(), 8);
    EXPECT_DOUBLE_EQ(item->UnitarioBruto(), 111.11);
    EXPECT_EQ(item->FProdCli, "R100");
}

TEST_F(GaleriaPrecos, WithoutPriceRowTheItemIsAddedUnpriced) {
    InserirReferencia("R200", "L1", 1);
    // The price row has to be gone before the gallery opens. The item is still made, with price 0
    // and row code 0.
    Exec("DELETE FROM tabelaprecoprods WHERE referencia = 'R200'");
    TfrmGaleria* galeria = AbrirGaleria(TTipoGaleria::tgPedido);
    TPadInfo pad;
    pad.FProd = "R200";
    pad.FPadron = "01";
    auto item = galeria->AddItemListaCompra(pad, {}, false);
    EXPECT_DOUBLE_EQ(item->UnitarioBruto(), 0);
    EXPECT_EQ(item->CodPrecoProd(), 0);
}

TEST_F(GaleriaPrecos, TickingTheBigBoxAddsAnItemAndACard) {
    TfrmGaleria* galeria = AbrirGaleria(TTipoGaleria::tgPedido);
    galeria->imgSelecao()->SetChecked(true);
    ASSERT_EQ(Pedido().FListaCompra->Count(), 1);
    ASSERT_EQ(FResumo->Cartoes.size(), 1);
    EXPECT_EQ(FResumo->Cartoes.first(), Pedido().FListaCompra->getItem(0));
    EXPECT_TRUE(galeria->SelectedPad()->Checked());
    // With a single item of the variant, unticking removes the item and its card at once, without
    // a question.
    galeria->imgSelecao()->SetChecked(false);
    EXPECT_EQ(Pedido().FListaCompra->Count(), 0);
    EXPECT_TRUE(FResumo->Cartoes.isEmpty());
}

TEST_F(GaleriaPrecos, UntickingAVariantAddedTwiceAsksFirst) {
    TfrmGaleria* galeria = AbrirGaleria(TTipoGaleria::tgPedido);
    galeria->imgSelecao()->SetChecked(true);
    // The summary's copy of the product makes the second item.
    TPadInfo pad = galeria->SelectedPad()->Info();
    // Adding to the list and adding the card are separate steps, so both are done by hand to keep
    // list and summary in agreement.
    Pedido().FListaCompra->Add(galeria->AddItemListaCompra(pad, {}, false));
    FResumo->AddItem(Pedido().FListaCompra->getItem(1));

    galeria->imgSelecao()->Click();
    // The box stays ticked while the question waits for its answer, and only a yes unticks it.
    EXPECT_TRUE(galeria->imgSelecao()->Checked());
    ASSERT_TRUE(
        Responder("Essa padronização está adicionada 2 vezes no pedido, deseja remover todas?", "Não"));
    EXPECT_EQ(Pedido().FListaCompra->Count(), 2);
    EXPECT_TRUE(galeria->imgSelecao()->Checked());

    galeria->imgSelecao()->Click();
    ASSERT_TRUE(Responder("Essa padronização está adicionada 2 vezes", "Sim"));
    EXPECT_EQ(Pedido().FListaCompra->Count(), 0);
    EXPECT_TRUE(FResumo->Cartoes.isEmpty());
    EXPECT_FALSE(galeria->imgSelecao()->Checked());
}
