/*
 * Fills the media viewer with one tile per row of the marketing query and opens pictures or videos
 * when their tiles are tapped. Each show reloads the strip and clicks the first tile. ImagemClick
 * and the export both pass through ModoImagem, which ends video playback, while VideoClick
 * switches the viewer to the player. The window is reused through frmMarketing, so whatever one
 * mode changes has to be undone by the other.
 */
#include "sales/uMarketing.h"

#include "data/uDMSincronia.h"
#include "data/uListaImagens.h"
#include "data/udmGlobal.h"
#include "library/fmx/HorzScrollBox.h"
#include "library/fmx/Image.h"
#include "library/fmx/SpeedButton.h"
#include "library/uFuncoesTela.h"
#include "platform/db/Query.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/Text.h"
#include "sales/uExportacaoImagens.h"
#include "sales/uPlayerVideo.h"
#include "server/uArquivoVideo.h"

#include <QTimer>

QPointer<TfrmMarketing> frmMarketing;

TfrmMarketing::TfrmMarketing(QWidget* AOwner) : TfrmVisorMidia(AOwner) {
    setObjectName("frmMarketing");
    SetCaption("Detalhes");
    NovaAcao(
        "btCompartilharImagem", "compartilhar", [this] { btCompartilharClick(); }, &FbtCompartilhar);
    NovaAcao(
        "acDownloadImgs", "download", [this] { acDownloadImgsExecute(); }, &FbtDownload);
    NovaAcao(
        "acVoltar", "back", [this] { acVoltarExecute(); }, &FbtVoltar);
    imgDetalhe()->SetOnGesture([this](QObject*, const TGestureEventInfo& info, bool& Handled) {
        // The long tap is a second way to share, so it follows the button's visibility and does
        // nothing while the button is hidden.
        if (info.GestureID == igiLongTap && FbtCompartilhar->Visible()) {
            Handled = true;
            btCompartilharClick();
        }
    });
    lblDescricao()->SetVisible(false);
}

TfrmMarketing::~TfrmMarketing() {
    // QPointer would clear itself only later, during the base classes' destruction. The test keeps
    // another instance's pointer intact.
    if (frmMarketing == this)
        frmMarketing = nullptr;
}

void TfrmMarketing::FormShow(QObject* Sender) {
    TfrmVisorMidia::FormShow(Sender);
    MostrarPorChave("EXPORTAR_IMAGENS_MARKETING", {FbtCompartilhar, FbtDownload});
    Carregar();
    Player(false);
    // An empty strip has no first tile to take, so the viewer then simply stays in picture mode.
    if (!FListaRef.isEmpty())
        FListaRef.first()->Click();
}

void TfrmMarketing::Carregar() {
    RefazerFaixa([this] {
        TQuery& q = dmGlobal->sqlMarketing;
        // Closed first so that Open runs the query again and picks up changed rows.
        q.Close();
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
            const QString tipo = q.FieldByName("tipo").AsString();
            if (tipo == "I")
                NovoItem(q, [this](TMidiaItem* item) { ImagemClick(item); })->setThumb(q.FieldByName("thumb").AsBytes());
            else if (tipo == "V")
                NovoItem(q, [this](TMidiaItem* item) { VideoClick(item); })->setThumb(Icone96("movie"));
            else
                NovoItem(q, {});
        }
    });
}

void TfrmMarketing::ModoImagem() {
    Player(false);
    // VideoClick disables sharing; this gives it back.
    FbtCompartilhar->SetEnabled(true);
    imgDetalhe()->Clear();
    imgDetalhe()->ResetZoom();
    imgDetalhe()->SetVisible(true);
    lblDescricao()->SetVisible(false);
    PararVideo();
    EsconderVideo();
    layTrack()->SetVisible(false);
    TrackUpdate()->stop();
}

void TfrmMarketing::ImagemClick(TMidiaItem* Item) {
    ModoImagem();
    TQuery& q = dmGlobal->sqlImagemMark;
    q.ParamByName("codigo", Item->FID.toLongLong()).Open();
    QImage figura;
    // A missing row and bytes that cannot be decoded end alike, with an empty picture area.
    if (!q.IsEmpty() && figura.loadFromData(q.FieldByName("imagem").AsBytes()))
        imgDetalhe()->setBitmap(figura);
    else
        imgDetalhe()->Clear();
    lblDescricao()->SetText("Detalhe: " + Item->FIndex);
    imgDetalhe()->Repaint();
    imgDetalhe()->setCanZoom(true);
}

void TfrmMarketing::VideoClick(TMidiaItem* Item) {
    // Back stays disabled until IniciarVideo returns, so the button cannot close the viewer while
    // playback is being set up.
    FbtVoltar->SetEnabled(false);
    FbtCompartilhar->SetEnabled(false);
    imgDetalhe()->Clear();
    Player(true);
    const QString arquivo = ArquivoVideo::Arquivo(ArquivoVideo::Pasta(dmSincronia->FConfig.Chave()), "mark",
                                                  Item->FID, Item->FExtensao);
    IniciarVideo(arquivo);
    FbtVoltar->SetEnabled(true);
    UpdateButtons();
}

void TfrmMarketing::btCompartilharClick() {
    CompartilharImagem("Marketing");
}

void TfrmMarketing::acDownloadImgsExecute() {
    // Leaves video mode first, so that no video goes on playing behind the export window.
    ModoImagem();
    TfrmExportacaoImagens* exportacao = CriarExportacao("M");
    for (const TMidiaItem* item : std::as_const(FListaRef)) {
        const QString mensagem = item->FTipo == "I" ? "Imagem" : item->FTipo == "V" ? "Vídeo" : QString();
        // Passes the tile's own bitmap; the full picture is not loaded here, but the item's id
        // goes along.
        exportacao->AddItem(item->FIndex, mensagem, item->FID, item->Image()->Bitmap());
    }
    MostrarExportacao();
}

void TfrmMarketing::acVoltarExecute() {
    // Closing keeps the form alive, so destruction cannot be relied on to end playback: it is
    // stopped here, before the form goes.
    Ignorar([this] { PararVideo(); });
    Ignorar([this] { EsconderVideo(); });
    Close(true);
}

void AbrirMarketing() {
    // Null before the first use and again after the form has been destroyed; either way a new one
    // is made.
    if (!frmMarketing) {
        ClearForm<TfrmMarketing>();
        frmMarketing = new TfrmMarketing;
    }
    LoadForm(frmMarketing);
}
