// The gallery's references, tabs, variant pages and group picker.

#include "tests/sales/GaleriaFixture.h"

#include "data/uPedido.h"
#include "library/fmx/Image.h"
#include "platform/db/Connection.h"
#include "platform/ui/Form.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Text.h"
#include "sales/uAbaGaleria.h"
#include "sales/uGaleriaItens.h"
#include "sales/uGaleriaRegras.h"
#include "sales/uReferenciasGrupo.h"
#include "tests/support/Shots.h"

#include <algorithm>
#include <cmath>
#include <vector>

// ---- Rules

TEST(GaleriaRegras, TabEntriesOrderedByCharacterCodeAfterSkippingRepeats) {
    // Character codes put S (83) before b (98) and b before Á (193), unlike a dictionary. The
    // second entry with code S is dropped and the first keeps its text. The entry without a code
    // is named OUTROS, whatever its description says.
    const QList<TAgrupamento> entradas = OrdenarAgrupamentos(
        {{"B", "bota"}, {"S", "Sandália"}, {"A", "Ácido"}, {"", "qualquer"}, {"S", "Sandálias Novas"}});
    QStringList textos;
    for (const TAgrupamento& e : entradas)
        textos << e.Descricao;
    EXPECT_EQ(textos, (QStringList{"OUTROS", "Sandália", "bota", "Ácido"}));
}

TEST(GaleriaRegras, VariantPagesNeverEndOnASingleVariant) {
    struct Caso {
        int registros;
        QList<int> offsets;
        QList<int> tamanhos;
    };
    // Pages hold four variants. Where that would leave one alone at the end, the last full page
    // gives one up: 9 becomes 4, 3, 2 instead of 4, 4, 1, and 5 becomes 3, 2.
    const Caso casos[] = {
        {9, {0, 4, 7}, {4, 3, 2}},
        {13, {0, 4, 8, 11}, {4, 4, 3, 2}},
        {5, {0, 3}, {3, 2}},
        {8, {0, 4}, {4, 4}},
        {4, {0}, {4}},
    };
    for (const Caso& c : casos) {
        QList<int> offsets, tamanhos;
        // Pages count from 0 and UltimaPaginaPad gives the last index, not the number of pages, so
        // the loop includes it. For 9 variants it is 2.
        for (int p = 0; p <= UltimaPaginaPad(c.registros); ++p) {
            offsets << PaginaPadronizacao(c.registros, p).Offset;
            tamanhos << PaginaPadronizacao(c.registros, p).Tamanho;
        }
        EXPECT_EQ(offsets, c.offsets) << c.registros;
        EXPECT_EQ(tamanhos, c.tamanhos) << c.registros;
    }
}

TEST(GaleriaRegras, TabColoursRepeatEveryFive) {
    EXPECT_EQ(IndiceCorAba(6), 1);
    EXPECT_EQ(IndiceCorAba(11), 1);
    // Colours run from 1 to 5, so a multiple of five gives 5 and not 0.
    EXPECT_EQ(IndiceCorAba(10), 5);
    EXPECT_EQ(IndiceCorAba(3), 3);
}

namespace {

// Gives the perceived brightness of a colour, from 0 for black to 1 for white. The channels are
// made linear first, because their stored values don't grow evenly with light.
double Luminancia(QRgb p) {
    const auto linear = [](int canal) {
        const double c = canal / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(p)) + 0.7152 * linear(qGreen(p)) + 0.0722 * linear(qBlue(p));
}

// The contrast of a caption with its ground inside rect of the picture: the ground is the usual
// luminance there, the caption the one farthest from it.
double Contraste(const QImage& foto, const QRect& rect) {
    std::vector<double> l;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            l.push_back(Luminancia(foto.pixel(x, y)));
    std::sort(l.begin(), l.end());
    // The middle value of the sorted list is the ground as long as the caption covers less than
    // half of the area.
    const double fundo = l[l.size() / 2];
    // The caption may be darker or lighter than its ground, so the end of the list farther from
    // the middle is taken.
    const double texto = fundo - l.front() > l.back() - fundo ? l.front() : l.back();
    // The lighter value goes on top, so the ratio is never below 1. The added 0.05 keeps black
    // from dividing by zero: white on black gives 1.05 / 0.05 = 21.
    return (std::max(fundo, texto) + 0.05) / (std::min(fundo, texto) + 0.05);
}

} // namespace

TEST(AbaGaleria, UnselectedTabsCaptionsReadOnTheirFadedCards) {
    TForm form;
    form.SetClientSize(400, 200);
    Ground(&form, QColor(0xEE, 0xEE, 0xEE));
    for (const TAbaTipo tipo : {TAbaTipo::abHorizontal, TAbaTipo::abVertical})
        for (int cor = 1; cor <= 5; ++cor) {
            auto* aba = new TAbaGaleria(&form, tipo);
            aba->Position()->SetPoint(20, 20);
            aba->setText("Sandália");
            aba->setColorIndex(cor);
            aba->setSelected(false);
            for (const qreal ratio : {1.0, 2.0}) {
                const QImage foto = RenderAt(form, ratio);
                // Three units are taken off each side so that the card's edge and what lies around
                // it don't enter the measurement.
                const QRectF card = aba->MainLayout()->AbsoluteRect().adjusted(3, 3, -3, -3);
                // The card is measured in form units and the picture in pixels, so position and
                // size are multiplied by the ratio.
                const QRect area(card.topLeft().toPoint() * ratio, card.size().toSize() * ratio);
                // Small bold text: 4.5 to 1 at least.
                EXPECT_GE(Contraste(foto, area), 4.5) << int(tipo) << " colour " << cor << " @" << ratio;
                if (cor == 4)
                    KeepShot(foto, QString("aba-%1@%2x.png").arg(int(tipo)).arg(ratio));
            }
            // Each tab is placed at the same point, so the last one has to go before the next is
            // drawn.
            delete aba;
        }
}

TEST(GaleriaRegras, GroupingRuleMakesTheProduct) {
    EXPECT_EQ(ProdutoAgrupado(LerRegraAgrupamento("2"), "R10001"), "R100");
    EXPECT_EQ(ProdutoAgrupado(LerRegraAgrupamento("-"), "R100-AZ"), "R100");
    EXPECT_EQ(ProdutoAgrupado(LerRegraAgrupamento("-"), "R100"), "R100");
    // The rule -1 is no count of characters, and it doesn't split at the dash either: the product
    // stays whole.
    EXPECT_EQ(ProdutoAgrupado(LerRegraAgrupamento("-1"), "R100-AZ"), "R100-AZ");
    EXPECT_EQ(LerRegraAgrupamento("").Modo, TRegraAgrupamento::Tipo::Nenhum);
}

// ---- Tabs and references

class GaleriaAbas : public GaleriaFixture {
protected:
    QStringList Abas(TfrmGaleria* galeria) {
        QStringList textos;
        for (TAbaGaleria* aba : galeria->Abas())
            textos << aba->Text();
        return textos;
    }
};

TEST_F(GaleriaAbas, TabsByLineWithOthersAndTheirColours) {
    InserirLinha("L1", "bota");
    InserirLinha("L2", "Sandália");
    InserirLinha("L3", "Ácido");
    InserirReferencia("R1", "L1", 1);
    InserirReferencia("R2", "L2", 1);
    InserirReferencia("R3", "L3", 1);
    InserirReferencia("R4", "", 1);
    // Seven more lines bring the tabs to eleven, enough for the five colours to start over twice.
    // Sorted as text, "Z linha 10" and "Z linha 11" come before "Z linha 5".
    for (int i = 5; i <= 11; ++i) {
        InserirLinha(QString("M%1").arg(i), QString("Z linha %1").arg(i));
        InserirReferencia(QString("R%1").arg(i), QString("M%1").arg(i), 1);
    }
    TfrmGaleria* galeria = AbrirGaleria(TTipoGaleria::tgPedido);
    const QStringList abas = Abas(galeria);
    ASSERT_EQ(abas.size(), 11);
    EXPECT_EQ(abas.mid(0, 4), (QStringList{"OUTROS", "Sandália", "Z linha 10", "Z linha 11"}));
    EXPECT_EQ(abas.mid(9), (QStringList{"bota", "Ácido"}));
    // Indexes count from 0 and colours from 1. The sixth and the eleventh tab both get the first
    // colour, and the tenth gets the fifth.
    EXPECT_EQ(galeria->Abas().at(5)->getColor(), AlphaColor(AbaBorda[0]));
    EXPECT_EQ(galeria->Abas().at(10)->getColor(), AlphaColor(AbaBorda[0]));
    EXPECT_EQ(galeria->Abas().at(9)->getColor(), AlphaColor(AbaBorda[4]));
    // The first tab is selected and its first reference loaded.
    EXPECT_TRUE(galeria->Abas().first()->Selected());
    ASSERT_NE(galeria->SelectedRef(), nullptr);
    // R4 has no line, so it belongs to OUTROS, the tab that sorts first.
    EXPECT_EQ(galeria->SelectedRef()->FIndex, "R4");
}

TEST_F(GaleriaAbas, BestSellersComeFirstLaidOutByRank) {
    InserirLinha("L1", "Sandália");
    InserirReferencia("R1", "L1", 1);
    InserirReferencia("R2", "L1", 1);
    InserirReferencia("R3", "L1", 1);
    // The ranks go in out of order and R2 gets none. The strip must follow the rank, R3 then R1,
    // and leave R2 out of the best sellers.
    Exec("INSERT INTO rankingproduto (regiao, rank, produto) VALUES (3, 2, 'R1');"
         "INSERT INTO rankingproduto (regiao, rank, produto) VALUES (3, 1, 'R3');");
    TfrmGaleria* galeria = AbrirGaleria(TTipoGaleria::tgPedido);
    EXPECT_TRUE(galeria->RankVisible());
    EXPECT_EQ(Abas(galeria), (QStringList{"MAIS VENDIDOS", "Sandália"}));
    ASSERT_NE(galeria->SelectedRef(), nullptr);
    EXPECT_EQ(galeria->SelectedRef()->FIndex, "R3");
    ASSERT_EQ(galeria->NaFaixa().size(), 2);
    EXPECT_EQ(galeria->NaFaixa().at(0)->FIndex, "R3");
    // The second tile starts where the first ends, so its position equals one tile's width.
    EXPECT_FLOAT_EQ(galeria->NaFaixa().at(1)->X(), galeria->NaFaixa().at(1)->Width());
    // The reference badge shows the customer's region.
    EXPECT_TRUE(galeria->imgRanking()->Visible());
    EXPECT_EQ(galeria->imgRanking()->ImageValue(), "3 - Sudeste");
}

TEST_F(GaleriaAbas, AReferenceWithoutPictureGetsNoTile) {
    InserirLinha("L1", "Sandália");
    InserirReferencia("R1", "L1", 1);
    InserirReferencia("R2", "L1", 1);
    // Without its thumbnail R2 stays in the database but must not appear in the strip.
    Exec("UPDATE padronizacao SET thumb = NULL WHERE produto = 'R2'");
    TfrmGaleria* galeria = AbrirGaleria(TTipoGaleria::tgPedido);
    ASSERT_EQ(galeria->ListaRef().size(), 1);
    EXPECT_EQ(galeria->ListaRef().first()->FIndex, "R1");
}

TEST_F(GaleriaAbas, VariantPagesAndArrowsInPortrait) {
    InserirLinha("L1", "Sandália");
    InserirReferencia("R9", "L1", 9);
    InserirReferencia("R8", "L1", 8);
    InserirReferencia("R4", "L1", 4);
    TfrmGaleria* galeria = AbrirGaleria(TTipoGaleria::tgPedido, true, {771, 1280});
    ASSERT_EQ(galeria->Orientation(), TFormOrientation::foVertical);
    // Loads one page of a reference, counted from 0, and gives the variant codes of the tiles
    // shown.
    auto pagina = [&](const QString& ref, int p) {
        galeria->CarregarPad(ref, p, false);
        QStringList pads;
        for (TPadItem* tile : galeria->Vertical())
            pads << tile->FPadron;
        return pads;
    };
    // Nine variants are split into 4, 3 and 2, so the last page holds 08 and 09 and the one before
    // it 05 to 07.
    EXPECT_EQ(pagina("R9", 2), (QStringList{"08", "09"}));
    EXPECT_EQ(pagina("R9", 1), (QStringList{"05", "06", "07"}));
    // This is the total for the reference, not the number of tiles on the page just loaded.
    EXPECT_EQ(galeria->RegistrosPad(), 9);

    for (TRefItem* ref : galeria->ListaRef())
        if (ref->FIndex == "R8")
            galeria->RefClick(ref);
    // Selecting a reference starts on its first page, so there is nothing to the left. R8 has a
    // second and last page, where the arrows change over.
    EXPECT_FALSE(galeria->imgPadLeft()->Visible());
    EXPECT_TRUE(galeria->imgPadRight()->Visible());
    galeria->CarregarPad("R8", 1, false);
    EXPECT_TRUE(galeria->imgPadLeft()->Visible());
    EXPECT_FALSE(galeria->imgPadRight()->Visible());

    for (TRefItem* ref : galeria->ListaRef())
        if (ref->FIndex == "R4")
            galeria->RefClick(ref);
    // Four variants fit on one page, so neither arrow has anywhere to lead.
    EXPECT_FALSE(galeria->imgPadLeft()->Visible());
    EXPECT_FALSE(galeria->imgPadRight()->Visible());
}

TEST_F(GaleriaAbas, VariantRankBadgeOnlyForTheTopTen) {
    Configurar("SARVELINKO", "EXIBIR_RANKING_COR", "S");
    InserirLinha("L1", "Sandália");
    InserirReferencia("R1", "L1", 2);
    // The reference has rank 7 and its variant 02 has rank 4. They differ so that the check on the
    // tile's rank can tell the variant's own from the reference's.
    Exec("INSERT INTO rankingproduto (regiao, rank, produto) VALUES (3, 7, 'R1');"
         "INSERT INTO rankingprodpad (regiao, rank, produto, padronizacao) VALUES (3, 4, 'R1', '02')");
    TfrmGaleria* galeria = AbrirGaleria(TTipoGaleria::tgPedido);
    ASSERT_EQ(galeria->Vertical().size(), 2);
    for (TPadItem* tile : galeria->Vertical()) {
        galeria->PadClick(tile);
        // A variant without a rank row has rank 99 and no badge.
        EXPECT_EQ(tile->FRank, tile->FPadron == "02" ? 4 : 99);
        EXPECT_EQ(galeria->imgRankingCor()->Visible(), tile->FPadron == "02");
    }
}

TEST_F(GaleriaAbas, GroupingByTwoCharactersListsOnlyThatLength) {
    Configurar("PEDVENDA", "AGRUPAR_PRODUTOS_MOBILE", "2");
    InserirLinha("L1", "Sandália");
    // With two characters cut off, R10001 and R10002 give R100. R1001 and R100123 also begin with
    // R100, but they come to R10 and R1001 and so belong to other groups.
    for (const char* ref : {"R10001", "R10002", "R1001", "R100123"})
        InserirReferencia(ref, "L1", 1);
    TfrmGaleria* galeria = AbrirGaleria(TTipoGaleria::tgPedido);
    galeria->CarregarPad("R100", -1, false);
    QStringList produtos;
    for (TPadItem* tile : galeria->Vertical())
        produtos << tile->FProd;
    produtos.sort();
    EXPECT_EQ(produtos, (QStringList{"R10001", "R10002"}));
}

TEST_F(GaleriaAbas, SeparatorWithWildcardsMatchesLiterally) {
    // The percent sign is a wildcard in an SQL LIKE pattern. Taken as one, it would bring R1XAZ
    // and R1'Q into the group R1; taken as a plain character, it matches the two products that
    // contain it.
    Configurar("PEDVENDA", "AGRUPAR_PRODUTOS_MOBILE", "%");
    InserirLinha("L1", "Sandália");
    for (const char* ref : {"R1%AZ", "R1%VD", "R1XAZ", "R1'Q"})
        InserirReferencia(ref, "L1", 1);
    TfrmGaleria* galeria = AbrirGaleria(TTipoGaleria::tgPedido);
    galeria->CarregarPad("R1", -1, false);
    QStringList produtos;
    for (TPadItem* tile : galeria->Vertical())
        produtos << tile->FProd;
    produtos.sort();
    EXPECT_EQ(produtos, (QStringList{"R1%AZ", "R1%VD"}));
}

TEST_F(GaleriaAbas, GroupPickerGridAndItsOK) {
    InserirLinha("L1", "Sandália");
    for (int i = 1; i <= 9; ++i)
        InserirReferencia(QString("R%1").arg(i), "L1", 1);
    TfrmGaleria* galeria = AbrirGaleria(TTipoGaleria::tgPedido);
    galeria->ReferenciasAba(true);
    TReferenciasGrupo* picker = galeria->RefGrupo();
    ASSERT_NE(picker, nullptr);
    ASSERT_EQ(picker->Itens().size(), 9);
    EXPECT_EQ(picker->Colunas(), 4);
    // Height over item height gives the number of rows: nine references in four columns need
    // three.
    const float altura4 = picker->Grid()->Height() / picker->Grid()->ItemHeight();
    EXPECT_FLOAT_EQ(altura4, 3);
    picker->AdjustSize(false);
    // Two rows for nine references mean that the other layout has at least five columns.
    EXPECT_FLOAT_EQ(picker->Grid()->Height() / picker->Grid()->ItemHeight(), 2);

    // With nothing selected, OK must show its message and leave the picker open, so that the user
    // can still choose.
    picker->setSelected(nullptr);
    picker->ButtonClick(picker->ButtonOK());
    EXPECT_EQ(Mensagens(), QStringList{"Selecione uma referência."});
    EXPECT_TRUE(picker->isOpen());

    picker->setSelected(picker->Itens().at(4));
    picker->ButtonClick(picker->ButtonOK());
    EXPECT_FALSE(picker->isOpen());
    // The fifth reference chosen in the picker becomes the selected one of the gallery, not just
    // of the picker.
    EXPECT_EQ(galeria->SelectedRef()->FIndex, "R5");

    // Opened again, it holds the strip's references only once.
    galeria->ReferenciasAba(false);
    // The picker object is reused, so its items have to be replaced on opening. If they were added
    // to the old ones there would be 18.
    EXPECT_EQ(picker->Itens().size(), 9);
    EXPECT_EQ(picker->SelectedItem()->Codigo(), "R5");
}

TEST_F(GaleriaAbas, VariantSearchLoadsThePageThatHoldsIt) {
    InserirLinha("L1", "Sandália");
    InserirReferencia("R9", "L1", 9);
    TfrmGaleria* galeria = AbrirGaleria(TTipoGaleria::tgPedido, true, {771, 1280});
    // Variant 08 isn't among the first four, so the search has to work out its page, load it and
    // then select the tile. The pages are 4, 3 and 2 long, which puts it on the one with index 2.
    galeria->OKPesquisarPadClick("08");
    ASSERT_NE(galeria->SelectedPad(), nullptr);
    EXPECT_EQ(galeria->SelectedPad()->FPadron, "08");
    EXPECT_EQ(galeria->PadronPage(), 2);
}

TEST_F(GaleriaAbas, TwoTapsOnOneTabOpenTheGroupPicker) {
    InserirLinha("L1", "Sandália");
    InserirLinha("L2", "Bota");
    InserirReferencia("R1", "L1", 1);
    InserirReferencia("R2", "L2", 1);
    TfrmGaleria* galeria = AbrirGaleria(TTipoGaleria::tgPedido);
    ASSERT_EQ(galeria->Abas().size(), 2);
    // One tap on each of two tabs just changes the selection. The picker opens when a tab is
    // tapped that is already selected by a tap.
    galeria->Abas().at(0)->Click();
    galeria->Abas().at(1)->Click();
    EXPECT_TRUE(galeria->Abas().at(1)->Selected());
    // The picker may not have been created yet, so a null pointer counts as closed.
    EXPECT_TRUE(galeria->RefGrupo() == nullptr || !galeria->RefGrupo()->isOpen());
    galeria->Abas().at(1)->Click();
    ASSERT_NE(galeria->RefGrupo(), nullptr);
    EXPECT_TRUE(galeria->RefGrupo()->isOpen());
    // The picker lists the references of the tapped tab, one here, and not the whole catalogue of
    // two.
    EXPECT_EQ(galeria->RefGrupo()->Itens().size(), 1);
}
