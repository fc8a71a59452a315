// The product detail viewer over a small catalogue: its strip, the pictures and their markers, the
// 360-degree sets, videos through the fake player, share, back and its pictures.

#include "tests/sales/VisorFixture.h"

#include "library/fmx/HorzScrollBox.h"
#include "library/fmx/Image.h"
#include "library/fmx/SpeedButton.h"
#include "library/uInformativo.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/Text.h"
#include "platform/ui/TrackBar.h"
#include "sales/uDetalhes.h"
#include "sales/uTelasVendas.h"
#include "shell/uTelasPrincipal.h"
#include "tests/support/Fingers.h"

#include <QApplication>
#include <QTimer>

namespace {

// Builds the gesture as the picture would receive it. Flags 0 stands for a move in the middle of a
// pan, and gfBegin is passed for its start. The height stays at 300, so only the horizontal travel
// differs between calls.
TGestureEventInfo Pan(double x, int flags = 0) {
    TGestureEventInfo info;
    info.GestureID = igiPan;
    info.Flags = flags;
    info.Location = QPointF(x, 300);
    return info;
}

} // namespace

class DetalhesTest : public VisorFixture {
protected:
    // The viewer goes before the fixture's own teardown. When a test has already destroyed it, the
    // pointer is null and the delete does nothing.
    void TearDown() override {
        delete FDetalhes.data();
        VisorFixture::TearDown();
    }

    // The viewer on R100 / "01", shown at that size and pixel ratio.
    TfrmDetalhes* Abrir(QSize tamanho = {1280, 771}, qreal ratio = 1) {
        auto* janela = new TfrmDetalhes;
        // Item searches this window and TearDown deletes it. A second call overwrites the pointer,
        // so a test that opens several viewers has to delete the earlier one itself, as the loops
        // below do.
        FDetalhes = janela;
        // Ratio, selection and size are set before CarregarRef loads the reference, and the window
        // is shown after that. The events are then processed so that pending ones are delivered
        // before a test reads positions.
        janela->SetDisplayScale(ratio);
        janela->FPadSelected = {"R100", "Rasteira Verão", "01", "Cor 01"};
        janela->SetClientSize(tamanho.width(), tamanho.height());
        janela->CarregarRef("R100", "01");
        janela->show();
        QApplication::processEvents();
        return janela;
    }

    // Gives the first tile of that type, or null when the strip has none. The tests use the result
    // unchecked, so they must have inserted such a row. Further tiles of the same type are reached
    // by their index in ListaRef.
    TMidiaItem* Item(const QString& tipo) {
        for (TMidiaItem* item : FDetalhes->ListaRef())
            if (item->FTipo == tipo)
                return item;
        return nullptr;
    }

    // Clears itself when the window is destroyed, be it by a test's own delete or by the gallery's
    // release, so TearDown can't delete it twice.
    QPointer<TfrmDetalhes> FDetalhes;
};

TEST_F(DetalhesTest, StripHoldsTheVariantThenTheDetailsByTypeWithTheRotationsLast) {
    // The rows go in as 3, V, I, X. Neither that order nor a plain sort by type, in which the
    // digit comes before the letters, gives the strip expected below.
    InserirDetalhe(10, "3", "Visão 360 graus", {}, {}, true);
    InserirDetalhe(11, "V", "Vídeo", {}, ".avi");
    InserirDetalhe(12, "I", "Solado", FiguraGrande(Qt::red));
    InserirDetalhe(13, "X", "Outro tipo", FiguraGrande(Qt::blue));
    InserirInfo(1, 12, 420, 540);
    TfrmDetalhes* janela = Abrir();

    // The variant's own tile has an empty type. It is written as P here so that a failed
    // comparison stays readable.
    QStringList tipos;
    for (const TMidiaItem* item : janela->ListaRef())
        tipos << (item->FTipo.isEmpty() ? "P" : item->FTipo);
    EXPECT_EQ(tipos, (QStringList{"P", "I", "V", "X", "3"}));
    // Side by side, each as square as the strip is high.
    for (int i = 0; i < janela->ListaRef().size(); ++i) {
        EXPECT_FLOAT_EQ(janela->ListaRef().at(i)->X(), i * 120.f);
        EXPECT_FLOAT_EQ(janela->ListaRef().at(i)->Width(), 120.f);
    }
    // The detail with markers has the marker sign over its thumbnail; the other kinds have pictures.
    const QImage miniatura = Item("I")->Image()->Bitmap();
    // Dark cyan is taken as the ground of the thumbnail, and each pixel of another colour counts
    // as part of the marker sign. More than 50 are asked for, so a few stray pixels are not
    // enough.
    int marcados = 0;
    for (int y = 0; y < miniatura.height(); ++y)
        for (int x = 0; x < miniatura.width(); ++x)
            marcados += miniatura.pixelColor(x, y).rgb() != QColor(Qt::darkCyan).rgb();
    EXPECT_GT(marcados, 50);
    // An empty picture is 1 by 1 in this viewer, so a width above 1 means that the tile was given
    // a real one.
    EXPECT_GT(Item("V")->Image()->Bitmap().width(), 1);
    EXPECT_GT(Item("3")->Image()->Bitmap().width(), 1);

    // The window opens on the variant.
    EXPECT_EQ(janela->lblDescricao()->Text(), "Detalhe: R100 - Cor 01");
    EXPECT_EQ(janela->imgDetalhe()->Bitmap().size(), QSize(400, 300));

    // A row of another type does nothing when tapped.
    Item("X")->Click();
    EXPECT_EQ(janela->lblDescricao()->Text(), "Detalhe: R100 - Cor 01");
}

TEST_F(DetalhesTest, AReferenceWithoutDetailsShowsOnlyTheVariant) {
    TfrmDetalhes* janela = Abrir();
    // The variant's tile is in the strip even without detail rows, so the count is 1 and not 0.
    ASSERT_EQ(janela->ListaRef().size(), 1);
    EXPECT_EQ(janela->lblDescricao()->Text(), "Detalhe: R100 - Cor 01");
    EXPECT_TRUE(janela->imgDetalhe()->Zoom());
    EXPECT_FALSE(janela->layTrack()->Visible());
}

TEST_F(DetalhesTest, MarkersSitOnTheDrawnPictureScaledByItsZoomFactorAndSwitchZoomOff) {
    InserirDetalhe(12, "I", "Solado", FiguraGrande(Qt::red));
    InserirDetalhe(14, "I", "Cabedal", FiguraGrande(Qt::green));
    // Its bytes are no picture, yet the row still takes a tile. The strip is then variant, Solado,
    // Cabedal, Quebrado at indexes 0 to 3, which the clicks below rely on.
    InserirDetalhe(15, "I", "Quebrado", "não é uma figura");
    InserirInfo(1, 12, 420, 540);
    InserirInfo(2, 12, 600, 90);
    InserirInfo(3, 12, "abc", 10); // unusable: skipped
    TfrmDetalhes* janela = Abrir();
    // Room for the picture drawn 600 wide (and 450 high).
    janela->imgDetalhe()->SetAlign(TAlignLayout::None);
    // With the alignment off, the layout leaves these bounds alone. The stored picture is 1200 by
    // 900, so it fills 600 by 450 exactly, at half its size.
    janela->imgDetalhe()->SetBounds(0, 0, 600, 450);

    Item("I")->Click();
    const QRectF area = janela->imgDetalhe()->ImageRect();
    ASSERT_DOUBLE_EQ(area.width(), 600);
    // The factor is the stored width over the drawn width: 1200 / 600 = 2. It shrinks as the
    // picture is drawn larger.
    EXPECT_DOUBLE_EQ(janela->getZoomFactor(), 2);
    ASSERT_EQ(janela->Informacoes().size(), 2u);
    const TQKInformativo* marcador = janela->Informacoes().front();
    // Markers are stored in pixels of the full picture and divided by the factor: 420 / 2 = 210
    // across and 540 / 2 = 270 down. The offset of the drawn area is taken off because the picture
    // need not start at the control's corner.
    EXPECT_DOUBLE_EQ(marcador->X() - area.left(), 210);
    EXPECT_DOUBLE_EQ(marcador->Y() - area.top(), 270);
    EXPECT_DOUBLE_EQ(marcador->ZoomFactor(), 2);
    EXPECT_EQ(marcador->Titulo(), "Conforto");
    EXPECT_EQ(marcador->Color(), QColor(0xC0, 0x32, 0x2B));
    EXPECT_FALSE(janela->imgDetalhe()->Zoom());
    EXPECT_EQ(janela->lblDescricao()->Text(), "Detalhe: Solado");

    // A larger picture area: the markers follow the picture.
    janela->imgDetalhe()->SetBounds(0, 0, 1200, 900);
    // Drawn 1200 wide, the factor falls to 1 and the marker stands at its stored 420. The same
    // marker object is read before and after, so it has to be moved rather than replaced by a new
    // one.
    janela->imgDetalhe()->UpdateBitmap();
    EXPECT_DOUBLE_EQ(marcador->ZoomFactor(), 1);
    EXPECT_DOUBLE_EQ(marcador->X() - janela->imgDetalhe()->ImageRect().left(), 420);

    // Without markers the picture zooms; the markers of the picture before are gone.
    janela->ListaRef().at(2)->Click();
    EXPECT_TRUE(janela->Informacoes().empty());
    EXPECT_TRUE(janela->imgDetalhe()->Zoom());
    // A picture that does not decode shows an empty picture.
    janela->ListaRef().at(3)->Click();
    EXPECT_EQ(janela->imgDetalhe()->Bitmap().size(), QSize(1, 1));
}

// The marker is drawn as small as the picture makes it, but a finger is wide: a tap within 20 units of
// its centre, either way, opens its text box; one further off is the picture's.
TEST_F(DetalhesTest, ATapNearAMarkerOpensItsTextBox) {
    InserirDetalhe(12, "I", "Solado", FiguraGrande(Qt::red));
    // The point is the middle of the 1200 by 900 picture, which leaves room on all sides for taps
    // that miss the marker.
    InserirInfo(1, 12, 600, 450);
    struct Caso {
        QPointF Desvio; // from the marker's centre
        bool Abre;
    };
    // The reach is a square and not a circle: (-19, 19) lies about 27 units from the centre and
    // still opens the box, because neither axis passes 20, while (25, 0) fails on one axis alone.
    const Caso casos[] = {{{0, 0}, true},     {{15, 0}, true},  {{-15, 0}, true},  {{0, 15}, true},
                          {{0, -15}, true},   {{13, 13}, true}, {{-19, 19}, true}, {{25, 0}, false},
                          {{0, -25}, false}};
    // The same offsets are tried at both pixel ratios, so the reach of a finger must not change
    // with the density of the screen.
    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        TfrmDetalhes* janela = Abrir({1280, 771}, ratio);
        Item("I")->Click();
        QApplication::processEvents();
        ASSERT_EQ(janela->Informacoes().size(), 1u);
        TQKInformativo* marcador = janela->Informacoes().front();
        // Drawn smaller than the taps below reach.
        EXPECT_LT(marcador->Width(), 20.f);
        // TapWindow is given a point of the window, so the marker's centre is converted from its
        // own coordinates first.
        const QPointF centro = marcador->LocalToAbsolute(marcador->LocalRect().center());
        for (const Caso& c : casos) {
            TapWindow(*janela, centro + c.Desvio);
            QApplication::processEvents();
            EXPECT_EQ(marcador->Popup()->isOpen(), c.Abre) << c.Desvio.x() << "," << c.Desvio.y();
            // Each case must start with the box closed. Otherwise a box left open by one tap could
            // be taken for the result of the next, above all in the cases that expect none.
            marcador->HideInformation();
        }
        // TearDown knows just the last window opened, so the one for this ratio is deleted here.
        delete janela;
    }
}

TEST_F(DetalhesTest, RotationStartsAtFrameFourteenAndTurnsWithPansAndTheTimer) {
    InserirDetalhe(20, "3", "Visão 36", {}, {}, true);
    InserirDetalhe(21, "3", "Visão 12", {}, {}, true);
    InserirDetalhe(22, "3", "Sem quadros", {}, {}, true);
    Inserir360(20, 36);
    Inserir360(21, 12);
    TfrmDetalhes* janela = Abrir();
    TMidiaItem* trinta = janela->ListaRef().at(1);
    TMidiaItem* doze = janela->ListaRef().at(2);
    TMidiaItem* vazio = janela->ListaRef().at(3);

    doze->Click();
    // The starting frame is 14, held to the size of the set: with 12 frames it is 12, with 36 it
    // is 14.
    EXPECT_EQ(janela->Col(), 12);
    trinta->Click();
    ASSERT_TRUE(janela->Giro());
    EXPECT_EQ(janela->Col(), 14);
    EXPECT_EQ(janela->MaxCol(), 36);
    // The bar's maximum is one below the number of frames, 36 - 1 = 35.
    EXPECT_DOUBLE_EQ(janela->Track()->Max(), 35);
    EXPECT_FALSE(janela->imgDetalhe()->Zoom());
    // The strip of controls appears for a rotation because it holds the play button, while the bar
    // itself stays hidden.
    EXPECT_TRUE(janela->layTrack()->Visible());
    EXPECT_FALSE(janela->Track()->Visible());
    EXPECT_FALSE(janela->lblDescricao()->Visible());
    // The colour tells which frame is drawn: its hue is ten times the frame number. Frame 14 has
    // hue 140, and frame 36 comes to 360, which is hue 0 again in the check further down.
    EXPECT_EQ(janela->imgDetalhe()->Bitmap().pixelColor(5, 5).rgb(), QColor::fromHsv(140, 200, 220).rgb());

    struct Caso {
        int Inicio;
        double Destino; // x of the pan's move, from 500
        int Quadro;
    };
    // The results fit one frame per ten units with the rest dropped. From 500 to 465 is 35 to the
    // left, so 2 + 3 = 5, and a move of 8 changes nothing. Passing an end lands on the opposite
    // end and carries nothing over: 2 - 2 gives 36, and 30 + 10 gives 1 rather than 4.
    for (const Caso& c : {Caso{2, 465, 5}, Caso{2, 525, 36}, Caso{2, 508, 2}, Caso{30, 400, 1}}) {
        SCOPED_TRACE(c.Destino);
        bool tratado = false;
        // Back to the starting frame by the timer's steps.
        while (janela->Col() != c.Inicio)
            janela->Timer360Timer();
        // The begin gesture sets 500 as the point from which the following move is measured.
        janela->imgDetalheGesture(Pan(500, gfBegin), tratado);
        janela->imgDetalheGesture(Pan(c.Destino), tratado);
        EXPECT_TRUE(tratado);
        EXPECT_EQ(janela->Col(), c.Quadro);
    }
    // The timer counts downwards and goes from 1 to 36, so this loop reaches frame 1 from wherever
    // the last pan left the set.
    while (janela->Col() != 1)
        janela->Timer360Timer();
    janela->Timer360Timer();
    EXPECT_EQ(janela->Col(), 36);
    EXPECT_EQ(janela->imgDetalhe()->Bitmap().pixelColor(5, 5).rgb(), QColor::fromHsv(0, 200, 220).rgb());

    // Play runs the timer, a pan stops it.
    janela->btPausaClick();
    EXPECT_TRUE(janela->Timer360()->isActive());
    // The icon shows what a press would do next: pause while the set turns, play while it stands
    // still.
    EXPECT_EQ(TfrmVisorMidia::Icone(janela->btPausa()), "pause");
    bool tratado = false;
    // The start of a pan is enough to stop the timer; no move has to follow.
    janela->imgDetalheGesture(Pan(500, gfBegin), tratado);
    EXPECT_FALSE(janela->Timer360()->isActive());
    EXPECT_EQ(TfrmVisorMidia::Icone(janela->btPausa()), "play");

    // A set without frames shows nothing, and play does nothing.
    vazio->Click();
    // Frames are numbered from 1, so 0 means that the set has none.
    EXPECT_EQ(janela->Col(), 0);
    EXPECT_EQ(janela->imgDetalhe()->Bitmap().size(), QSize(1, 1));
    janela->btPausaClick();
    EXPECT_FALSE(janela->Timer360()->isActive());

    // Back to a picture: zoom again, timer off.
    janela->ListaRef().first()->Click();
    EXPECT_FALSE(janela->Giro());
    EXPECT_TRUE(janela->imgDetalhe()->Zoom());
}

TEST_F(DetalhesTest, VideosPlayFromTheCompanyFolderAndAMissingOneLeavesTheAreaBlack) {
    InserirDetalhe(30, "V", "Filme", {}, ".avi");
    InserirDetalhe(31, "V", "Sem arquivo", {}, ".avi");
    // This extension contains path separators. The row is treated like one whose file is missing.
    InserirDetalhe(32, "V", "Nome ruim", {}, ".a/../x");
    const QString arquivo = CriarVideo("det", 30, ".avi");
    TfrmDetalhes* janela = Abrir();

    for (TMidiaItem* faltando : {janela->ListaRef().at(2), janela->ListaRef().at(3)}) {
        faltando->Click();
        // The video area is shown although there is nothing to play. No player exists yet, so one
        // is made only after a file has been found, and the back button must stay usable.
        EXPECT_TRUE(janela->rectMedia()->Visible());
        EXPECT_TRUE(janela->media()->Quadro().isNull());
        EXPECT_FALSE(janela->imgDetalhe()->Visible());
        EXPECT_TRUE(janela->btVoltar()->Enabled());
        EXPECT_EQ(janela->MediaPlayer(), nullptr);
        EXPECT_EQ(TfrmVisorMidia::Icone(janela->btPausa()), "play");
    }

    janela->ListaRef().at(1)->Click();
    ASSERT_NE(FPlayers.Ultimo, nullptr);
    // This reference is used down to the end of the test, so the window has to keep one and the
    // same player through the end of the video, the failure and the second opening.
    TPlayerFalso& player = *FPlayers.Ultimo;
    EXPECT_EQ(player.FileName(), arquivo);
    EXPECT_TRUE(player.Playing());
    EXPECT_TRUE(janela->TrackUpdate()->isActive());
    EXPECT_TRUE(janela->Track()->Visible());
    EXPECT_TRUE(janela->btVoltar()->Enabled());
    EXPECT_FALSE(janela->btCompartilhar()->Enabled());
    EXPECT_EQ(TfrmVisorMidia::Icone(janela->btPausa()), "pause");
    // The fake decodes nothing. The test hands it a frame through the callback, and the viewer
    // must pass that frame on to the video area.
    player.OnQuadro(QImage::fromData(FiguraPNG(Qt::yellow)));
    EXPECT_FALSE(janela->media()->Quadro().isNull());

    // The timer follows the video; moving the bar seeks.
    player.Tempo = 1500;
    janela->TrackUpdateTimer();
    EXPECT_DOUBLE_EQ(janela->Track()->Max(), 3000);
    EXPECT_DOUBLE_EQ(janela->Track()->Value(), 1500);
    // Moving the bar from the timer must not count as the user's seek, or each tick would send the
    // video back to the time just read.
    EXPECT_FALSE(player.Chamadas.contains("setCurrentTime 1500"));
    janela->Track()->SetValue(2000.7);
    // The bar holds fractions, but the player gets a whole number: 2000.7 becomes 2000.
    EXPECT_TRUE(player.Chamadas.contains("setCurrentTime 2000"));

    // At the end, play starts again from 0.
    player.Terminar();
    // The end is noticed when the timer next runs, so the icon is checked after this call.
    janela->TrackUpdateTimer();
    EXPECT_EQ(TfrmVisorMidia::Icone(janela->btPausa()), "play");
    // Emptied so that the comparison below sees just the restart, in its order: first the seek to
    // 0, then play.
    player.Chamadas.clear();
    janela->btPausaClick();
    EXPECT_EQ(player.Chamadas, (QStringList{"setCurrentTime 0", "Play 0"}));
    EXPECT_DOUBLE_EQ(janela->Track()->Value(), 0);
    janela->btPausaClick();
    EXPECT_FALSE(player.Playing());

    // A failure of the player: black area, back and share work again.
    janela->btPausaClick();
    // Disabled by hand, so that finding it enabled afterwards proves that the error handler
    // switched it on.
    janela->btVoltar()->SetEnabled(false);
    player.OnErro("Formato não suportado");
    EXPECT_TRUE(janela->media()->Quadro().isNull());
    EXPECT_TRUE(janela->btVoltar()->Enabled());
    EXPECT_TRUE(janela->btCompartilhar()->Enabled());
    EXPECT_FALSE(janela->TrackUpdate()->isActive());

    // A picture stops the video and hides its area.
    janela->ListaRef().at(1)->Click();
    janela->ListaRef().first()->Click();
    EXPECT_FALSE(player.Playing());
    EXPECT_FALSE(janela->rectMedia()->Visible());
    EXPECT_FALSE(janela->layTrack()->Visible());
}

TEST_F(DetalhesTest, ShareFullScreenAndBackThatKeepsTheWindow) {
    InserirDetalhe(12, "I", "Solado", FiguraGrande(Qt::red));
    Configurar("SARVELINKO", "EXPORTAR_IMAGENS_CATALOGO", "S");
    TTelasPrincipal telas;
    LigarTelasVendas(telas);
    TelasGaleria().AbrirDetalhes("R100", "01", "Rasteira Verão", "Cor 01");
    // The window was made by the gallery's screens and not by Abrir. Keeping it here lets TearDown
    // delete it if an assertion ends the test early.
    FDetalhes = frmDetalhes;
    ASSERT_TRUE(FDetalhes);
    TfrmDetalhes* janela = FDetalhes;
    QApplication::processEvents();
    ASSERT_TRUE(janela->btCompartilhar()->Visible());

    janela->ListaRef().at(1)->Click();
    TGestureEventInfo longo;
    longo.GestureID = igiLongTap;
    janela->imgDetalhe()->CMGesture(longo);
    EXPECT_EQ(FShare->Count, 1);
    EXPECT_EQ(FShare->Text, "Produto: R100 - Rasteira Verão\n\rPadronização: 01 - Cor 01\n\rDetalhe: Solado");
    // The shared picture has its full 1200 by 900, whatever size it was drawn at.
    EXPECT_EQ(FShare->Picture.size(), QSize(1200, 900));

    janela->btSizeClick();
    EXPECT_FALSE(janela->layDetalhe()->Visible());
    EXPECT_FALSE(janela->recBorder()->Visible());
    EXPECT_EQ(TfrmVisorMidia::Icone(janela->btSize()), "collapse");

    int tecla = TfrmVisorMidia::TeclaVoltar;
    QChar c;
    janela->OnKeyUp()(janela, tecla, c, Qt::NoModifier);
    // Carries out a deletion that the back key might have queued. The window must outlive it: from
    // full screen, back returns to the normal view with the strip.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(frmDetalhes);
    EXPECT_FALSE(janela->FullScreen());
    EXPECT_TRUE(janela->layDetalhe()->Visible());

    // The next opening reuses it; the gallery's release frees it.
    TelasGaleria().AbrirDetalhes("R100", "02", "Rasteira Verão", "Cor 02");
    // The same window serves the second variant, so its selection has to be replaced and not kept
    // from the first opening.
    EXPECT_EQ(frmDetalhes.data(), janela);
    EXPECT_EQ(janela->FPadSelected.Pad, "02");
    TelasGaleria().LiberarDetalhes();
    EXPECT_FALSE(frmDetalhes);

    // Without the switch there is no share, and a long tap does nothing.
    Configurar("SARVELINKO", "EXPORTAR_IMAGENS_CATALOGO", "N");
    TfrmDetalhes* outra = Abrir();
    outra->imgDetalhe()->CMGesture(longo);
    EXPECT_FALSE(outra->btCompartilhar()->Visible());
    EXPECT_EQ(FShare->Count, 1);
}

// The viewer stays alive hidden between openings: back frees the player with its decoders and the
// frame it showed, the 360-degree frames, the picture and the thumbnails; the next opening plays again.
TEST_F(DetalhesTest, BackFreesThePlayerItsFramesAndThePictures) {
    InserirDetalhe(12, "I", "Solado", FiguraGrande(Qt::red));
    InserirDetalhe(20, "3", "Visão 360", {}, {}, true);
    InserirDetalhe(30, "V", "Filme", {}, ".avi");
    Inserir360(20, 36);
    CriarVideo("det", 30, ".avi");
    TTelasPrincipal telas;
    LigarTelasVendas(telas);
    // The first round creates the window and the second reuses the hidden one, so the second also
    // shows that everything freed by back is loaded again.
    for (int abertura = 1; abertura <= 2; ++abertura) {
        SCOPED_TRACE(abertura);
        TelasGaleria().AbrirDetalhes("R100", "01", "Rasteira Verão", "Cor 01");
        FDetalhes = frmDetalhes;
        ASSERT_TRUE(FDetalhes);
        TfrmDetalhes* janela = FDetalhes;
        Item("3")->Click();
        for (int passo = 0; passo < 5; ++passo)
            janela->Timer360Timer();
        // Frames are kept as they are shown: the starting one and five timer steps make 6, not the
        // whole set of 36.
        EXPECT_EQ(janela->Quadros().size(), 6);
        Item("V")->Click();
        ASSERT_NE(janela->MediaPlayer(), nullptr);
        // The area needs a frame now, or finding it empty after back would prove nothing.
        FPlayers.Ultimo->OnQuadro(QImage::fromData(FiguraPNG(Qt::yellow, {320, 240})));
        EXPECT_EQ(TPlayerFalso::Vivos, 1);

        janela->acVoltarExecute();
        // Deletions put off until the event loop are carried out here, before the living players
        // are counted. The window itself must not be among them.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(frmDetalhes.data(), janela);
        EXPECT_EQ(janela->MediaPlayer(), nullptr);
        EXPECT_EQ(TPlayerFalso::Vivos, 0);
        EXPECT_TRUE(janela->media()->Quadro().isNull());
        EXPECT_TRUE(janela->Quadros().isEmpty());
        EXPECT_EQ(janela->imgDetalhe()->Bitmap().size(), QSize(1, 1));
        EXPECT_TRUE(janela->ListaRef().isEmpty());
    }
}

TEST_F(DetalhesTest, PicturesOfTheViewer) {
    InserirDetalhe(12, "I", "Solado", FiguraGrande(QColor(0xF5, 0xE6, 0xD3)));
    InserirDetalhe(30, "V", "Filme", {}, ".avi");
    InserirDetalhe(20, "3", "Visão 360", {}, {}, true);
    InserirInfo(1, 12, 420, 540);
    InserirInfo(2, 12, 900, 200);
    Inserir360(20, 36);
    CriarVideo("det", 30, ".avi");
    for (const QSize tamanho : {QSize(1280, 771), QSize(771, 1280)}) {
        const QString orientacao = tamanho.width() > tamanho.height() ? "paisagem" : "retrato";
        TfrmDetalhes* janela = Abrir(tamanho);
        // The strip sorts the rows whatever their order of insertion: 1 is the picture, 2 the
        // video and 3 the rotation.
        janela->ListaRef().at(1)->Click();
        QApplication::processEvents();
        ASSERT_EQ(janela->Informacoes().size(), 2u);
        janela->Informacoes().front()->ShowInformation();
        Fotografar(*janela, "detalhes-marcadores-" + orientacao);
        janela->Informacoes().front()->HideInformation();
        janela->ListaRef().at(3)->Click();
        Fotografar(*janela, "detalhes-360-" + orientacao);
        janela->ListaRef().at(2)->Click();
        FPlayers.Ultimo->OnQuadro(QImage::fromData(FiguraPNG(QColor(0x3E, 0x27, 0x23), {320, 240})));
        Fotografar(*janela, "detalhes-video-" + orientacao);
        delete janela;
    }
}
