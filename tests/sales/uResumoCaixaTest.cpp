/*
 * Checks how boxes stored for a product become buttons in the item editor and how a tap on one
 * replaces the editor's quantities. Boxes are stored with InserirCaixa before Editar opens an item
 * and builds the button strip from them. A button with one assortment applies it at once; one with
 * two opens a pop-up that applies the choice on OK. Measurements and rendered shots cover
 * landscape, portrait and two display scales.
 */
#include "sales/uResumoCaixa.h"

#include "data/uPedidoItem.h"
#include "library/fmx/QKLabel.h"
#include "platform/ui/CalloutRectangle.h"
#include "sales/uGradeColuna.h"
#include "sales/uPopupResumoItem.h"
#include "tests/sales/PopupResumoItemFixture.h"
#include "tests/support/Esperas.h"
#include "tests/support/Shots.h"
#include "tests/support/TecladoNumerico.h"

#include <QApplication>
#include <functional>

namespace {

using Caixas = PopupResumoItemFixture;

// Writes the editor's current quantities in the notation NovoItem takes, such as "35:0 36:12", so
// a whole grid is compared as one text and a wrong size shows in the failure.
QString Quantidades(const TPopupResumoItem& editor) {
    QStringList partes;
    for (const TNumero& n : editor.Numeracao())
        partes << n.Numero + ":" + QString::number(editor.getValue(n.Numero));
    return partes.join(' ');
}

// Each entry is assortment:size:pairs. Assortment 1 holds 6 + 6 = 12 pairs in two sizes,
// assortment 2 holds 1 + 2 + 3 + 2 + 1 + 1 = 10 over six.
const QStringList DuasOpcoes{"1:36:6", "1:37:6", "2:35:1", "2:36:2", "2:37:3", "2:38:2", "2:39:1", "2:40:1"};

} // namespace

TEST_F(Caixas, QuantityTextsThatAreNotWholePairsGiveNone) {
    // Surrounding spaces and a fraction of zeros are accepted, so "6.00" is 6. A real fraction, a
    // negative number, plain text or 1e12, which is beyond a 32-bit int, count as 0 rather than
    // being rounded or cut.
    const struct {
        const char* Texto;
        int Pares;
    } casos[] = {{"6", 6}, {" 12 ", 12}, {"6.00", 6}, {"", 0}, {"abc", 0}, {"-3", 0}, {"2.5", 0}, {"1e12", 0}};
    for (const auto& c : casos)
        EXPECT_EQ(QuantidadeCaixa(c.Texto), c.Pares) << c.Texto;
}

TEST_F(Caixas, TheBoxesOfAReferenceItsGroupAndItsLineAreLaidOverTheItemsSizes) {
    InserirCaixa("R1", "1", "Sortida", DuasOpcoes);
    InserirCaixa("7", "2", "Do grupo", {"1:36:12"}, "G");
    InserirCaixa("2", "3", "Da linha", {"1:41:12", "1:36:abc"}, "L");
    InserirCaixa("R2", "4", "Outra", {"1:36:12"});
    InserirCaixa("R1", "5", "Sem tamanho", {"1:44:12", "2:45:6"});
    const std::vector<TCaixaReferencia> caixas = CaixasReferencia(*FGlobal, "R1", Grade("35 36 37 38 39 40"));
    QStringList vistas;
    for (const TCaixaReferencia& c : caixas) {
        // One text per assortment, with one cell for each size of the item, empty where the box
        // has none. Size 41 falls away because the item lacks it, while "abc" is kept as stored,
        // not yet read as a number.
        QStringList linhas;
        for (int i = 0; i < c.Grade->Count(); ++i)
            linhas << c.Grade->getItem(i)->FNumeros.join('|');
        vistas << c.Descricao + "=" + linhas.join(" / ");
    }
    // Ordered by description; the box that shares no size with the item is left out.
    EXPECT_EQ(vistas, QStringList({"Da linha=|abc||||", "Do grupo=|12||||", "Sortida=|6|6||| / 1|2|3|2|1|1"}));
    // Positions refer to the item's sizes 35 to 40, so 38 is the fourth, index 3, and a size
    // outside them gives -1.
    EXPECT_EQ(caixas.back().Grade->IndexOf("38"), 3);
    EXPECT_EQ(caixas.back().Grade->IndexOf("44"), -1);
}

TEST_F(Caixas, ChoosingTheSecondAssortmentReplacesTheGridAndKeepsTheMultiplier) {
    InserirCaixa("R1", "1", "Sortida", DuasOpcoes);
    InserirCaixa("R1", "2", "Única", {"1:36:12"});
    FEditor = new TPopupResumoItem(FHost);
    TListaCompraItem& item = NovoItem("R1", "35:0 36:4 37:0 38:0 39:0 40:5", 100, 3);
    FEditor->Editar(item, {});
    ASSERT_EQ(FEditor->Caixas().size(), 2);
    EXPECT_TRUE(FEditor->LayCaixas()->isVisibleTo(&FForm));
    EXPECT_FLOAT_EQ(FEditor->RectJanela()->Height(), 600);
    TResumoCaixa* sortida = FEditor->Caixas().at(0);
    TResumoCaixa* unica = FEditor->Caixas().at(1);
    EXPECT_FLOAT_EQ(sortida->X(), 8);
    // 8 + 100 + 10: the margin, the first button's width and the gap.
    EXPECT_FLOAT_EQ(unica->X(), 118);
    EXPECT_FLOAT_EQ(sortida->Width(), 100);

    for (qreal ratio : {1.0, 2.0}) {
        FForm.SetDisplayScale(ratio);
        EXPECT_TRUE(KeepShot(RenderAt(FForm, ratio), QString("editor-caixas-paisagem@%1.png").arg(ratio)));
    }
    FForm.SetDisplayScale(1);

    // A box of one assortment fills the grid at the first tap, without its pop-up.
    unica->MouseDown(Qt::LeftButton, {}, 10, 10);
    unica->MouseUp(Qt::LeftButton, {}, 10, 10);
    EXPECT_FALSE(unica->PopupCaixas()->isOpen());
    // The whole grid is replaced, not merged: the item's 4 pairs of 36 and 5 of 40 are gone.
    EXPECT_EQ(Quantidades(*FEditor), "35:0 36:12 37:0 38:0 39:0 40:0");
    EXPECT_EQ(FEditor->Pares(), 12);

    sortida->MouseDown(Qt::LeftButton, {}, 10, 10);
    EXPECT_EQ(sortida->Fill()->Color(), AlphaColor(0xFFB9CFF3));
    sortida->MouseUp(Qt::LeftButton, {}, 10, 10);
    EXPECT_EQ(sortida->Fill()->Color(), AlphaColor(0xFF8FAACB));
    TPopupCaixas* popup = sortida->PopupCaixas();
    ASSERT_TRUE(popup->isOpen());
    EXPECT_FLOAT_EQ(popup->Width(), 512);
    EXPECT_FLOAT_EQ(popup->Height(), 142);
    ASSERT_EQ(popup->Opcoes().size(), 2);
    EXPECT_TRUE(popup->Opcoes().at(0)->getSelected());
    EXPECT_EQ(popup->Header()->CellAt(0)->Fill()->Color(), AlphaColor(0xFFA8CF45));
    // One column of 80 after the selection column, less 1, so neighbouring cells overlap by one
    // unit.
    EXPECT_FLOAT_EQ(popup->Header()->CellAt(1)->X(), 80 - 1 + SelectWidth);
    // Above its button, the callout's tail on the button.
    const QRectF botao = sortida->AbsoluteRect();
    EXPECT_LE(popup->AbsoluteRect().bottom(), botao.top() + 0.5);
    for (qreal ratio : {1.0, 2.0}) {
        FForm.SetDisplayScale(ratio);
        EXPECT_TRUE(KeepShot(RenderAt(FForm, ratio), QString("caixas-popup-paisagem@%1.png").arg(ratio)));
    }
    FForm.SetDisplayScale(1);

    // Choosing a row only marks it; the grid takes the quantities on OK.
    popup->Opcoes().at(1)->Radio()->Click();
    EXPECT_FALSE(popup->Opcoes().at(0)->getSelected());
    EXPECT_EQ(popup->Opcoes().at(1)->CellAt(0)->Fill()->Color(), AlphaColor(0xFFDDF3B9));
    popup->ButtonOK()->Click();
    EXPECT_FALSE(popup->isOpen());
    EXPECT_EQ(Quantidades(*FEditor), "35:1 36:2 37:3 38:2 39:1 40:1");
    EXPECT_EQ(FEditor->Pares(), 10);
    EXPECT_EQ(FEditor->Mult(), 3);
    // The 10 pairs of assortment 2 times the multiplier of 3, which the choice left alone.
    EXPECT_EQ(FEditor->TotQtde(), 30);

    // The pop-up opens again on its last choice; Cancel changes nothing.
    sortida->MouseDown(Qt::LeftButton, {}, 10, 10);
    EXPECT_TRUE(popup->Opcoes().at(1)->getSelected());
    popup->Opcoes().at(0)->Radio()->Click();
    popup->ButtonCancel()->Click();
    EXPECT_FALSE(popup->isOpen());
    // Still the 10 of assortment 2; applying the marked assortment 1 would have given 12.
    EXPECT_EQ(FEditor->Pares(), 10);
}

TEST_F(Caixas, TheBoxButtonsShowTheirCaptionsWholeAndClearOfTheirBorders) {
    InserirCaixa("R1", "1", "Cx 12 pares", {"1:36:12"});
    InserirCaixa("R1", "2", "Sortida", DuasOpcoes);
    InserirCaixa("R1", "3", "Caixa sortida 24 pares", {"1:36:24"});
    FEditor = new TPopupResumoItem(FHost);
    TListaCompraItem& item = NovoItem("R1", "35:0 36:4 37:0 38:0 39:0 40:5", 100);
    FEditor->Editar(item, {});
    ASSERT_EQ(FEditor->Caixas().size(), 3);
    for (qreal ratio : {1.0, 2.0}) {
        FForm.SetDisplayScale(ratio);
        // Starts one gap to the left of zero, so the first button only has to begin at 0 or
        // beyond.
        float fimAnterior = -10;
        for (TResumoCaixa* caixa : FEditor->Caixas()) {
            const std::string nome = caixa->Text().toStdString();
            auto* rotulo = caixa->findChild<TQKLabel*>();
            ASSERT_NE(rotulo, nullptr);
            // The label may draw with a smaller font than its nominal one, so widths are measured
            // with this one. Elided returns the text unchanged only if it fits.
            const TTextFont fonte = rotulo->DrawnFont();
            const QString desenhado = fonte.Elided(caixa->Text(), Qt::ElideRight, rotulo->Width());
            EXPECT_EQ(desenhado, caixa->Text()) << nome;
            const float texto = float(fonte.HorizontalAdvance(desenhado));
            // Space to the left of the centred text inside the button: with the label at 5, 90
            // wide, and a text of 70, that is 5 + 10 = 15. The right side is what remains of the
            // button's width.
            const float folga = rotulo->X() + (rotulo->Width() - texto) / 2;
            EXPECT_GE(folga, 6) << nome << " @" << ratio;
            EXPECT_GE(caixa->Width() - folga - texto, 6) << nome << " @" << ratio;
            // Side by side, a gap between each two.
            EXPECT_GE(caixa->X(), fimAnterior + 10) << nome;
            fimAnterior = caixa->X() + caixa->Width();
        }
        EXPECT_TRUE(KeepShot(RenderAt(FForm, ratio), QString("editor-caixas@%1.png").arg(ratio)));
    }
    // Short captions are drawn at their own size.
    for (TResumoCaixa* caixa : FEditor->Caixas())
        if (caixa->Text() != "Caixa sortida 24 pares") {
            EXPECT_EQ(caixa->findChild<TQKLabel*>()->DrawnFont().Size(), 18) << caixa->Text().toStdString();
        }
}

TEST_F(Caixas, APortraitFormGetsNarrowerCellsAndTheReadyStockItemNoStrip) {
    InserirCaixa("R1", "1", "Sortida", DuasOpcoes);
    // Sized before the editor is built, so it lays itself out for portrait from the start.
    FForm.SetClientSize(768, 1024);
    FHost->SetBounds(0, 0, 768, 1024);
    FEditor = new TPopupResumoItem(FHost);
    TListaCompraItem& item = NovoItem("R1", "33:0 34:0 35:0 36:4 37:0 38:0 39:0 40:5 41:1 42:1", 100);
    FEditor->Editar(item, {});
    ASSERT_EQ(FEditor->Caixas().size(), 1);
    TResumoCaixa* sortida = FEditor->Caixas().at(0);
    for (qreal ratio : {1.0, 2.0}) {
        FForm.SetDisplayScale(ratio);
        EXPECT_TRUE(KeepShot(RenderAt(FForm, ratio), QString("editor-caixas-retrato@%1.png").arg(ratio)));
    }
    FForm.SetDisplayScale(1);
    // The press alone opens the pop-up; no release is needed.
    sortida->MouseDown(Qt::LeftButton, {}, 10, 10);
    TPopupCaixas* popup = sortida->PopupCaixas();
    ASSERT_TRUE(popup->isOpen());
    // The ten sizes share what is left of 768 after the selection column and 40: at most 72.8
    // each, against 80 in landscape.
    EXPECT_FLOAT_EQ(popup->ColSize(), (768 - SelectWidth - 40) / 10);
    EXPECT_LE(popup->AbsoluteRect().right(), 768.5);
    for (qreal ratio : {1.0, 2.0}) {
        FForm.SetDisplayScale(ratio);
        EXPECT_TRUE(KeepShot(RenderAt(FForm, ratio), QString("caixas-popup-retrato@%1.png").arg(ratio)));
    }
    FForm.SetDisplayScale(1);
    popup->ButtonCancel()->Click();
    FEditor->CancelClick();

    // "R" is the state a confirmed ready-stock position has. Such an item gets no box buttons even
    // though R1 still has a box stored.
    item.FSituacao = "R";
    item.FMultMax = 5;
    FEditor->Editar(item, {});
    EXPECT_TRUE(FEditor->Caixas().isEmpty());
    EXPECT_FALSE(FEditor->LayCaixas()->isVisibleTo(&FForm));
    EXPECT_FLOAT_EQ(FEditor->RectJanela()->Height(), 540);
}

TEST_F(Caixas, ChoosingABoxLeavesTheFocusWhereItWasAndOpensNoKeypad) {
    // Turns on the item's discount entry, so there is another field that could wrongly take the
    // focus.
    Configurar("PEDVENDA", "HABILITAR_DESCONTO_ITEM", "S");
    InserirCaixa("R1", "1", "Sortida", DuasOpcoes);
    InserirCaixa("R1", "2", "Única", {"1:36:12"});
    FEditor = new TPopupResumoItem(FHost);
    TListaCompraItem& item = NovoItem("R1", "35:0 36:4 37:0 38:0 39:0 40:5", 100, 3);
    FEditor->Editar(item, {});
    TResumoCaixa* sortida = FEditor->Caixas().at(0);
    TResumoCaixa* unica = FEditor->Caixas().at(1);
    const auto tocar = [](TControl* c) { TapAsSystem(*c, c->rect().center()); };
    TGradeColuna* coluna = FEditor->Coluna(0);
    struct Caso {
        const char* Nome;
        bool JanelaAtiva; // else another window holds the activation and the tap brings it back
        std::function<void()> Escolher;
        QString Grade;
        bool FocoFica = true; // a typed quantity's entry goes with its own focus
    };
    const Caso casos[] = {
        {"one assortment", true, [&] { tocar(unica); }, "35:0 36:12 37:0 38:0 39:0 40:0"},
        {"one assortment, window inactive", false, [&] { tocar(unica); }, "35:0 36:12 37:0 38:0 39:0 40:0"},
        {"second assortment, window inactive", false,
         [&] {
             tocar(sortida);
             tocar(sortida->PopupCaixas()->Opcoes().at(1)->CellAt(2)); // a finger on the row's numbers
             tocar(sortida->PopupCaixas()->ButtonOK());
         },
         "35:1 36:2 37:3 38:2 39:1 40:1"},
        {"after a typed quantity", true,
         [&] {
             // The typed 9 must leave no trace: the box replaces it, and the entry that held the
             // focus goes away, hence no focus comparison for this case.
             tocar(coluna->Cell(6));
             TocarTeclas("9");
             tocar(unica);
         },
         "35:0 36:12 37:0 38:0 39:0 40:0", false},
    };
    QWidget outra;
    outra.resize(100, 100);
    for (const Caso& c : casos) {
        FForm.activateWindow();
        ASSERT_TRUE(EsperarAte([&] { return FForm.isActiveWindow(); }));
        QWidget* antes = FForm.focusWidget();
        if (!c.JanelaAtiva) {
            outra.show();
            outra.activateWindow();
            ASSERT_TRUE(EsperarAte([&] { return outra.isActiveWindow(); }));
        }
        c.Escolher();
        // The windowing system activates the window the finger tapped.
        FForm.activateWindow();
        ASSERT_TRUE(EsperarAte([&] { return FForm.isActiveWindow(); }));
        // Lets late focus changes from the activation happen before the checks, where a keypad
        // would show up.
        QApplication::processEvents();
        EXPECT_EQ(Quantidades(*FEditor), c.Grade) << c.Nome;
        const TQKVirtualNumPad* pad = TQKVirtualNumPad::Existing();
        EXPECT_FALSE(pad && pad->IsOpen()) << c.Nome;
        EXPECT_FALSE(FEditor->EditDesctoItem()->IsFocused()) << c.Nome;
        if (c.FocoFica) {
            EXPECT_EQ(FForm.focusWidget(), antes) << c.Nome;
        }
        outra.hide();
    }
}
