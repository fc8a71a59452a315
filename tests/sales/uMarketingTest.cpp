// The marketing viewer over the marketing table: its strip, pictures, videos through the fake
// player, the export switch, the hand-over to the export window, back and its pictures.

#include "tests/sales/VisorFixture.h"

#include "library/fmx/Image.h"
#include "library/fmx/SpeedButton.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/TrackBar.h"
#include "sales/uExportacaoImagens.h"
#include "sales/uMarketing.h"
#include "sales/uTelasVendas.h"
#include "shell/uTelasPrincipal.h"

#include <QApplication>
#include <QTimer>

class MarketingTest : public VisorFixture {
protected:
    void TearDown() override {
        delete frmExportacaoImagens.data();
        delete frmMarketing.data();
        VisorFixture::TearDown();
    }

    // The viewer through the main window's entry, shown at that size.
    TfrmMarketing* Abrir(QSize tamanho = {1280, 771}) {
        TTelasPrincipal telas;
        LigarTelasVendas(telas);
        if (!frmMarketing) {
            frmMarketing = new TfrmMarketing;
            frmMarketing->SetDisplayScale(1);
            frmMarketing->SetClientSize(tamanho.width(), tamanho.height());
        }
        telas.AbrirMarketing();
        QApplication::processEvents();
        return frmMarketing;
    }
};

TEST_F(MarketingTest, AFirstRowThatIsAVideoPlaysWhenTheWindowOpens) {
    InserirMarketing(3, "V", "Filme da coleção", {}, ".avi");
    InserirMarketing(7, "I", "Banner", FiguraGrande(Qt::red));
    InserirMarketing(9, "X", "Outro tipo", FiguraGrande(Qt::blue));
    const QString arquivo = CriarVideo("mark", 3, ".avi");
    TfrmMarketing* janela = Abrir();
    TPlayerFalso& player = *FPlayers.Ultimo;

    ASSERT_EQ(janela->ListaRef().size(), 3);
    EXPECT_EQ(player.FileName(), arquivo);
    EXPECT_TRUE(player.Playing());
    EXPECT_TRUE(janela->rectMedia()->Visible());
    EXPECT_FALSE(janela->imgDetalhe()->Visible());
    EXPECT_TRUE(janela->TrackUpdate()->isActive());
    EXPECT_TRUE(janela->btVoltar()->Enabled());
    EXPECT_FALSE(janela->btCompartilhar()->Enabled());

    // A picture stops the video and shows the full picture.
    janela->ListaRef().at(1)->Click();
    EXPECT_FALSE(player.Playing());
    EXPECT_FALSE(janela->rectMedia()->Visible());
    EXPECT_FALSE(janela->TrackUpdate()->isActive());
    EXPECT_EQ(janela->imgDetalhe()->Bitmap().size(), QSize(1200, 900));
    EXPECT_TRUE(janela->imgDetalhe()->Zoom());
    EXPECT_TRUE(janela->btCompartilhar()->Enabled());

    // A row of another type shows an empty tile that does nothing.
    EXPECT_EQ(janela->ListaRef().at(2)->Image()->Bitmap().size(), QSize(1, 1));
    janela->ListaRef().at(2)->Click();
    EXPECT_EQ(janela->imgDetalhe()->Bitmap().size(), QSize(1200, 900));

    // At its end the video starts again from 0.
    janela->ListaRef().first()->Click();
    player.Terminar();
    janela->TrackUpdateTimer();
    player.Chamadas.clear();
    janela->btPausaClick();
    EXPECT_EQ(player.Chamadas, (QStringList{"setCurrentTime 0", "Play 0"}));
}

// The viewer lives on hidden after back: the player with its frame, the picture and the tiles go; the
// next show builds them again and plays.
TEST_F(MarketingTest, BackFreesThePlayerItsFrameAndThePictures) {
    InserirMarketing(3, "V", "Filme da coleção", {}, ".avi");
    InserirMarketing(7, "I", "Banner", FiguraGrande(Qt::red));
    CriarVideo("mark", 3, ".avi");
    for (int abertura = 1; abertura <= 2; ++abertura) {
        SCOPED_TRACE(abertura);
        TfrmMarketing* janela = Abrir();
        ASSERT_NE(janela->MediaPlayer(), nullptr);
        EXPECT_TRUE(janela->MediaPlayer()->Playing());
        FPlayers.Ultimo->OnQuadro(QImage::fromData(FiguraPNG(Qt::yellow, {320, 240})));
        janela->ListaRef().at(1)->Click();
        EXPECT_EQ(janela->imgDetalhe()->Bitmap().size(), QSize(1200, 900));
        EXPECT_EQ(TPlayerFalso::Vivos, 1);

        janela->acVoltarExecute();
        ASSERT_EQ(frmMarketing.data(), janela);
        EXPECT_EQ(janela->MediaPlayer(), nullptr);
        EXPECT_EQ(TPlayerFalso::Vivos, 0);
        EXPECT_TRUE(janela->media()->Quadro().isNull());
        EXPECT_EQ(janela->imgDetalhe()->Bitmap().size(), QSize(1, 1));
        EXPECT_TRUE(janela->ListaRef().isEmpty());
    }
}

TEST_F(MarketingTest, ShareAndExportFollowTheSwitch) {
    InserirMarketing(7, "I", "Banner", FiguraGrande(Qt::red));
    InserirMarketing(8, "V", "Filme", {}, ".avi");
    InserirMarketing(9, "X", "Outro", {});
    TGestureEventInfo longo;
    longo.GestureID = igiLongTap;

    TfrmMarketing* janela = Abrir();
    EXPECT_FALSE(janela->btCompartilhar()->Visible());
    EXPECT_FALSE(janela->btDownload()->Visible());
    janela->imgDetalhe()->CMGesture(longo);
    EXPECT_EQ(FShare->Count, 0);

    // Back keeps the window; the next show reads the switch and the table again.
    janela->acVoltarExecute();
    Configurar("SARVELINKO", "EXPORTAR_IMAGENS_MARKETING", "S");
    InserirMarketing(10, "I", "Vitrine", FiguraGrande(Qt::green));
    EXPECT_EQ(Abrir(), janela);
    EXPECT_EQ(janela->ListaRef().size(), 4);
    EXPECT_TRUE(janela->btCompartilhar()->Visible());
    EXPECT_TRUE(janela->btDownload()->Visible());
    janela->imgDetalhe()->CMGesture(longo);
    EXPECT_EQ(FShare->Count, 1);
    EXPECT_EQ(FShare->Text, "Marketing");
    EXPECT_EQ(FShare->Picture.size(), QSize(1200, 900));

    // The export window gets one tile per thumbnail, none marked.
    janela->acDownloadImgsExecute();
    ASSERT_TRUE(frmExportacaoImagens);
    EXPECT_EQ(frmExportacaoImagens->FTipoExportacao, "M");
    QStringList tiles;
    for (const TExportacaoItem* item : frmExportacaoImagens->ExportacaoItens())
        tiles << item->Titulo() + "|" + item->Mensagem() + "|" + item->Chave + "|" + (item->Exportar() ? "x" : "");
    EXPECT_EQ(tiles, (QStringList{"Banner|Imagem|7|", "Filme|Vídeo|8|", "Outro||9|", "Vitrine|Imagem|10|"}));
    EXPECT_FALSE(frmExportacaoImagens->ExportacaoItens().first()->Image().isNull());
}

TEST_F(MarketingTest, PicturesOfTheViewer) {
    Configurar("SARVELINKO", "EXPORTAR_IMAGENS_MARKETING", "S");
    InserirMarketing(7, "I", "Banner", FiguraGrande(QColor(0x8E, 0x24, 0xAA)));
    InserirMarketing(8, "V", "Filme", {}, ".avi");
    CriarVideo("mark", 8, ".avi");
    for (const QSize tamanho : {QSize(1280, 771), QSize(771, 1280)}) {
        const QString orientacao = tamanho.width() > tamanho.height() ? "paisagem" : "retrato";
        TfrmMarketing* janela = Abrir(tamanho);
        // The toolbar's buttons and the strip's tiles, on every picture.
        QList<const TControl*> sempre{janela->btCompartilhar(), janela->btDownload(), janela->btVoltar()};
        for (const TMidiaItem* item : janela->ListaRef())
            sempre << item;
        Fotografar(*janela, "marketing-imagem-" + orientacao, {},
                   sempre + QList<const TControl*>{janela->imgDetalhe()});
        janela->ListaRef().at(1)->Click();
        FPlayers.Ultimo->OnQuadro(QImage::fromData(FiguraPNG(QColor(0xF9, 0xA8, 0x25), {320, 240})));
        Fotografar(*janela, "marketing-video-" + orientacao, {},
                   sempre + QList<const TControl*>{janela->media(), janela->btPausa(), janela->Track()});
        delete janela;
    }
}
