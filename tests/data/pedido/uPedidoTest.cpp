/*
 * Checks order pricing, order totals, commissions and the loading of reference data. The first
 * tests call the free price functions directly; the rest build orders and items on a data module,
 * FDM, that comes with the fixture and is backed by database rows and settings the tests change.
 * Choosing a table or term on an order loads data through FDM, and price lookups and items then
 * depend on that state even when they get no order. Tests therefore write rows first, set codes
 * next, and trigger the calculation through a setter or an explicit call last. Expected amounts
 * pin both the formula and the point where rounding happens.
 */
#include "data/uPedido.h"
#include "tests/data/pedido/PedidoFixture.h"

#include "library/uFuncoes.h"
#include "platform/db/Connection.h"

namespace {

struct CasoLiquido {
    double base, vrDesconto, pDesconto, descontoPedido, descontoTabela, esperado;
};

// The item's own discounts come off the base first, then both order percents are applied as one
// compound percent to what is left. In the second row 59.90 × 3.333 % is 1.99647, taken as 2.00,
// which leaves 57.90. The fourth row takes 2 off first, so 15.13 % applies to 78 and not to 80.
TEST(PrecoLiquido, FollowsTheDiscountChain) {
    const CasoLiquido casos[] = {
        {100.00, 0, 10, 10, 5, 76.95},            // 100 − 10 − 90 × 14.5 %
        {59.90, 0, 3.333, 0, 0, 57.90},           // the item percent is rounded to cents twice
        {12.34, 0.5, 0, 0, 0, 11.84},             // no percent: only the discount per pair
        {80.00, 2, 0, 12.5, 3, 78 - 78 * 0.1513}, // compound 12.5 % then 3 % is 15.13 %
    };
    for (const CasoLiquido& c : casos)
        EXPECT_NEAR(CalcularLiquido(c.base, c.vrDesconto, c.pDesconto, c.descontoPedido, c.descontoTabela),
                    c.esperado, 1e-9)
            << c.base << " " << c.pDesconto;
}

TEST(PrecoLiquido, DiscountsBeyondThePriceLeaveThePairFreeNeverBelowNothing) {
    const CasoLiquido casos[] = {
        {100.00, 0, 0, 300, 0, 0},   // an order discount of 300 %
        {100.00, 0, 0, 100, 100, 0}, // both order discounts whole
        {50.00, 60, 0, 0, 0, 0},     // a discount per pair above the price
        {50.00, 40, 30, 0, 0, 0},    // per pair and percent together above it
        {1.125, 0, 0, 100, 0, 0},    // a whole discount that rounding to cents would take below 0
    };
    for (const CasoLiquido& c : casos)
        EXPECT_EQ(CalcularLiquido(c.base, c.vrDesconto, c.pDesconto, c.descontoPedido, c.descontoTabela),
                  c.esperado)
            << c.base << " " << c.vrDesconto << " " << c.pDesconto << " " << c.descontoPedido;
}

TEST(PrecoLiquido, WithoutPercentsIsTheBaseLessTheDiscountExactly) {
    // In binary, 0.1 + 0.2 is not exactly 0.3, so any rounding on this path would change the last
    // digits and fail the exact comparison.
    EXPECT_EQ(CalcularLiquido(0.1 + 0.2, 0.1, 0, 0, 0), 0.1 + 0.2 - 0.1);
}

// The count is the number of places after the decimal point. An empty mask falls back to 2, while
// a mask without a point, or with nothing after it, gives 0.
TEST(PrecoLiquido, PriceMaskGivesTheDecimals) {
    EXPECT_EQ(PrecisaoMascaraPreco(""), 2);
    EXPECT_EQ(PrecisaoMascaraPreco("0.00"), 2);
    EXPECT_EQ(PrecisaoMascaraPreco("0.000"), 3);
    EXPECT_EQ(PrecisaoMascaraPreco("#,##0."), 0);
    EXPECT_EQ(PrecisaoMascaraPreco("000"), 0);
    EXPECT_EQ(PrecisaoMascaraPreco("#,##0"), 0);
    EXPECT_EQ(PrecisaoMascaraPreco("#,##0.0"), 1);
}

class Pedido : public PedidoFixture {
protected:
    // Builds an item with equal VKT and plain gross prices and hands it to the order's list. The
    // list owns it from then on, so the returned pointer is valid only while the item stays in
    // that list.
    TListaCompraItem* NovoItem(TPedido& pedido, const QString& ref, double unitario, int pares,
                               int mult = 1) {
        auto item = std::make_unique<TListaCompraItem>(&FDM);
        item->FReferencia = ref;
        item->FPadronizacao = "01";
        // FMult is a plain field that triggers no calculation, so it is set before the setters and
        // the totals they lead to already include it.
        item->FMult = mult;
        item->setUnitarioBrutoVKT(unitario);
        item->setUnitarioBruto(unitario);
        item->setPares(pares);
        return pedido.FListaCompra->Add(std::move(item));
    }
};

// The first part multiplies 300.00 by 1000 pairs. The second has 2,000,000 × 2,000 = 4,000,000,000
// pairs, more than a 32-bit int holds, so the product has to be formed in floating point.
TEST_F(Pedido, ItemTotalsDoNotWrapAround) {
    TPedido pedido(&FDM);
    TListaCompraItem* item = NovoItem(pedido, "R1", 300.00, 1000);
    EXPECT_EQ(item->TotalBruto(), 300000.00);
    EXPECT_EQ(item->Total(), 300000.00);
    EXPECT_EQ(item->TotalLiqVKT(), 300000.00);
    item->setPares(2'000'000);
    item->FMult = 2'000;
    // Writing FMult directly does not refresh the totals, so the item must be recalculated by
    // hand.
    item->Calcular();
    EXPECT_EQ(item->TotalBruto(), 1'200'000'000'000.00);
}

// The discount amount is what gets rounded to the mask, not the final price. With three decimals,
// 3.3333 % of 10.00 is 0.33333, taken as 0.333, leaving 9.667. In the last row both percents are
// taken from the gross price and added: 100 - 10 - 5 - 1.5 = 83.50, where compounding them would
// give 84.00.
TEST_F(Pedido, PromotionalPriceIsRoundedToThePriceMask) {
    struct Caso {
        QString mascara;
        double vkt, promo, promoProd, abatimento, esperado;
    };
    const Caso casos[] = {
        {"", 59.90, 10, 0, 0, 53.91},
        {"0.000", 10.00, 3.3333, 0, 0, 9.667},
        {"0.", 99.90, 10, 0, 0, 89.90}, // 9.99 brought up to 10
        {"0.00", 100.00, 10, 5, 1.5, 83.50},
    };
    for (const Caso& c : casos) {
        Configurar("ITENSPV", "MASCARA_PRECO_PROD", c.mascara);
        TListaCompraItem item(&FDM);
        item.setDescontoPromocional(c.promo);
        item.setDesctoPromoProd(c.promoProd);
        item.setVrAbatimento(c.abatimento);
        item.setUnitarioBrutoVKT(c.vkt);
        EXPECT_NEAR(item.UnitarioDesconto(), c.esperado, 1e-9) << c.mascara.toStdString();
    }
}

TEST_F(Pedido, PricesByTermApplyTheTermCorrection) {
    struct Caso {
        double vkt, descto, acresc;
    };
    // The second case tells "less the discount, then plus the surcharge" apart from adding the
    // net correction: they differ in the last binary digit.
    const Caso casos[] = {{50, 2.5, 0.75}, {10, 0.05, 0.1}};
    Exec("INSERT INTO tabelaprecoprods (codigo, codtabpreco, referencia, preco) VALUES (90, 1, 'R1', 50)");
    TPedido pedido(&FDM);
    pedido.FTabelaPreco->setCodigo(1);
    for (const Caso& c : casos) {
        Exec(
            QString("DELETE FROM tabelaprecoprodsprazo;"
                    "INSERT INTO tabelaprecoprodsprazo (codigo, tabelapreco, tabelaprecoprod, prazopagamento,"
                    " valordescto, valoracresc) VALUES (1, 1, 90, 3, %1, %2)")
                .arg(c.descto)
                .arg(c.acresc));
        // The item is given no order, so the term reaches it through FDM, where setting the code
        // opens the term's row. It is set again in each round, after the correction row has been
        // replaced.
        pedido.FPrazoPagamento->setCodigo(3);
        Configurar("TABELA_PRECO", "PRECO_PROD_POR_PRAZO", "N");
        TListaCompraItem item(&FDM);
        item.setUnitarioBrutoVKT(c.vkt);
        item.setCodPrecoProd(90);
        EXPECT_EQ(item.UnitarioDesconto(), c.vkt);
        Configurar("TABELA_PRECO", "PRECO_PROD_POR_PRAZO", "S");
        // Changing the setting does not touch an existing item, so its unit price has to be worked
        // out again before it is read.
        item.CalculaUnitario();
        EXPECT_EQ(item.UnitarioDesconto(), c.vkt - c.descto + c.acresc) << c.vkt;
    }
}

// Setting a discount on the order pushes it into the items and refreshes the value totals without
// a further call. Item a has 12 × 2 = 24 pairs at 76.95, so 1846.80. Item b has no discount of its
// own and pays 59.90 × 0.855 = 51.2145 a pair.
TEST_F(Pedido, TotalsCarryTheOrderDiscountsIntoEveryItem) {
    TPedido pedido(&FDM);
    TListaCompraItem* a = NovoItem(pedido, "R1", 100.00, 12, 2);
    TListaCompraItem* b = NovoItem(pedido, "R2", 59.90, 6);
    a->setPDesconto(10);
    pedido.setDescontoTabela(5);
    pedido.setDesconto(10);
    EXPECT_EQ(a->DescontoPedido(), 10);
    EXPECT_EQ(b->DescontoTabelaPedido(), 5);
    EXPECT_NEAR(a->Unitario(), 76.95, 1e-9);
    EXPECT_NEAR(a->Total(), 24 * 76.95, 1e-9);
    EXPECT_NEAR(b->Unitario(), 59.90 * (1 - 0.145), 1e-9);
    EXPECT_DOUBLE_EQ(pedido.FValorTotal, a->Total() + b->Total());
    EXPECT_DOUBLE_EQ(pedido.FValorBruto, 2400.00 + 359.40);
    EXPECT_EQ(pedido.FQuantidadeTotal, 0); // only CalcularQuantidade counts
    pedido.CalcularQuantidade();
    EXPECT_EQ(pedido.FQuantidadeTotal, 30);
    EXPECT_DOUBLE_EQ(pedido.CalcularProporcaoDesconto(),
                     RoundHalfUp(pedido.getValorDescto() * 100 / pedido.FValorBruto, 2));
}

// Each percent is capped at 100 separately when stored. There is no lower cap: -5 is kept as it
// is. Item b has a multiplier of 3 so that the sign check also covers multiplied totals.
TEST_F(Pedido, AnOrderDiscountAboveTheWholeIsTakenAsTheWholeAndNoTotalGoesNegative) {
    struct Caso {
        double pedido, tabela, descontoGuardado, tabelaGuardada;
    };
    const Caso casos[] = {{300, 0, 100, 0}, {0, 250, 0, 100}, {100, 100, 100, 100}, {-5, 0, -5, 0}};
    for (const Caso& c : casos) {
        TPedido pedido(&FDM);
        TListaCompraItem* a = NovoItem(pedido, "R1", 100.00, 12);
        TListaCompraItem* b = NovoItem(pedido, "R2", 59.90, 6, 3);
        pedido.setDesconto(c.pedido);
        pedido.setDescontoTabela(c.tabela);
        EXPECT_EQ(pedido.Desconto(), c.descontoGuardado) << c.pedido;
        EXPECT_EQ(pedido.DescontoTabela(), c.tabelaGuardada) << c.tabela;
        for (const TListaCompraItem* item : {a, b}) {
            EXPECT_GE(item->Unitario(), 0) << c.pedido << " " << c.tabela;
            EXPECT_GE(item->Total(), 0) << c.pedido << " " << c.tabela;
        }
        EXPECT_GE(pedido.FValorTotal, 0) << c.pedido << " " << c.tabela;
    }
}

// The share divides by the gross value, which is 0 for an order without items, so this case needs
// its own answer in place of 0 / 0.
TEST_F(Pedido, DiscountShareOfAnOrderWithoutValueIsZero) {
    TPedido pedido(&FDM);
    EXPECT_EQ(pedido.CalcularProporcaoDesconto(), 0);
}

// An order of representative 7 on table 1, one item of 100.00 × 10 pairs.
class Comissoes : public Pedido {
protected:
    // With a single item that has no discount of its own, the discount share of the order equals
    // the percent passed to setDesconto, which keeps the expected commissions easy to trace.
    Comissoes() : pedido(&FDM) {
        pedido.FRepresentante->setCodigo(7);
        pedido.FTabelaPreco->setCodigo(1);
        pedido.FPrazoPagamento->setCodigo(3);
        NovoItem(pedido, "R1", 100.00, 10);
    }
    // Sets whether the table lowers the commissions of the representative and of the agent, and
    // which percent of the discount counts as the reduction.
    void TabelaReduz(bool representante, bool preposto, double percentual = 50) {
        Exec(QString("UPDATE tabelapreco SET diminuircomissdesc = %1, diminuircomissdescprep = %2, "
                     "pdescdiminuircomiss = %3 WHERE id = 1")
                 .arg(int(representante))
                 .arg(int(preposto))
                 .arg(percentual));
        // The table reference holds values loaded earlier, so the code is set again to read the
        // changed row.
        pedido.FTabelaPreco->setCodigo(1);
    }
    // Writes the four commissions straight into the order as the starting state. Nothing is
    // calculated until a later setDesconto.
    void Comissionar(double fat, double rec, double fatP, double recP) {
        pedido.FComissFat = fat;
        pedido.FComissRec = rec;
        pedido.FComisFatP = fatP;
        pedido.FComisRecP = recP;
    }
    void Esperar(double fat, double rec, double fatP, double recP) {
        EXPECT_NEAR(pedido.FComissFat, fat, 1e-9);
        EXPECT_NEAR(pedido.FComissRec, rec, 1e-9);
        EXPECT_NEAR(pedido.FComisFatP, fatP, 1e-9);
        EXPECT_NEAR(pedido.FComisRecP, recP, 1e-9);
    }
    TPedido pedido;
};

// A discount between two tiers takes the commissions of the next higher one. The second half shows
// that the commissions are looked up afresh on each change, so going back to 0 restores the values
// of the zero tier.
TEST_F(Comissoes, TierOfTheDiscountGivesTheBaseCommissions) {
    pedido.FPreposto->setCodigo(12);
    pedido.setDesconto(4); // falls in the 10 % tier
    Esperar(3, 2, 1, 0.5);
    pedido.setDesconto(0);
    Esperar(5, 4, 2, 1);
}

// No tier covers 15 %, so the lookup finds nothing and the commissions already in the order stay.
TEST_F(Comissoes, DiscountAboveTheLargestTierKeepsTheCommissions) {
    Comissionar(9, 8, 7, 6);
    pedido.setDesconto(15);
    Esperar(9, 8, 7, 6);
}

// The item's 20 % and the order's 4 % make a share of 23.2 %, which would match no tier. The
// setting is switched on after the order exists, so it has to be read when the commissions are
// calculated. The last two values are 0 because no agent is set.
TEST_F(Comissoes, OnlyTheDiscountTypedCountsWhenConfigured) {
    Configurar("PEDVENDA", "VALIDAR_APENAS_DESCTO_PV", "S");
    pedido.FListaCompra->getItem(0)->setPDesconto(20); // the share is above every tier ...
    pedido.setDesconto(4);                             // ... but only 4 % is checked
    Esperar(3, 2, 0, 0);
}

// The zero tier gives 5, 4, 2 and 1. The reduction of 2 is halved, so 1 comes off each of the
// four.
TEST_F(Comissoes, ReducingTableStartsFromTheZeroTierAndLowersByTheDiscount) {
    TabelaReduz(true, true);
    pedido.FPreposto->setCodigo(12);
    pedido.setDesconto(4); // R = 50 % of 4 = 2, split over invoicing and receipt
    Esperar(4, 3, 1, 0);
}

// With R = 0.4, 0.2 comes off each value, so the starting points are 6 and 3 for the
// representative and 2.5 and 1.5 for the agent.
TEST_F(Comissoes, ReducingTableWithoutZeroTierStartsFromThePeoplesOwnCommissions) {
    Exec("DELETE FROM tabelaprecodescontos WHERE desconto = 0");
    TabelaReduz(true, true, 10);
    pedido.FPreposto->setCodigo(12);
    // Leaves the shared agent query on a different row; the calculation must open the row of the
    // order's own agent and not use whatever is there.
    FDM.sqlPreposto.ParamByName("preposto", 99).Open(); // another agent's row was open
    pedido.setDesconto(4);                              // R = 0.4
    Esperar(5.8, 2.8, 2.3, 1.3);
}

// The receipt commission starts at 0, so the reduction is not split and falls whole on invoicing:
// 5 - 8 would be -3 and is held at 0.
TEST_F(Comissoes, ReductionNeverGoesBelowZero) {
    TabelaReduz(true, false, 100);
    Exec("UPDATE tabelaprecodescontos SET comissrec = 0 WHERE desconto = 0");
    pedido.setDesconto(8); // R = 8 on invoicing alone
    Esperar(0, 0, 0, 0);
}

// With no tiers at all, the start is what the order already holds, unlike the case where only the
// zero tier is missing. R is 50 % of 2 = 1, and with no receipt commission it all comes off
// invoicing: 5 - 1 = 4.
TEST_F(Comissoes, TableWithoutTiersOnlyReduces) {
    Exec("DELETE FROM tabelaprecodescontos");
    TabelaReduz(true, false, 50);
    Comissionar(5, 0, 0, 0);
    pedido.setDesconto(2);
    Esperar(4, 0, 0, 0);
}

TEST_F(Comissoes, TableThatKeepsCommissionsLeavesThemAsTheyWere) {
    pedido.FTabelaPreco->setCodigo(2);
    Comissionar(9, 8, 7, 6);
    pedido.setDesconto(5);
    Esperar(9, 8, 7, 6);
}

// The zeroing comes before the table's own rule: table 2, which otherwise leaves commissions
// alone, also ends at 0 here, and the agent's values go too.
TEST_F(Comissoes, OrderOfAnotherRepresentativeEarnsNothing) {
    pedido.FRepresentante->setCodigo(8);
    for (const int tabela : {1, 2}) {
        pedido.FTabelaPreco->setCodigo(tabela);
        Comissionar(9, 8, 7, 6);
        // The discount is already 0 in the second round, yet the commissions must still be
        // recalculated; a setter that skipped unchanged values would leave 9, 8, 7 and 6.
        pedido.setDesconto(0);
        Esperar(0, 0, 0, 0);
    }
}

// The constructor reads the setting, so it is configured before each order is made. A future date
// is taken as it is; a past date, -1 or text that is no date falls back to today.
TEST_F(Pedido, DeliveryForecastStartsAtTheCompanysEarliestDate) {
    const QDate hoje = QDate::currentDate();
    struct Caso {
        QString valor;
        QDate esperado;
    };
    const Caso casos[] = {
        {"-1", hoje},
        {hoje.addDays(-1).toString("dd/MM/yyyy"), hoje},
        {hoje.addDays(7).toString("dd/MM/yyyy"), hoje.addDays(7)},
        {"abc", hoje},
    };
    for (const Caso& c : casos) {
        Configurar("PEDVENDA", "DTENTREGA_MIN_PEDVENDA", c.valor);
        TPedido pedido(&FDM);
        EXPECT_EQ(pedido.PrevisaoEntrega(), c.esperado) << c.valor.toStdString();
        EXPECT_EQ(pedido.FEmissao, hoje);
        EXPECT_EQ(pedido.FSituacao, "A");
    }
}

// Clearing empties the lists, the customer, the carrier, the table, the term and the discount, but
// keeps the representative, the notes and the order code.
TEST_F(Pedido, LimparMakesAFreshOrderKeepingTheRest) {
    Configurar("PEDVENDA", "DTENTREGA_MIN_PEDVENDA", QDate::currentDate().addDays(9).toString("dd/MM/yyyy"));
    TPedido pedido(&FDM);
    pedido.FCliente->Load(1);
    pedido.FRepresentante->setCodigo(7);
    pedido.FTransportadora->setCodigo(4);
    pedido.FTabelaPreco->setCodigo(1);
    pedido.FPrazoPagamento->setCodigo(3);
    pedido.FNFTriangular->setCodigo(2);
    pedido.FParcelas->Add(std::make_unique<TParcela>());
    NovoItem(pedido, "R1", 10, 1);
    pedido.setDesconto(3);
    pedido.FObservacoes = "Entregar cedo";
    pedido.FCodigo = 44;
    pedido.FProntaEntrega = 1;
    pedido.FSituacao = "F";

    pedido.Limpar();
    EXPECT_EQ(pedido.FListaCompra->Count(), 0);
    EXPECT_EQ(pedido.FParcelas->Count(), 0);
    EXPECT_EQ(pedido.FCliente->FCodigo, 0);
    EXPECT_EQ(pedido.FCliente->FNome, "");
    EXPECT_EQ(pedido.FCliente->FMarca.Codigo, "");
    // The region survives although the customer's code, name and brand are emptied.
    EXPECT_EQ(pedido.FCliente->FRegiao, "SUL");
    EXPECT_EQ(pedido.FTransportadora->Codigo(), 0);
    EXPECT_EQ(pedido.FTransportadora->FNome, "");
    EXPECT_EQ(pedido.FTabelaPreco->FDescricao, "");
    EXPECT_EQ(pedido.FPrazoPagamento->Codigo(), 0);
    EXPECT_EQ(pedido.FNFTriangular->FNome, "");
    EXPECT_EQ(pedido.Desconto(), 0);
    // The configured minimum is nine days ahead, so this shows that clearing resets the forecast
    // to today and does not apply the minimum as the constructor does.
    EXPECT_EQ(pedido.PrevisaoEntrega(), QDate::currentDate());
    EXPECT_EQ(pedido.FSituacao, "A");
    EXPECT_EQ(pedido.FProntaEntrega, 0);
    EXPECT_EQ(pedido.FRepresentante->FNome, "Ana Souza");
    EXPECT_EQ(pedido.FObservacoes, "Entregar cedo");
    EXPECT_EQ(pedido.FCodigo, 44);
}

// The forecast is copied into items already in the list when it is set.
TEST_F(Pedido, ForecastGoesIntoEveryItem) {
    TPedido pedido(&FDM);
    NovoItem(pedido, "R1", 10, 1);
    NovoItem(pedido, "R2", 10, 1);
    const QDate data(2030, 5, 17);
    pedido.setPrevisaoEntrega(data);
    for (const auto& item : *pedido.FListaCompra)
        EXPECT_EQ(item->FDataEntrega, data);
}

// With two items, -1 and 2 lie just outside the valid range and must change nothing. The reference
// is compared with case. The longer form of Exist also needs the stock code and the last text to
// match, so an item without that text is found by an empty string but not by "G".
TEST_F(Pedido, ListsIgnoreIndexesOutsideAndFindItems) {
    TPedido pedido(&FDM);
    NovoItem(pedido, "R1", 10, 1)->FCodEstoque = 5;
    NovoItem(pedido, "R2", 10, 1);
    pedido.FListaCompra->Remove(-1);
    pedido.FListaCompra->Remove(2);
    ASSERT_EQ(pedido.FListaCompra->Count(), 2);
    EXPECT_TRUE(pedido.FListaCompra->Exist("R1", "01"));
    EXPECT_FALSE(pedido.FListaCompra->Exist("r1", "01"));
    EXPECT_TRUE(pedido.FListaCompra->Exist("R1", "01", 5, ""));
    EXPECT_FALSE(pedido.FListaCompra->Exist("R1", "01", 5, "G"));
    // Removal shifts the later items down, so R2 is at index 0 afterwards.
    pedido.FListaCompra->Remove(0);
    ASSERT_EQ(pedido.FListaCompra->Count(), 1);
    EXPECT_EQ(pedido.FListaCompra->getItem(0)->FReferencia, "R2");
}

// A code without a row is still kept, but its texts and flags are emptied so that nothing from the
// previous choice remains.
TEST_F(Pedido, ReferencesLoadTheirTextsFromTheDatabase) {
    TPedido pedido(&FDM);
    pedido.FTabelaPreco->setCodigo(1);
    EXPECT_EQ(pedido.FTabelaPreco->FDescricao, "Tabela Verão");
    EXPECT_TRUE(pedido.FTabelaPreco->FAlterarComissao);
    pedido.FTabelaPreco->setCodigo(7);
    EXPECT_EQ(pedido.FTabelaPreco->Codigo(), 7);
    EXPECT_EQ(pedido.FTabelaPreco->FDescricao, "");
    EXPECT_FALSE(pedido.FTabelaPreco->FAlterarComissao);

    pedido.FTabelaPreco->setCodigo(1);
    for (int i = 0; i < 3; ++i)
        pedido.FParcelas->Add(std::make_unique<TParcela>());
    pedido.FPrazoPagamento->setCodigo(3);
    EXPECT_EQ(pedido.FPrazoPagamento->FDescricao, "30/60/90 dias");
    // Choosing the term also positions this shared query, which price calculations by term rely
    // on.
    EXPECT_EQ(FDM.sqlTabelaPrazo.FieldByName("prazopagamento").AsInteger(), 3);
    // Setting a term empties the list of parcels, and so does code 0 below; parcels have to be
    // added after the term is chosen.
    EXPECT_EQ(pedido.FParcelas->Count(), 0);
    pedido.FParcelas->Add(std::make_unique<TParcela>());
    pedido.FPrazoPagamento->setCodigo(0);
    EXPECT_EQ(pedido.FParcelas->Count(), 0);

    pedido.FPreposto->setCodigo(12);
    pedido.FTransportadora->setCodigo(4);
    pedido.FNFTriangular->setCodigo(1);
    EXPECT_EQ(pedido.FPreposto->FNome, "Carla");
    EXPECT_EQ(pedido.FTransportadora->FNome, "Rápido Sul");
    EXPECT_EQ(pedido.FNFTriangular->FNome, "Calçados Dona Flor");
    EXPECT_EQ(pedido.FNFTriangular->FCodigoFabrica, 501);
    pedido.FNFTriangular->setCodigo(3);
    EXPECT_EQ(pedido.FNFTriangular->FNome, "");
    EXPECT_EQ(pedido.FNFTriangular->FCodigoFabrica, 0);
}

// The same object is loaded twice on purpose: customer 2 has no brand and no factory code, and
// those of customer 1 must not remain.
TEST_F(Pedido, CustomerReferenceLoadsNameCodeAndBrand) {
    TClienteInfo cliente(&FDM);
    cliente.Load(1);
    EXPECT_EQ(cliente.FNome, "Calçados Dona Flor");
    EXPECT_EQ(cliente.FCodigoFabrica, 501);
    EXPECT_EQ(cliente.FMarca.Codigo, "M1");
    EXPECT_EQ(cliente.FMarca.Descricao, "Marca Um");
    EXPECT_EQ(cliente.FCNPJ, "11222333000181");
    cliente.Load(2);
    EXPECT_EQ(cliente.FCodigo, 2);
    EXPECT_EQ(cliente.FCodigoFabrica, 0);
    EXPECT_EQ(cliente.FMarca.Codigo, "");
    EXPECT_EQ(cliente.FMarca.Descricao, "");
    EXPECT_EQ(cliente.FRegiao, "NORTE");
}

} // namespace

namespace {

// Reference R1 in variants AZ (70) and PR (71); table 1 prices every variant at 100.00 and
// AZ at 120.00 with a cash discount of 10.00; term 3 adds 20 % and applies cash discounts.
class PrecoItem : public PedidoFixture {
protected:
    // The rows are written before the codes are set, because setting a code loads its data from
    // the database. Row 91 has a NULL variant and so serves as the price for variants without a
    // row of their own; row 92 belongs to AZ alone.
    PrecoItem() {
        Exec("UPDATE tabelapreco SET descontopromocional = 4 WHERE id = 1;"
             "UPDATE tabelaprazo SET percacrescimo = 20, aplicardesctoavista = 1 WHERE codigo = 1;"
             "INSERT INTO referencia (referencia, taminicial, tamfinal, tamanho) VALUES ('R1', '34', '39', "
             "'34');"
             "INSERT INTO padronizacao (codigo, ativo, descricao, produto, padroniz) VALUES"
             " (70, 1, 'Azul', 'R1', 'AZ'), (71, 1, 'Preto', 'R1', 'PR');"
             "INSERT INTO tabelaprecoprods (codigo, codtabpreco, referencia, padronizacao, preco, prodcli,"
             " prontaentrega) VALUES (91, 1, 'R1', NULL, 100, '', 'N');"
             "INSERT INTO tabelaprecoprods (codigo, codtabpreco, referencia, padronizacao, preco, prodcli, "
             "pcomis,"
             " pdescto, vrdesconto, desctopromocional, vrdesctoavista, precomin, precomax, precosugerido,"
             " prontaentrega) VALUES (92, 1, 'R1', 70, 120, 'CLI-1', 5, 2, 0.5, 3, 10, 100, 150, 199.9, 'N');"
             "INSERT INTO tabelaprecoprodsprazo (codigo, tabelapreco, tabelaprecoprod, prazopagamento,"
             " valordescto, valoracresc) VALUES (1, 1, 92, 3, 1, 0.25)");
        pedido.FTabelaPreco->setCodigo(1);
        pedido.FPrazoPagamento->setCodigo(3);
    }
    TPedido pedido{&FDM};
};

// The 20 % is applied by dividing by 0.8, not by multiplying by 1.2. The correction by term comes
// afterwards: 137.50 - 1 + 0.25 = 136.75. PR has no row of its own and gets row 91, 100 / 0.8 =
// 125.00, with the reference standing in for the empty customer product code. An unknown reference
// gives zeros.
TEST_F(PrecoItem, PriceRowOfTheVariantUnderTheTerm) {
    const TPrecoItem azul = BuscarPrecoItem(FDM, "R1", "AZ", "");
    EXPECT_EQ(azul.CodPrecoProd, 92);
    EXPECT_EQ(azul.ProdCli, "CLI-1");
    EXPECT_EQ(azul.pComis, 5);
    EXPECT_EQ(azul.pDesconto, 2);
    EXPECT_EQ(azul.DescontoPromocional, 4);
    EXPECT_EQ(azul.DesctoPromocionalProd, 3);
    EXPECT_EQ(azul.PrecoSugerido, 199.9);
    EXPECT_DOUBLE_EQ(azul.UnitarioBrutoVKT, 137.50); // (120 − 10) / 0.8
    EXPECT_DOUBLE_EQ(azul.UnitarioBruto, 137.50);
    Configurar("TABELA_PRECO", "PRECO_PROD_POR_PRAZO", "S");
    EXPECT_DOUBLE_EQ(BuscarPrecoItem(FDM, "R1", "AZ", "").UnitarioBruto, 136.75);

    const TPrecoItem preto = BuscarPrecoItem(FDM, "R1", "PR", "M1");
    EXPECT_EQ(preto.CodPrecoProd, 91);
    EXPECT_EQ(preto.ProdCli, "R1");
    EXPECT_DOUBLE_EQ(preto.UnitarioBrutoVKT, 125.00);
    const TPrecoItem nenhum = BuscarPrecoItem(FDM, "R9", "AZ", "");
    EXPECT_EQ(nenhum.CodPrecoProd, 0);
    EXPECT_EQ(nenhum.UnitarioBruto, 0);
}

// The second argument of AplicarPreco decides whether the item's discounts are replaced by those
// of the price row or kept.
TEST_F(PrecoItem, ApplyingPricesCanKeepTheUsersDiscounts) {
    TListaCompraItem item(&FDM);
    item.setPares(10);
    item.AplicarPreco(BuscarPrecoItem(FDM, "R1", "AZ", ""), false);
    EXPECT_EQ(item.PDesconto(), 2);
    EXPECT_EQ(item.VrDesconto(), 0.5);
    EXPECT_EQ(item.FPrecoMax, 150);
    // Each promotional amount is rounded by itself: 3 % of 137.50 is 4.125, taken as 4.13, so the
    // price is 127.87. The net unit price checked next starts from the gross 137.50 and not from
    // this value.
    EXPECT_DOUBLE_EQ(item.UnitarioDesconto(), 137.50 - 5.50 - 4.13); // 4 % and 3 % of 137.50
    EXPECT_NEAR(item.Unitario(), CalcularLiquido(137.50, 0.5, 2, 0, 0), 1e-12);
    EXPECT_NEAR(item.Total(), RoundHalfUp(10 * item.Unitario(), 4), 1e-12);

    item.setPDesconto(7);
    item.AplicarPreco(BuscarPrecoItem(FDM, "R1", "PR", ""), true);
    EXPECT_EQ(item.PDesconto(), 7);
    EXPECT_EQ(item.CodPrecoProd(), 91);
    // The typed 7 % and the earlier 0.50 both survive the new price: 125.00 - 8.75 - 0.50 =
    // 115.75.
    EXPECT_NEAR(item.Unitario(), CalcularLiquido(125.00, 0.5, 7, 0, 0), 1e-12);
}

} // namespace
