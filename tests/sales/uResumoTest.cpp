/*
 * Drives the order summary screen over a gallery, its order and the database, and checks that
 * cards, order items and footer stay in step. The fixture makes the gallery first, because the
 * order is reached through it, and then the summary over that order's item list; teardown frees
 * them the other way round. Tabela picks the price table and term, Item adds a product to the
 * order and then its card, and the tests act through the screen's commands, taps or keypad.
 * FecharMensagens closes the open messages and hands back their texts, so an empty list shows that
 * none was raised.
 */
#include "sales/uResumo.h"

#include "data/uPedido.h"
#include "library/fmx/NumberEdit.h"
#include "library/fmx/SpeedButton.h"
#include "library/fmx/VirtualNumPad.h"
#include "library/uDialogs.h"
#include "library/uFuncoesComponentes.h"
#include "platform/ui/Text.h"
#include "sales/uGaleria.h"
#include "sales/uGradeColuna.h"
#include "sales/uPopParcelas.h"
#include "sales/uPopTabelaPrecos.h"
#include "sales/uPopupResumoItem.h"
#include "sales/uResumoItem.h"
#include "tests/sales/ResumoFixture.h"
#include "tests/support/Fingers.h"
#include "tests/support/Mensagens.h"
#include "tests/sales/PontaMenu.h"
#include "tests/support/Shots.h"

#include <QApplication>

namespace {

// Holds the gallery, the summary and a count of the times the summary asked to go on. The two
// pointers differ: FGaleria turns null by itself when the gallery is destroyed, while Resumo does
// not and must be fetched again once the summary has been released.
class ResumoTest : public ResumoFixture {
protected:
    // The order matters: Pedido() goes through FGaleria, so the gallery must exist before the
    // client is loaded, and the summary is given the item list of that same order. The list stays
    // owned by the order.
    void SetUp() override {
        ResumoFixture::SetUp();
        RegistrarResumo();
        FGaleria = new TfrmGaleria();
        frmGaleria = FGaleria;
        FGaleria->SetTipo(TTipoGaleria::tgPedido);
        Pedido().FCliente->Load(1);
        Resumo = static_cast<TfrmResumo*>(CriarResumoPedido());
        ASSERT_NE(Resumo, nullptr);
        Resumo->SetDisplayScale(1);
        Resumo->setLista(Pedido().FListaCompra.get());
        // The hook is static and captures this object, so TearDown has to empty it or the next
        // caller would reach a dead fixture. Counting replaces the step that would follow the
        // summary.
        TfrmResumo::AbrirConcluir() = [this] { ++FConcluir; };
    }
    // Messages are closed first, while the screens they belong to still exist. The summary goes
    // before the gallery because it works on a list the gallery's order owns. Deleting
    // FGaleria.data() is harmless when a test already destroyed the gallery, since the pointer is
    // then null.
    void TearDown() override {
        FecharMensagens();
        TfrmResumo::AbrirConcluir() = {};
        LiberarResumoPedido();
        delete FGaleria.data();
        // No event loop runs between tests, so objects handed to deleteLater would otherwise
        // outlive this one.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RegistrarResumoPedido({});
        ResumoFixture::TearDown();
    }

    // Valid only while the gallery is alive, and the result belongs to it; call it again after the
    // gallery has been replaced.
    TPedido& Pedido() { return *FGaleria->Pedido(); }

    // Sets the table and the term on both the order and the gallery, as the two keep their own
    // copies and the summary's commands use both screens. A term of 0 stands for none chosen.
    void Tabela(int tabela, int prazo) {
        Pedido().FTabelaPreco->setCodigo(tabela);
        FGaleria->setTabelaPreco(tabela);
        Pedido().FPrazoPagamento->setCodigo(prazo);
        FGaleria->setTabelaPrazo(prazo);
    }

    // Adds a product as the gallery would: the item is filled in completely, moved into the
    // order's list and then given its card. The grid comes as text such as "34:2 35:4", and the
    // pair count is its sum, before the multiplier. The returned pointer is owned by the list and
    // dies with the item.
    TListaCompraItem* Item(const QString& ref, const QString& grade, double bruto, int mult = 1,
                           const QString& cor = "Preto") {
        auto novo = std::make_unique<TListaCompraItem>();
        novo->FReferencia = ref;
        novo->FPadronizacao = "P01";
        novo->FCor = cor;
        novo->FGrade = Grade(grade);
        // R300 gets another grid code, which gives the selection test a card whose grid cannot be
        // copied from the others.
        if (ref == "R300")
            for (TNumero& n : novo->FGrade)
                n.Grade = "G2";
        novo->FMult = mult;
        // Takes the next number from the order's own counter, so items stay distinct and
        // ascending.
        novo->FNumItem = ++Pedido().FNumUltItem;
        int pares = 0;
        for (const TNumero& n : novo->FGrade)
            pares += n.Quantidade;
        novo->setPares(pares);
        novo->setUnitarioBruto(bruto);
        novo->setUnitarioBrutoVKT(bruto);
        TListaCompraItem* item = Pedido().FListaCompra->Add(std::move(novo));
        // The card is made last because it takes its values from the item. What a test later sets
        // on the item directly has to be set on the card as well.
        Resumo->AddItem(item);
        return item;
    }

    QPointer<TfrmGaleria> FGaleria;
    TfrmResumo* Resumo = nullptr;
    int FConcluir = 0;
};

} // namespace

TEST_F(ResumoTest, FooterShowsTheOrdersOwnTotals) {
    // 24 pairs × 123.45 is 2,962.80, and the second item's 12 pairs × 2 × 99.90 is 2,397.60.
    // Together they make 48 pairs and 5,360.40, of which 10 % is 536.04.
    Item("R100", "34:6 35:6 36:6 37:6", 123.45);
    Item("R200", "35:4 36:4 37:4", 99.90, 2);
    Pedido().setDesconto(10);
    // The order and the cards hold the discount separately, so both are told.
    Resumo->DefineDescontoResumo(10);
    EXPECT_EQ(Resumo->lblRefs()->Text(), "Referências: 2");
    EXPECT_EQ(Resumo->lblPares()->Text(), "Pares: 48");
    EXPECT_EQ(Resumo->lblTotBruto()->Text(), "Total bruto: R$ 5.360,40");
    EXPECT_EQ(Resumo->lblDescontos()->Text(), "Descontos: R$ 536,04");
    EXPECT_EQ(Resumo->lblTotLiq()->Text(), "Total líquido: R$ 4.824,36");
    // The cards agree with the items they show.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Resumo->Item(i)->Unitario(), Pedido().FListaCompra->getItem(i)->Unitario());

    for (TResumoItem* card : Resumo->ResumoItens())
        card->setSelected(true);
    Resumo->setSelecao(true);
    // Removes the selected cards together with their order items, then leaves selection mode; the
    // footer and the height of the card area must fall to zero with them.
    Resumo->ExcluirExecute();
    EXPECT_EQ(Resumo->lblRefs()->Text(), "Referências: 0");
    EXPECT_EQ(Resumo->layResumoItens()->Height(), 0);
    EXPECT_EQ(Pedido().FListaCompra->Count(), 0);
    EXPECT_FALSE(Resumo->Selecao());
}

TEST_F(ResumoTest, SelectionShowsTheCopyButtonsForOneGrid) {
    Item("R100", "34:2 35:4 36:6", 80);
    Item("R200", "35:1 36:1 37:1", 99.9);
    Item("R300", "20:1 22:1", 50);
    const auto visivel = [this](const char* nome) { return Resumo->Botao(nome)->Visible(); };
    Resumo->ResumoItens()[0]->ItemClick(Qt::ControlModifier);
    EXPECT_TRUE(Resumo->Selecao());
    EXPECT_TRUE(visivel("btExcluir"));
    EXPECT_TRUE(visivel("btCancelarSelecao"));
    EXPECT_FALSE(visivel("btAvancar"));
    EXPECT_EQ(Resumo->FirstSelectedItem(), Resumo->Item(0));
    // The first card selected becomes the principal, whose product and grid the copy commands use
    // as their source.
    EXPECT_TRUE(Resumo->Item(0)->Default());
    EXPECT_TRUE(visivel("btCopiarProduto"));
    EXPECT_TRUE(visivel("btGradeIgual"));
    // Copying a grid needs a second card to receive it, so one selected card is not enough.
    EXPECT_FALSE(visivel("btCopiarGrade"));

    Resumo->Item(2)->setSelected(true); // another grid code
    EXPECT_FALSE(visivel("btCopiarProduto"));
    EXPECT_FALSE(visivel("btGradeIgual"));
    EXPECT_FALSE(visivel("btCopiarGrade"));
    Resumo->Item(2)->setSelected(false);

    // Selects the cards that share the principal's grid code. The sizes may differ: the first card
    // has 34 to 36 and the second 35 to 37.
    Resumo->GradeIgualExecute();
    EXPECT_TRUE(Resumo->Item(1)->Selected());
    EXPECT_FALSE(Resumo->Item(2)->Selected());
    EXPECT_TRUE(visivel("btCopiarGrade"));

    // Quantities go across by size, not by position: 35 and 36 bring 4 and 6, the target's 37
    // becomes 0 and the source's 34 is dropped. Hence 10 pairs and not the source's 12.
    Resumo->CopiarGradeExecute();
    const TNumeracao& grade = Resumo->Item(1)->Numeracao();
    ASSERT_EQ(grade.size(), 3);
    EXPECT_EQ(grade[0].Quantidade, 4);
    EXPECT_EQ(grade[1].Quantidade, 6);
    EXPECT_EQ(grade[2].Quantidade, 0);
    EXPECT_EQ(Resumo->Item(1)->Pares(), 10);
    EXPECT_EQ(Pedido().FListaCompra->getItem(1)->Pares(), 10);
    EXPECT_EQ(Pedido().FListaCompra->getItem(1)->FGrade[0].Quantidade, 4);
    EXPECT_FALSE(Resumo->Selecao());
    EXPECT_FALSE(visivel("btCopiarGrade"));

    // Changed while the summary is already open, so the setting must be read when the buttons are
    // refreshed, not once at creation.
    Configurar("PEDVENDA", "TRAVAR_COPIA_GRADE_ITENS", "S");
    Resumo->Item(0)->ItemClick(Qt::ControlModifier);
    Resumo->GradeIgualExecute();
    EXPECT_FALSE(visivel("btCopiarGrade"));
    Resumo->CancelarSelecaoExecute();
    for (TResumoItem* card : Resumo->ResumoItens())
        EXPECT_FALSE(card->Selected());
}

TEST_F(ResumoTest, TermChoiceRepricesZeroesDiscountsAndAsksForInstalments) {
    Tabela(1, 4);
    // The price of 10 differs on purpose from the table's 80, so the test can tell a repriced card
    // from an untouched one.
    TListaCompraItem* item = Item("R100", "34:1 35:1", 10);
    Pedido().setDesconto(5);
    Resumo->DefineDescontoResumo(5);
    Resumo->Item(0)->setPDesconto(3);
    auto parcela = std::make_unique<TParcela>();
    parcela->FDias = 30;
    Pedido().FParcelas->Add(std::move(parcela));

    // Changing the term drops what was agreed under the old one: instalments, order discount and
    // the card's own discount. The instalment popup then opens because the new term needs them.
    Resumo->OKPesquisarTabelaPrazoClick(nullptr, "3", "Parcelado médio 50");
    EXPECT_EQ(Pedido().FPrazoPagamento->Codigo(), 3);
    EXPECT_EQ(Pedido().FParcelas->Count(), 0);
    EXPECT_EQ(Pedido().Desconto(), 0);
    EXPECT_EQ(Resumo->Item(0)->DescontoPedido(), 0);
    EXPECT_EQ(Resumo->Item(0)->DescontoTabelaPedido(), 0);
    // Repriced from the row: 80, the row's item discount (none) in place of the card's.
    EXPECT_DOUBLE_EQ(Resumo->Item(0)->UnitarioBruto(), 80);
    EXPECT_EQ(Resumo->Item(0)->PDesconto(), 0);
    EXPECT_EQ(Resumo->Item(0)->Unitario(), item->Unitario());
    ASSERT_NE(Resumo->popParcelas(), nullptr);
    EXPECT_TRUE(Resumo->popParcelas()->isOpen());
    EXPECT_TRUE(FGaleria->popTabelaPrecos()->itemParcelas()->Visible());

    TPopParcelas& pop = *Resumo->popParcelas();
    // Cancel is refused while the order has no instalment.
    pop.ButtonCancelParcelasClick();
    EXPECT_EQ(FecharMensagens(), QStringList{"Não é possível cancelar. Deve ser gerada ao menos uma parcela para este pedido."});
    EXPECT_TRUE(pop.isOpen());
    // OK with no rows is refused as well, so neither button gets past the popup without an
    // instalment.
    pop.ButtonOKParcelasClick();
    EXPECT_EQ(FecharMensagens(), QStringList{"É necessário gerar ao menos uma parcela para continuar."});

    pop.edtQtdeParcelas()->SetValue(5);
    pop.edtIntervaloDias()->SetValue(20);
    pop.ButtonGerarClick();
    QList<int> dias;
    for (TParcelaItem* row : pop.ParcelaItens())
        dias << row->getDias();
    EXPECT_EQ(dias, (QList<int>{10, 30, 50, 70, 90}));
    EXPECT_EQ(pop.ParcelaItens().last()->lblNumParcela()->Text(), "Parcela 5");
    // 91 in place of 90 makes the average 251 / 5 = 50.2, over the term's 50, and the popup stays
    // open for a correction.
    pop.ParcelaItens().last()->setDias(91);
    pop.ButtonOKParcelasClick();
    EXPECT_EQ(FecharMensagens(), QStringList{"A média dos prazos deve ser de até 50 dias"});
    EXPECT_TRUE(pop.isOpen());
    pop.ParcelaItens().last()->setDias(90);
    pop.ButtonOKParcelasClick();
    EXPECT_FALSE(pop.isOpen());
    // The rows reach the order when OK accepts them, not when they are generated.
    ASSERT_EQ(Pedido().FParcelas->Count(), 5);
    EXPECT_EQ(Pedido().FParcelas->getItem(4)->FDias, 90);

    // Regenerating asks first; 101 instalments are refused without rows.
    Resumo->AbrirParcelas();
    // An interval of 0 rules out a negative first day, which leaves the count itself as the reason
    // for the refusal.
    pop.edtQtdeParcelas()->SetValue(101);
    pop.edtIntervaloDias()->SetValue(0);
    pop.ButtonGerarClick();
    // The button's caption depends on the translation and on its shortcut mark. The first form
    // that matches answers the question, and the rest are skipped.
    ASSERT_TRUE(ResponderMensagem("Esta operação irá excluir as parcelas atuais", "&Yes") ||
                ResponderMensagem("Esta operação irá excluir as parcelas atuais", "&Sim") ||
                ResponderMensagem("Esta operação irá excluir as parcelas atuais", "Sim") ||
                ResponderMensagem("Esta operação irá excluir as parcelas atuais", "Yes"));
    EXPECT_EQ(FecharMensagens(),
              QStringList{"Erro ao gerar as parcelas. Diminua a quantidade de parcelas ou o intervalo de dias."});
    EXPECT_TRUE(pop.ParcelaItens().isEmpty());
    // Cancelling works now because the order still has its five instalments; the emptied rows
    // existed in the popup alone.
    pop.ButtonCancelParcelasClick();
    EXPECT_FALSE(pop.isOpen());
    EXPECT_EQ(Pedido().FParcelas->Count(), 5);
}

TEST_F(ResumoTest, OtherTermDiscountIsCappedByTheTermsMaximum) {
    Tabela(1, 4);
    Item("R100", "34:1", 80);
    // 8.5 is asked and the term chosen before allows 6, so 6 is applied and the user is told. The
    // 4 asked further down is within the limit and passes without a message.
    Resumo->OKPesquisarOutroPrazoClick(nullptr, "5", "Outro prazo", 8.5);
    EXPECT_EQ(Pedido().Desconto(), 6);
    EXPECT_EQ(FecharMensagens(),
              QStringList{"O desconto aplicado foi de 6,00% devido ao prazo de pagamento do pedido possuir um "
                          "desconto máximo."});
    EXPECT_EQ(Resumo->Item(0)->DescontoPedido(), 6);
    // The gallery shows the chosen term too and must not keep the former name.
    EXPECT_EQ(FGaleria->lblOutrosPrazos()->Text(), "Outro prazo");
    Resumo->OKPesquisarOutroPrazoClick(nullptr, "5", "Outro prazo", 4);
    EXPECT_EQ(Pedido().Desconto(), 4);
    EXPECT_TRUE(FecharMensagens().isEmpty());

    // A term without a recorded maximum gives no discount, never a negative one.
    Tabela(1, 3);
    Resumo->OKPesquisarOutroPrazoClick(nullptr, "5", "Outro prazo", 2);
    EXPECT_EQ(Pedido().Desconto(), 0);
    EXPECT_EQ(FecharMensagens(),
              QStringList{"O desconto aplicado foi de 0,00% devido ao prazo de pagamento do pedido possuir um "
                          "desconto máximo."});
}

TEST_F(ResumoTest, AdvanceReportsTheFirstFailingCard) {
    // The order is checked before its cards, one requirement at a time: price table, term, then at
    // least one product. Each step below supplies what the previous message asked for, so a change
    // in the order of the checks shows up at once.
    Resumo->AvancarExecute(nullptr);
    EXPECT_EQ(FecharMensagens(), QStringList{"É necessário informar uma tabela de preços para continuar."});
    Tabela(1, 0);
    Resumo->AvancarExecute(nullptr);
    EXPECT_EQ(FecharMensagens(), QStringList{"É necessário informar um prazo de pagamento para continuar."});
    Tabela(1, 4);
    Resumo->AvancarExecute(nullptr);
    EXPECT_EQ(FecharMensagens(), QStringList{"É necessário incluir ao menos um produto para continuar."});

    TListaCompraItem* item = Item("R200", "35:2 36:2 37:2", 99.9, 5, "Café");
    // With the setting off this list of quantities is not enforced, and the order advances.
    Resumo->Item(0)->FCxColet = "10 15";
    Resumo->AvancarExecute(nullptr);
    EXPECT_TRUE(FecharMensagens().isEmpty());
    EXPECT_EQ(FConcluir, 1);

    Configurar("PEDVENDA", "MULTIPLICADOR_OBRIGATORIO", "S");
    // The card has 6 pairs, 30 with the multiplier, and neither is 10 or 15.
    Resumo->AvancarExecute(nullptr);
    EXPECT_EQ(FecharMensagens(),
              QStringList{"Produto: R200 - Café: A quantidade de pares não pode ser diferente de: 10 15"});
    // Switched off again, or this refusal would hide the price checks that follow.
    Configurar("PEDVENDA", "MULTIPLICADOR_OBRIGATORIO", "N");

    Resumo->Item(0)->FPrecoMax = 2500;
    // No discount is set, so the gross 2600 is also the net price that gets compared with the
    // maximum.
    Resumo->Item(0)->setUnitarioBruto(2600);
    // This card has neither a price nor pairs. The missing price is reported first, and the empty
    // grid comes to light once the price is mended.
    Item("R100", "34:0", 0); // a second failing card is not reported
    Resumo->AvancarExecute(nullptr);
    EXPECT_EQ(FecharMensagens(),
              QStringList{"Produto: R200 - Café: O Preço Unitario Líquido não pode ser superior a R$ 2.500,00"});
    Resumo->Item(0)->setUnitarioBruto(2500); // equal to the bound passes
    Resumo->AvancarExecute(nullptr);
    EXPECT_EQ(FecharMensagens(),
              QStringList{"Produto: R100 - Preto: O item não está na tabela de preços selecionada."});

    // An amount discount above the price: the price stops at zero and the card is refused as such.
    Resumo->Item(1)->setPrecos(10, 10, 0, 12, 0, 0, 0);
    Resumo->AvancarExecute(nullptr);
    EXPECT_EQ(FecharMensagens(),
              QStringList{"Produto: R100 - Preto: O Preço Unitario Líquido não pode ser inferior a R$ 0,00"});
    Resumo->Item(1)->setPrecos(10, 10, 0, 0, 0, 0, 0);
    Resumo->AvancarExecute(nullptr);
    EXPECT_EQ(FecharMensagens(), QStringList{"Produto: R100 - Preto: Quantidade de pares zerada."});
    (void)item;

    // A ready-stock table is refused outside ready-stock orders.
    Tabela(2, 4);
    // The second card still has no pairs, yet the table is what gets reported: checks on the order
    // come before those on the cards.
    Resumo->AvancarExecute(nullptr);
    EXPECT_EQ(FecharMensagens(), QStringList{"A tabela de preço informada é exclusiva para pronta entrega"});
}

TEST_F(ResumoTest, PicturesOfTheSummaryInBothOrientations) {
    Tabela(1, 3);
    Item("R100", "34:2 35:4 36:6 37:2", 80, 2);
    Item("R200", "35:3 36:3 37:3", 99.9, 1, "Café");
    Item("R300", "20:1 22:2 24:3", 50, 1, "Azul");
    // One card is selected so that the shots also show the selection colours and buttons.
    Resumo->Item(1)->ItemClick(Qt::ControlModifier);
    const struct {
        const char* Nome;
        int W, H;
    } telas[] = {{"paisagem", 1280, 727}, {"retrato", 727, 1180}};
    for (const auto& t : telas) {
        Resumo->SetClientSize(t.W, t.H);
        Resumo->CalculateResize();
        QApplication::processEvents();
        // The footer is 58 high in landscape and 84 in portrait.
        EXPECT_EQ(Resumo->rectTotais()->Height(), t.W > t.H ? 58 : 84);
        for (qreal ratio : {1.0, 2.0}) {
            Resumo->SetDisplayScale(ratio);
            // One unit wider and back again, so that a real resize happens after the scale has
            // changed.
            Resumo->SetClientSize(t.W + 1, t.H);
            Resumo->SetClientSize(t.W, t.H);
            QApplication::processEvents();
            KeepShot(RenderAt(*Resumo, ratio), QString("resumo-%1-%2x.png").arg(t.Nome).arg(ratio));
            // Texts are checked in the footer alone.
            EXPECT_TRUE(CutTexts(*Resumo->rectTotais()).isEmpty()) << t.Nome;
        }
    }
    Resumo->CancelarSelecaoExecute();
    Resumo->SetClientSize(1280, 727);
    Resumo->CalculateResize();
    Resumo->acTabelaPrecoExecute();
    QApplication::processEvents();
    EXPECT_TRUE(FGaleria->popTabelaPrecos()->isOpen());
    EXPECT_TRUE(FGaleria->popTabelaPrecos()->itemParcelas()->Visible());
    // The tip of the menu's arrow may miss the button by one unit at most, which leaves room for
    // rounding.
    EXPECT_LE(DesvioPontaMenu(*Resumo, *FGaleria->popTabelaPrecos(), *Resumo->Botao("btTabelaPreco")), 1);
    KeepShot(RenderAt(*Resumo, 1), "resumo-menu-1x.png");
    KeepShot(RenderAt(*Resumo, 2), "resumo-menu-2x.png");
    // Closed before the instalment popup opens, so the next shots show one popup.
    FGaleria->popTabelaPrecos()->ClosePopup();
    Resumo->AbrirParcelas();
    Resumo->popParcelas()->edtQtdeParcelas()->SetValue(3);
    Resumo->popParcelas()->edtIntervaloDias()->SetValue(30);
    Resumo->popParcelas()->ButtonGerarClick();
    QApplication::processEvents();
    KeepShot(RenderAt(*Resumo, 1), "resumo-parcelas-1x.png");
    KeepShot(RenderAt(*Resumo, 2), "resumo-parcelas-2x.png");
    // Turned to portrait with the popup still open, to show it placed anew.
    Resumo->SetClientSize(727, 1180);
    Resumo->CalculateResize();
    QApplication::processEvents();
    KeepShot(RenderAt(*Resumo, 1), "resumo-parcelas-retrato-1x.png");
}

TEST_F(ResumoTest, TheItemEditorChangesCardItemAndFooterAndTheBackKeyCancelsIt) {
    // Set before the cards and the editor exist, so that the item discount can be edited.
    Configurar("PEDVENDA", "HABILITAR_DESCONTO_ITEM", "S");
    Tabela(1, 4);
    TListaCompraItem* item = Item("R100", "34:2 35:4 36:6", 80);
    Item("R200", "35:1 36:1 37:1", 99.9);
    // A tap on the card, as the windowing system delivers it, opens the editor.
    Resumo->SetClientSize(1280, 727);
    // The tap goes through the window, so the summary has to be shown and laid out before
    // positions on it mean anything.
    Resumo->show();
    QApplication::processEvents();
    // Takes a point inside the card and subtracts the summary's own origin, since TapWindow
    // expects window coordinates.
    TapWindow(*Resumo, Resumo->Item(0)->LocalToAbsolute({300, 20}) - Resumo->LocalToAbsolute({0, 0}));
    QApplication::processEvents();
    TPopupResumoItem* editor = Resumo->PopupResumoItem();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isOpen());
    EXPECT_EQ(editor->Pares(), 12);
    // The 35s go from 4 to 1, so 2 + 1 + 6 makes 9 pairs. With multiplier 3 that is 27, and the
    // other card's 3 bring the footer to 30.
    editor->Coluna(1)->setValue(1);
    editor->MultCol()->setValue(3);
    editor->EditDesctoItem()->SetText("10");
    editor->OkClick();
    EXPECT_FALSE(editor->isOpen());
    TResumoItem* card = Resumo->Item(0);
    EXPECT_EQ(card->Pares(), 9);
    EXPECT_EQ(card->Mult(), 3);
    EXPECT_EQ(card->Numeracao().at(1).Quantidade, 1);
    // The order item must change along with the card, because the item is what gets stored.
    EXPECT_EQ(item->Pares(), 9);
    EXPECT_EQ(item->FMult, 3);
    EXPECT_DOUBLE_EQ(item->PDesconto(), 10);
    EXPECT_EQ(card->Unitario(), item->Unitario());
    EXPECT_EQ(Resumo->lblPares()->Text(), "Pares: 30");

    // The hardware back key cancels the open editor first, then closes the summary.
    Resumo->Item(1)->ItemClick(Qt::NoModifier);
    ASSERT_TRUE(editor->isOpen());
    // Left unconfirmed: had it been taken over, the card would have 7 + 1 + 1 = 9 pairs instead of
    // its 3.
    editor->Coluna(0)->setValue(7);
    // True means the key was used up here, so the caller must not close the screen as well.
    EXPECT_TRUE(Resumo->TeclaVoltar());
    EXPECT_FALSE(editor->isOpen());
    EXPECT_EQ(Resumo->Item(1)->Pares(), 3);
    EXPECT_EQ(Pedido().FListaCompra->getItem(1)->Pares(), 3);
}

// A stored order opened for editing as the main window opens it (its summary working out its figures)
// leaves at once when nothing changed; a card deleted in the summary asks before leaving.
TEST_F(ResumoTest, AStoredOrderAsksOnLeavingOnlyAfterAChange) {
    Tabela(1, 4);
    Item("R100", "34:2 35:4 36:6", 80);
    Item("R200", "35:1 36:1 37:1", 99.9, 2);
    Pedido().setDesconto(3);
    Resumo->DefineDescontoResumo(3);
    FDM->GravarPedido(Pedido());
    // Kept in a local because the order goes away with the gallery just below.
    const int codigo = Pedido().FCodigo;
    // Both screens are released so that the passes below start from the stored order and not from
    // one in memory.
    LiberarResumoPedido();
    delete FGaleria.data();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const QString pergunta = "As alterações do pedido serão perdidas. Deseja sair?";
    // Neither pass saves, so the second one loads the same two items again.
    for (const bool mudar : {false, true}) {
        SCOPED_TRACE(mudar);
        std::unique_ptr<TPedido> gravado = FDM->CarregarPedido(codigo, true);
        // Refills the list of references for this client before the gallery that shows them is
        // created.
        FGlobal->ListarReferenciaCliente(FGlobal->sqlReferencias, QDate::currentDate(), *gravado->FCliente, 7,
                                         QString(), false);
        FGaleria = new TfrmGaleria();
        frmGaleria = FGaleria;
        FGaleria->SetDisplayScale(1);
        FGaleria->SetTipo(TTipoGaleria::tgAlterarPedido);
        FGaleria->setPedido(std::move(gravado));
        FGaleria->SetClientSize(1280, 727);
        FGaleria->show();
        QApplication::processEvents();
        // The gallery made this summary itself while opening the order, so the pointer from SetUp
        // is stale and has to be replaced.
        Resumo = static_cast<TfrmResumo*>(ResumoPedido());
        ASSERT_NE(Resumo, nullptr);
        ASSERT_EQ(Resumo->ContarResumoItens(), 2);
        if (mudar) {
            Resumo->ResumoItens()[1]->setSelected(true);
            // Cards selected by code do not pass through the click handler, so the mode is
            // switched on by hand before deleting.
            Resumo->setSelecao(true);
            Resumo->ExcluirExecute();
        }
        // Leaving takes two steps, first out of the summary and then out of the gallery, where the
        // question is asked.
        Resumo->VoltarExecute(Resumo);
        FGaleria->VoltarClickExecute();
        if (mudar) {
            ASSERT_TRUE(ResponderMensagem(pergunta, "Não"));
            // Answering no must leave the gallery alive and the change in place: one item, not
            // two.
            EXPECT_FALSE(FGaleria.isNull());
            EXPECT_EQ(Pedido().FListaCompra->Count(), 1);
            FGaleria->VoltarClickExecute();
            ASSERT_TRUE(ResponderMensagem(pergunta, "Sim"));
        }
        // In the unchanged pass this proves that no question was raised.
        EXPECT_TRUE(FecharMensagens().isEmpty());
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        LiberarResumoPedido();
        // Null when the gallery has already gone through its own deferred deletion, and then this
        // does nothing.
        delete FGaleria.data();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ResumoTest, BrandOfAllItemsAndCopyProductUseTheGalleryPrices) {
    Tabela(1, 4);
    Item("R100", "34:2 35:4", 10);
    Item("R200", "35:1 36:1", 20)->setPDesconto(3); // the representative's own discount stays
    // Repeated on the card, because Item() had built it before the order item received its
    // discount.
    Resumo->Item(1)->setPDesconto(3);
    // Code and name arrive wrapped in quotes, which must be gone once they are stored. Prices are
    // read again from the table, so 10 and 20 become 80 and 99.9, but the item discount stays,
    // unlike after a change of term.
    Resumo->OKPesquisarMarcaClick(nullptr, "'M2'", "'Marca Dois'");
    EXPECT_EQ(Pedido().FCodigoMarca, "M2");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Resumo->Item(i)->Marca(), "Marca Dois");
        EXPECT_EQ(Pedido().FListaCompra->getItem(i)->FCodigoMarca, "M2");
    }
    EXPECT_DOUBLE_EQ(Resumo->Item(0)->UnitarioBruto(), 80);
    EXPECT_DOUBLE_EQ(Resumo->Item(1)->UnitarioBruto(), 99.9);
    EXPECT_DOUBLE_EQ(Resumo->Item(1)->PDesconto(), 3);
    EXPECT_EQ(Resumo->Item(1)->Unitario(), Pedido().FListaCompra->getItem(1)->Unitario());
    Resumo->OKPesquisarMarcaClick(nullptr, "", "");
    EXPECT_EQ(FecharMensagens(), QStringList{"É necessário selecionar uma marca para continuar."});

    // A copy of the principal's product is a new item with the variant's standard grid.
    Resumo->Item(0)->ItemClick(Qt::ControlModifier);
    Resumo->CopiarProdutoExecute();
    ASSERT_EQ(Resumo->ContarResumoItens(), 3);
    ASSERT_EQ(Pedido().FListaCompra->Count(), 3);
    const TListaCompraItem* copia = Pedido().FListaCompra->getItem(2);
    EXPECT_EQ(copia->FReferencia, "R100");
    EXPECT_EQ(copia->FCodigoMarca, "M2");
    EXPECT_GT(copia->FNumItem, Pedido().FListaCompra->getItem(1)->FNumItem);
    EXPECT_EQ(Resumo->Item(2)->Referencia(), "R100");
    // Counts items rather than different references, since R100 is now there twice.
    EXPECT_EQ(Resumo->lblRefs()->Text(), "Referências: 3");
    EXPECT_FALSE(Resumo->Selecao());
}

namespace {

// Dark pixels of a picture inside a widget's rectangle (borders left out): the text it paints.
int PixelsDeTexto(const QImage& foto, QWidget& tela, QWidget& w, qreal ratio) {
    // Leaves 4 units out on each side and scales the rest to the picture's pixels. The picture
    // must have been rendered from tela at this same ratio, with w somewhere inside tela.
    const QRect r(w.mapTo(&tela, QPoint(4, 4)) * ratio, (w.size() - QSize(8, 8)) * ratio);
    int escuros = 0;
    // QRect's right and bottom are the last pixels inside it, so both bounds are included.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            escuros += qGray(foto.pixel(x, y)) < 110;
    return escuros;
}

} // namespace

TEST_F(ResumoTest, EachInstalmentRowShowsItsDaysAndTheKeypadChangesThem) {
    // Changed before the term is picked, so that the popup works with 60: three instalments 30
    // days apart then start at 60 − 30 = 30.
    Exec("UPDATE prazopagamento SET prazomedio = 60 WHERE id = 3");
    Tabela(1, 3);
    Item("R100", "34:2 35:4 36:6 37:2", 80, 2);
    // Made while the summary is on screen, as a representative generates them.
    Resumo->show();
    Resumo->activateWindow();
    QApplication::processEvents();
    // Gives a widget's centre in the summary's coordinates, which is what TapWindow takes.
    const auto centro = [this](QWidget& w) { return QPointF(w.mapTo(Resumo, w.rect().center())); };
    const auto teclar = [&](const QString& teclas) {
        // Uses the keypad the preceding tap opened and does not open one. If it is missing or
        // closed the check fails and leaves this lambda, not the whole test.
        TQKVirtualNumPad* pad = TQKVirtualNumPad::Existing();
        ASSERT_TRUE(pad && pad->IsOpen());
        for (QChar c : teclas)
            for (int i = 0; i < 12; ++i)
                if (pad->Buttons(i)->KeyCode() == c.unicode())
                    pad->Buttons(i)->Click();
        // The integer keypad's lower-left key puts it away, uncovering the fields below.
        pad->Buttons(9)->Click();
        EXPECT_FALSE(pad->IsOpen());
    };
    // A tap on the edit, then its whole value replaced through the keypad (what the tap itself
    // selects is the number edit's own rule, tested with it).
    const auto digitar = [&](TQKNumberEdit& edit, const QString& teclas) {
        TapWindow(*Resumo, centro(edit));
        // Without this the keys could be added to the old value instead of replacing it.
        edit.SelectAll();
        teclar(teclas);
        EXPECT_EQ(edit.Text(), teclas);
    };
    const struct {
        const char* Nome;
        int W, H;
    } telas[] = {{"paisagem", 1280, 727}, {"retrato", 727, 1180}};
    for (const auto& t : telas)
        for (qreal ratio : {1.0, 2.0}) {
            const QString caso = QString("%1-%2x").arg(t.Nome).arg(ratio);
            Resumo->SetDisplayScale(ratio);
            Resumo->SetClientSize(t.W, t.H);
            Resumo->CalculateResize();
            // The previous pass left three instalments. With rows present, generating would first
            // ask whether to drop them, and the question would block the next steps.
            Pedido().FParcelas->Clear();
            Resumo->AbrirParcelas();
            TPopParcelas& pop = *Resumo->popParcelas();
            digitar(*pop.edtQtdeParcelas(), "3");
            digitar(*pop.edtIntervaloDias(), "30");
            TapWindow(*Resumo, centro(*pop.ButtonGerar()));
            QApplication::processEvents();
            // Stops here on a wrong count, because the rows are read by index below.
            ASSERT_EQ(pop.ParcelaItens().size(), 3) << caso.toStdString();
            // Taken before a row is tapped, so the keypad does not cover the numbers being looked
            // for.
            const QImage foto = RenderAt(*Resumo, ratio);
            KeepShot(foto, QString("parcelas-%1.png").arg(caso));
            const QStringList dias{"30", "60", "90"};
            for (int k = 0; k < 3; ++k) {
                TQKNumberEdit& edit = *pop.ParcelaItens()[k]->edtDiasParcela();
                EXPECT_TRUE(edit.isVisible()) << caso.toStdString();
                EXPECT_FALSE(edit.size().isEmpty()) << caso.toStdString();
                EXPECT_EQ(edit.Text(), dias[k]) << caso.toStdString();
                // Text() can be right while nothing is painted, so the picture itself must contain
                // dark pixels.
                EXPECT_GT(PixelsDeTexto(foto, *Resumo, edit, ratio), 20)
                    << caso.toStdString() << " row " << k;
                // The whole edit sits in the part of the list on screen.
                TControl* lista = FindComponentByStyle(&pop, "layParcelasItens");
                const QRect vista(lista->mapTo(Resumo, QPoint(0, 0)), lista->size());
                EXPECT_TRUE(vista.contains(QRect(edit.mapTo(Resumo, QPoint(0, 0)), edit.size())))
                    << caso.toStdString() << " row " << k;
                TapWindow(*Resumo, centro(edit));
                TQKVirtualNumPad* pad = TQKVirtualNumPad::Existing();
                ASSERT_NE(pad, nullptr) << caso.toStdString();
                EXPECT_TRUE(pad->IsOpen()) << caso.toStdString() << " row " << k;
                // There is one keypad for the edits, so it must have moved to the row just tapped.
                EXPECT_EQ(pad->Target(), &edit) << caso.toStdString() << " row " << k;
                // Puts the keypad away, or it could cover the next row to be tapped.
                pad->Buttons(9)->Click();
            }
            // The second row's days through its keypad: 99 puts the average over the term's mean.
            TQKNumberEdit& segunda = *pop.ParcelaItens()[1]->edtDiasParcela();
            // (30 + 99 + 90) / 3 is 73, over the 60 allowed.
            digitar(segunda, "99");
            TapWindow(*Resumo, centro(*pop.ButtonOK()));
            EXPECT_EQ(FecharMensagens(), QStringList{"A média dos prazos deve ser de até 60 dias"});
            EXPECT_TRUE(pop.isOpen());
            // (30 + 45 + 90) / 3 is 55. An average below the term's mean is accepted, so the days
            // need not match it exactly.
            digitar(segunda, "45");
            TapWindow(*Resumo, centro(*pop.ButtonOK()));
            EXPECT_FALSE(pop.isOpen()) << caso.toStdString();
            QList<int> gravados;
            for (int k = 0; k < Pedido().FParcelas->Count(); ++k)
                gravados << Pedido().FParcelas->getItem(k)->FDias;
            EXPECT_EQ(gravados, (QList<int>{30, 45, 90})) << caso.toStdString();
        }
}
