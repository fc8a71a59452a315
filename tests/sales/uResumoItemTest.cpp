/*
 * Builds order-item cards directly, feeds them prices, grids and editor results, and reads back
 * their labels, colours, events and grid pictures. A card works out its price with no order item
 * behind it, so the first test runs the same inputs through TListaCompraItem and demands an
 * identical result. Settings written with Configurar go in before the card that should show them
 * is built. The last test also renders cards at two pixel ratios, keeps the shots and looks for
 * texts that do not fit.
 */
#include "sales/uResumoItem.h"

#include "data/uPedidoItem.h"
#include "library/fmx/Image.h"
#include "library/uFuncoesComponentes.h"
#include "library/uFuncoes.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/Text.h"
#include "tests/sales/ResumoFixture.h"
#include "tests/support/Shots.h"

#include <QPainter>

class ResumoItemTest : public ResumoFixture {};

TEST_F(ResumoItemTest, NetPriceAndTotalAgreeWithTheOrderItem) {
    TResumoItem card;
    card.setPares(12);
    card.setMult(2);
    // From the fourth on, the arguments are the amount off, the item's percentage, the order's and
    // the table's. The percentage comes off before the amount: 80 less 5 % is 76, less 2 is 74,
    // and 74 less the composite 11.68 % is 65.3568. Times 12 pairs and multiplier 2 that is
    // 1568.5632, shown as 1568,56.
    card.setPrecos(80, 80, 0, 2, 5, 8, 4);
    // The composite is a + b − a × b / 100, rounded to two decimals: 7.5 and 3 make 10.275, which
    // becomes 10.28.
    EXPECT_DOUBLE_EQ(CalcularDescontoComposto(8, 4), 11.68);
    EXPECT_DOUBLE_EQ(CalcularDescontoComposto(7.5, 3), 10.28);
    EXPECT_NEAR(card.Unitario(), 65.3568, 1e-9);
    EXPECT_EQ(card.lblTotal()->Text(), "R$ 1568,56");
    // The unit label shows the gross price, not the net one behind the total.
    EXPECT_EQ(card.lblUnitario()->Text(), "R$ 80,00");

    TListaCompraItem item;
    item.FMult = 2;
    item.setPares(12);
    item.setVrDesconto(2);
    item.setPDesconto(5);
    item.setDescontoPedido(8);
    item.setDescontoTabelaPedido(4);
    item.setUnitarioBruto(80);
    // Compared without a tolerance: card and item must do the same operations in the same order,
    // or the last bits could differ.
    EXPECT_EQ(card.Unitario(), item.Unitario());

    // Each setter recomputes on its own, whatever the order the inputs come in.
    TResumoItem passo;
    // The price arrives last, so the first four setters recompute on a card that has none yet and
    // must not spoil the final figure.
    passo.setDescontoTabelaPedido(4);
    passo.setDescontoPedido(8);
    passo.setPDesconto(5);
    passo.setVrDesconto(2);
    passo.setUnitarioBruto(80);
    EXPECT_EQ(passo.Unitario(), card.Unitario());
}

TEST_F(ResumoItemTest, EdgeCasesOfTheArithmetic) {
    const struct {
        double G, D, p, o, t, N;
    } casos[] = {
        {0, 0, 10, 5, 3, 0},            // no price: nothing to discount
        {123.45, 1.2, 0, 0, 0, 122.25}, // no percentages: G − D, not rounded
        {100, 0, 10, 5, 0, 85.5},
        {100, 0, 0, 10, 5, 85.5}, // composite of 10 and 5 is 14.5
        {10, 15, 0, 0, 0, 0},     // an amount above the price leaves it at zero, never below
    };
    // A new card for each row keeps the discounts of one case out of the next.
    for (const auto& c : casos) {
        TResumoItem card;
        card.setPrecos(c.G, c.G, 0, c.D, c.p, c.o, c.t);
        EXPECT_NEAR(card.Unitario(), c.N, 1e-9) << c.G << " " << c.D << " " << c.p << " " << c.o << " " << c.t;
    }
    TResumoItem zero;
    zero.setPrecos(50, 50, 0, 0, 0, 0, 0);
    zero.setMult(3);
    zero.setPares(0);
    EXPECT_EQ(zero.lblPares()->Text(), "0");
    EXPECT_EQ(zero.lblPares()->FontColor(), QColor(0xFF, 0, 0));
    EXPECT_EQ(zero.lblTotal()->Text(), "R$ 0,00");
    // 50 × 4 pairs × 3 is 600, and the red of a zero count must turn back to black.
    zero.setPares(4);
    EXPECT_EQ(zero.lblPares()->FontColor(), QColor(Qt::black));
    EXPECT_EQ(zero.lblTotal()->Text(), "R$ 600,00");
    // The multiplier alone changes the total too.
    zero.setMult(1);
    EXPECT_EQ(zero.lblTotal()->Text(), "R$ 200,00");
}

TEST_F(ResumoItemTest, ConfigurationShowsDiscountAndPersonalisation) {
    TResumoItem antes;
    EXPECT_FALSE(antes.lblPDescto()->Visible());
    EXPECT_FALSE(antes.txtPDescto()->Visible());
    EXPECT_FALSE(antes.lblPersonalizacao()->Visible());
    Configurar("PEDVENDA", "HABILITAR_DESCONTO_ITEM", "S");
    Configurar("PEDVENDA", "VISUALIZAR_PERSONALIZACOES", "S");
    // Built after the settings are stored. The earlier card is not asked again, so nothing here
    // promises that an existing card follows a change.
    TResumoItem depois;
    EXPECT_TRUE(depois.lblPDescto()->Visible());
    EXPECT_TRUE(depois.txtPDescto()->Visible());
    EXPECT_TRUE(depois.lblPersonalizacao()->Visible());
    depois.setPDesconto(7.5);
    EXPECT_EQ(depois.lblPDescto()->Text(), "7,50 %");
}

TEST_F(ResumoItemTest, SelectionAndPrincipalMark) {
    TResumoItem card;
    QList<bool> eventos;
    card.SetOnSelect([&](TResumoItem*, bool s) { eventos << s; });
    card.setDefault(true);
    EXPECT_FALSE(card.Default()); // only a selected card is principal
    card.setSelected(true);
    EXPECT_TRUE(card.rectSelecao()->Visible());
    EXPECT_EQ(card.background()->Fill()->Color(), QColor::fromRgba(0xFFB0C4DE));
    card.setDefault(true);
    EXPECT_TRUE(card.rectPrincipal()->Visible());
    // Deselecting also clears the principal mark, which keeps the rule that a principal card is a
    // selected one.
    card.setSelected(false);
    EXPECT_FALSE(card.rectPrincipal()->Visible());
    EXPECT_FALSE(card.Default());
    EXPECT_EQ(card.background()->Fill()->Color(), QColor(Qt::white));
    EXPECT_EQ(eventos, (QList<bool>{true, false}));

    int selecionar = 0, editar = 0;
    card.SetOnSelecionar([&](TResumoItem*) { ++selecionar; });
    card.SetOnEditar([&](TResumoItem*) { ++editar; });
    // One click of each kind, so a click that fired both callbacks would show up as a count of 2.
    card.ItemClick(Qt::ControlModifier);
    card.ItemClick(Qt::NoModifier);
    EXPECT_EQ(selecionar, 1);
    EXPECT_EQ(editar, 1);
}

TEST_F(ResumoItemTest, EditorResultUpdatesGridPricesAndBrand) {
    TResumoItem card;
    card.setNumeracao(Grade("34:1 35:1 36:1"));
    card.setPares(3);
    card.setMult(1);
    card.setMarca("Marca Um");
    // The order's 10 % is not set in the editor's result below, so the card has to keep it through
    // ItemChange.
    card.setPrecos(80, 80, 0, 0, 0, 10, 0);
    TEdicaoItem e;
    // Matched to the card's grid by size: 35 and 36 take 4 and 6, the absent 34 drops to 0, and 38
    // adds no column.
    e.Numeracao = Grade("35:4 36:6 38:9");
    e.Pares = 10;
    e.Mult = 2;
    e.UnitarioBruto = 90;
    e.UnitarioBrutoVKT = 90;
    e.PDesconto = 10;
    e.Marca = "Nenhuma";
    e.CodigoMarca = "";
    e.CxColet = "12";
    int mudou = 0;
    card.SetOnChange([&](TResumoItem*, const TEdicaoItem&) { ++mudou; });
    card.ItemChange(e);
    EXPECT_EQ(mudou, 1);
    ASSERT_EQ(card.Numeracao().size(), 3);
    EXPECT_EQ(card.Numeracao()[0].Quantidade, 0);
    EXPECT_EQ(card.Numeracao()[1].Quantidade, 4);
    EXPECT_EQ(card.Numeracao()[2].Quantidade, 6);
    EXPECT_EQ(card.Pares(), 10);
    EXPECT_EQ(card.Marca(), "");
    EXPECT_EQ(card.FCxColet, "12");
    // 90 less 10 % is 81, less the order's 10 % is 72.9; × 10 pairs × 2.
    EXPECT_NEAR(card.Unitario(), 72.9, 1e-9);
    EXPECT_EQ(card.lblTotal()->Text(), "R$ 1458,00");

    // A ready-stock item keeps its grid and pairs.
    e.Situacao = "R";
    e.Pares = 1;
    card.ItemChange(e);
    EXPECT_EQ(card.Pares(), 10);
}

TEST_F(ResumoItemTest, PersonalisationText) {
    TPersonalizacao a;
    a.FIdentif_Desc = "Palmilha";
    a.FMaterial = 2;
    // The colour is looked up inside the chosen material, since a code such as C1 appears under
    // both.
    a.FCor = "C2";
    a.FMateriais = {{{{"Azul", "C1"}}, "Couro", 1}, {{{"Preto", "C1"}, {"Branco", "C2"}}, "Lona", 2}};
    TPersonalizacao b;
    b.FIdentif_Desc = "Lingueta";
    b.FMaterial = 9; // not offered: nothing but the identification
    EXPECT_EQ(TextoPersonalizacao({a, b}), "Palmilha Lona Branco / Lingueta");
    EXPECT_EQ(TextoPersonalizacao({}), "");
}

TEST_F(ResumoItemTest, GridPictureFollowsTheCardWidth) {
    TResumoItem card;
    // Picture sizes are in device pixels: 56 units of height come out as 112 at this scale.
    card.SetDisplayScale(2);
    card.setNumeracao(Grade("34:2 35:4 36:6"));
    EXPECT_TRUE(card.GradeBitmap().isNull()); // not ready to paint yet
    card.setReadyPaint(true);
    EXPECT_EQ(card.GradeBitmap().size(), QSize(201, 112)); // (849 − 178) / 20 × 2 = 67.1 a column
    card.SetWidth(1280); // columns stop at 48 × 2
    EXPECT_EQ(card.GradeBitmap().size(), QSize(288, 112));
    card.SetWidth(600);
    // (600 − 178) / 20 × 2 is 42.2 a column; three columns give 126 once the fraction is dropped.
    EXPECT_EQ(card.GradeBitmap().width(), 126);
    // Narrower than the 178 units before the grid, so no room is left and the picture must be
    // null.
    card.SetWidth(170);
    EXPECT_TRUE(card.GradeBitmap().isNull());

    card.SetWidth(849);
    card.setReferencia("R100");
    card.setDescProd("Sapatilha Aurora");
    card.setDescPadroniz("Preto");
    card.setMarca("Marca Um");
    card.setPares(12);
    card.setMult(2);
    card.setPrecos(80, 80, 0, 2, 5, 8, 4);
    for (qreal ratio : {1.0, 2.0}) {
        card.SetDisplayScale(ratio);
        // The width moves away and back so that a real change of width follows the new scale in
        // both passes.
        card.SetWidth(848);
        card.SetWidth(849);
        const QImage shot = RenderAt(card, ratio);
        KeepShot(shot, QString("resumo-item-%1x.png").arg(ratio));
        // The band's green at the grid's place.
        EXPECT_TRUE(NearColor(shot.pixelColor(int((178 + 5) * ratio), int((78 + 5) * ratio)),
                              QColor::fromRgba(0xFFA8CF45)));
        EXPECT_TRUE(CutTexts(card).isEmpty()) << CutTexts(card).join(" | ").toStdString();
    }

    // With item discounts the discount caption shows whole, between the unit price and its value.
    Configurar("PEDVENDA", "HABILITAR_DESCONTO_ITEM", "S");
    TResumoItem desconto;
    desconto.SetWidth(849);
    desconto.setPares(12);
    desconto.setPrecos(1234.56, 1234.56, 0, 0, 12.5, 0, 0);
    ASSERT_TRUE(desconto.lblPDescto()->isVisibleTo(&desconto));
    const auto legenda = FindComponentByStyle<TText>(&desconto, "txtPDescto");
    ASSERT_NE(legenda, nullptr);
    EXPECT_LE(legenda->X() + legenda->Width(), desconto.lblPDescto()->X());
    EXPECT_GE(legenda->X(), desconto.lblUnitario()->X() + desconto.lblUnitario()->Width());
    // Measures the caption in the font really drawn, since a box in the right place can still cut
    // its text.
    EXPECT_LE(legenda->DrawnFont().HorizontalAdvance("DESC.:"), legenda->Width());
    for (qreal ratio : {1.0, 2.0}) {
        desconto.SetDisplayScale(ratio);
        KeepShot(RenderAt(desconto, ratio), QString("resumo-item-desconto-%1x.png").arg(ratio));
        EXPECT_TRUE(CutTexts(desconto).isEmpty()) << CutTexts(desconto).join(" | ").toStdString();
    }
}
