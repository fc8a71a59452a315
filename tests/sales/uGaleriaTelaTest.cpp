// Pictures of the gallery in its modes and orientations, with its pop-ups, at pixel ratio 1 and 2.

#include "tests/sales/GaleriaFixture.h"

#include "data/uPedido.h"
#include "library/fmx/CheckImage.h"
#include "library/fmx/Popup.h"
#include "platform/db/Connection.h"
#include "platform/ui/Text.h"
#include "sales/uAbaGaleria.h"
#include "sales/uGaleriaItens.h"
#include "sales/uPopTabelaPrecos.h"
#include "sales/uReferenciasGrupo.h"
#include "tests/support/Shots.h"

#include <QApplication>

namespace {

// The texts under block whose rectangle reaches outside the block or a control between them, where
// it is cut off.
QStringList TextosForaDoBloco(TControl& bloco) {
    // Edges are compared with some slack: the container grows by half a unit and the text ends up
    // half a unit smaller, so a text may stick out by up to 1 unit. One starting 0.8 left of its
    // parent passes, one starting 1.2 left is reported.
    const auto retangulo = [](const TControl& c) { return c.AbsoluteRect().adjusted(-0.5, -0.5, 0.5, 0.5); };
    QStringList fora;
    for (const TText* texto : bloco.findChildren<TText*>()) {
        // Empty texts and those hidden within the block cut nothing off on the screen, so they are
        // skipped.
        if (texto->Text().isEmpty() || !texto->isVisibleTo(&bloco))
            continue;
        const QRectF proprio = retangulo(*texto).adjusted(1, 1, -1, -1);
        // Climbs from the text's parent to the block, since a control in between can cut the text
        // even when the block itself is large enough. Stopping at the first failure lists each
        // text once.
        for (const TControl* c = texto->ParentControl(); c; c = c->ParentControl()) {
            if (!retangulo(*c).contains(proprio)) {
                fora << texto->Text();
                break;
            }
            // Tested after the comparison, so that the block itself is checked too and nothing
            // above it is.
            if (c == &bloco)
                break;
        }
    }
    return fora;
}

} // namespace

// Prepares a fuller catalogue than the other tests need, so that tabs, tiles and rankings have
// something to show in the pictures, and holds the shared way of taking them.
class GaleriaTela : public GaleriaFixture {
protected:
    void SetUp() override {
        GaleriaFixture::SetUp();
        Configurar("SARVELINKO", "EXIBIR_RANKING_COR", "S");
        Configurar("SARVELINKO", "EXPORTAR_IMAGENS_CATALOGO", "S");
        InserirLinha("L1", "Sandália");
        InserirLinha("L2", "Bota");
        InserirLinha("L3", "Tênis");
        InserirReferencia("R100", "L1", 6, "Rasteira Verão");
        InserirReferencia("R200", "L2", 3, "Bota Cano Curto");
        InserirReferencia("R300", "L3", 2, "Tênis Casual");
        // Gives R400 to R900, two variants each, so line L1 has seven references with R100 while
        // the other lines have one each.
        for (int i = 4; i <= 9; ++i)
            InserirReferencia(QString("R%1").arg(i * 100), "L1", 2, QString("Modelo %1").arg(i));
        // Both rankings are for region 3: R200 is first among the products, and its variant 01 is
        // second among the variants.
        Exec("INSERT INTO rankingproduto (regiao, rank, produto) VALUES (3, 1, 'R200');"
             "INSERT INTO rankingprodpad (regiao, rank, produto, padronizacao) VALUES (3, 2, 'R200', '01');");
    }

    void Fotografar(QWidget& tela, const QString& nome) {
        QApplication::processEvents();
        // The tiles' pictures arrive once read and decoded.
        if (FGaleria) {
            EXPECT_TRUE(AssentarMiniaturas());
        }
        for (const qreal ratio : {1.0, 2.0}) {
            const QImage foto = RenderAt(tela, ratio);
            EXPECT_FALSE(foto.isNull());
            EXPECT_TRUE(KeepShot(foto, QString("galeria-%1@%2x.png").arg(nome).arg(ratio)));
        }
    }
};

TEST_F(GaleriaTela, OrderAndCatalogueInBothOrientations) {
    struct Caso {
        TTipoGaleria tipo;
        QSize tamanho;
        const char* nome;
    };
    const Caso casos[] = {{TTipoGaleria::tgPedido, {1280, 771}, "pedido-paisagem"},
                          {TTipoGaleria::tgPedido, {771, 1280}, "pedido-retrato"},
                          {TTipoGaleria::tgCatalogo, {1280, 771}, "catalogo-paisagem"},
                          {TTipoGaleria::tgCatalogo, {771, 1280}, "catalogo-retrato"}};
    for (const Caso& c : casos) {
        TfrmGaleria* galeria = AbrirGaleria(c.tipo, true, c.tamanho);
        // The second tab, so that the page of four shows in portrait.
        if (galeria->Abas().size() > 1)
            galeria->Abas().at(1)->setSelected(true);
        // Only the order mode gets a ticked tile, so its pictures also show the selected state.
        // The tick comes after the change of tab, on a tile of the page now shown.
        if (c.tipo == TTipoGaleria::tgPedido && !galeria->Vertical().isEmpty())
            galeria->Vertical().first()->setChecked(true);
        Fotografar(*galeria, c.nome);
        EXPECT_TRUE(CutTexts(*galeria).isEmpty()) << CutTexts(*galeria).join(" | ").toStdString();
        // Each case opens its own gallery, so the tab and the tick of one do not carry over into
        // the next.
        delete FGaleria.data();
    }
}

TEST_F(GaleriaTela, PopupsOfTheGallery) {
    TfrmGaleria* galeria = AbrirGaleria(TTipoGaleria::tgPedido);
    Exec("UPDATE prazopagamento SET validacaoparcelas = 'M'");
    // The term is set after the update of its table and before the price pop-up opens, so the
    // pop-up is shown for term 3.
    galeria->setTabelaPrazo(3);
    galeria->acTabelaPrecoExecute();
    Fotografar(*galeria, "precos");
    // Each pop-up is closed before the next one opens, so that a picture shows one at a time.
    galeria->popTabelaPrecos()->ClosePopup();

    galeria->ShowPopupMenu();
    ASSERT_TRUE(galeria->popGrupo()->isOpen());
    Fotografar(*galeria, "agrupamento");
    galeria->popGrupo()->ClosePopup();

    galeria->acLocalizarRefExecute();
    Fotografar(*galeria, "pesquisa");
    galeria->popPesquisa()->ClosePopup();

    galeria->ReferenciasAba(false);
    Fotografar(*galeria, "grupo-referencias");
    galeria->RefGrupo()->setIsOpen(false);
    // The pointer is dead from here until the gallery is opened again in portrait, where the
    // grouping and the references are photographed a second time.
    delete FGaleria.data();

    galeria = AbrirGaleria(TTipoGaleria::tgPedido, true, {771, 1280});
    galeria->ShowPopupMenu();
    Fotografar(*galeria, "agrupamento-retrato");
    galeria->popGrupo()->ClosePopup();
    // The argument goes with the orientation: false for the lying gallery above, true for this
    // standing one.
    galeria->ReferenciasAba(true);
    Fotografar(*galeria, "grupo-referencias-retrato");
}

TEST_F(GaleriaTela, TheBigTickFollowsTheTickOfItsTile) {
    const QSize tamanhos[] = {{1280, 771}, {771, 1280}};
    for (const QSize& tamanho : tamanhos) {
        TfrmGaleria* galeria = AbrirGaleria(TTipoGaleria::tgPedido, true, tamanho);
        ASSERT_FALSE(galeria->Vertical().isEmpty());
        TPadItem* tile = galeria->Vertical().first();
        // The big tick speaks for the selected tile, so the checks below mean something only if
        // the tile being ticked is the selected one.
        ASSERT_EQ(galeria->SelectedPad(), tile);
        // Ticks and then unticks, so the order's list goes to one item and back to none before the
        // turn is tried.
        for (const bool marcado : {true, false}) {
            tile->setChecked(marcado);
            QApplication::processEvents();
            EXPECT_EQ(galeria->imgSelecao()->Checked(), marcado) << tamanho.width();
            EXPECT_EQ(galeria->Pedido()->FListaCompra->Count(), marcado ? 1 : 0);
        }
        // Ticked in one orientation, the big tick shows it in the other.
        tile->setChecked(true);
        // Swapping width and height turns the gallery: 1280 x 771 becomes 771 x 1280, and the
        // other way round in the second pass.
        galeria->SetClientSize(tamanho.height(), tamanho.width());
        galeria->CalculateResize();
        QApplication::processEvents();
        // The selected tile is asked for again after the turn, instead of relying on the pointer
        // taken before it.
        ASSERT_NE(galeria->SelectedPad(), nullptr);
        EXPECT_TRUE(galeria->imgSelecao()->Checked()) << tamanho.width();
        EXPECT_TRUE(galeria->SelectedPad()->Checked()) << tamanho.width();
        delete FGaleria.data();
    }
}

TEST_F(GaleriaTela, EveryLineAboutTheVariantShowsWhole) {
    Configurar("SARVELINKO", "EXIBIR_PRECO_SUGERIDO", "S");
    // Every price row gets a suggested price before a gallery opens, so that its line has a value
    // to show.
    Exec("UPDATE tabelaprecoprods SET precosugerido = 149.9");
    const struct {
        bool comTabela;
        QSize tamanho;
        const char* nome;
        // Counts the filled, visible texts of layLegendas: five with the price table and three
        // without it. Standing, none is expected there, though the header and the picture block
        // are still checked.
        int linhas; // beside the picture, lying
    } casos[] = {{true, {1280, 771}, "paisagem-com-tabela", 5},
                 {false, {1280, 771}, "paisagem-sem-tabela", 3},
                 {true, {771, 1280}, "retrato-com-tabela", 0},
                 {false, {771, 1280}, "retrato-sem-tabela", 0}};
    for (const auto& c : casos) {
        TfrmGaleria* galeria = AbrirGaleria(TTipoGaleria::tgPedido, c.comTabela, c.tamanho);
        TControl* legendas = galeria->findChild<TControl*>("layLegendas");
        TControl* cabecalho = galeria->findChild<TControl*>("rectInfo");
        TControl* imagem = galeria->findChild<TControl*>("layImagem");
        // The blocks are found by name and a missing one gives null, so the test must stop here
        // before they are dereferenced.
        ASSERT_TRUE(legendas && cabecalho && imagem);
        for (const qreal ratio : {1.0, 2.0}) {
            // The scale changes on the open gallery, and the events that follow let the layout
            // settle before anything is counted or measured.
            galeria->SetDisplayScale(ratio);
            QApplication::processEvents();
            int linhas = 0;
            // Each condition adds 1 or 0, so the sum is the number of lines really showing.
            for (const TText* linha : legendas->findChildren<TText*>())
                linhas += linha->isVisibleTo(galeria) && !linha->Text().isEmpty();
            EXPECT_EQ(linhas, c.linhas) << c.nome;
            // The blocks are checked one by one because a text is measured only against the
            // controls up to the block it is given.
            for (TControl* bloco : {legendas, cabecalho, imagem})
                EXPECT_TRUE(TextosForaDoBloco(*bloco).isEmpty())
                    << c.nome << " @" << ratio << ": " << TextosForaDoBloco(*bloco).join(" | ").toStdString();
            EXPECT_TRUE(CutTexts(*galeria).isEmpty())
                << c.nome << ": " << CutTexts(*galeria).join(" | ").toStdString();
            KeepShot(RenderAt(*galeria, ratio),
                     QString("galeria-legendas-%1@%2x.png").arg(c.nome).arg(ratio));
        }
        delete FGaleria.data();
    }
}
