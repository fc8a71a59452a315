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

namespace {

template <class Passo> void Ignorar(Passo&& passo) {
    try {
        passo();
    } catch (...) {
    }
}

} // namespace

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
        if (info.GestureID == igiLongTap && FbtCompartilhar->Visible()) {
            Handled = true;
            btCompartilharClick();
        }
    });
    lblDescricao()->SetVisible(false);
}

TfrmMarketing::~TfrmMarketing() {
    if (frmMarketing == this)
        frmMarketing = nullptr;
}

void TfrmMarketing::FormShow(QObject* Sender) {
    TfrmVisorMidia::FormShow(Sender);
    bool exportar = false;
    Ignorar([&] {
        exportar = dmGlobal->getConfiguracao("SARVELINKO", "EXPORTAR_IMAGENS_MARKETING", "N") == "S";
    });
    FbtCompartilhar->SetVisible(exportar);
    FbtDownload->SetVisible(exportar);
    flMenuBar()->Realign();
    Carregar();
    Player(false);
    if (!FListaRef.isEmpty())
        FListaRef.first()->Click();
}

void TfrmMarketing::Carregar() {
    layDetalhe()->BeginUpdate();
    ClearItems();
    try {
        TQuery& q = dmGlobal->sqlMarketing;
        q.Close();
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
            TMidiaItem* item = NovoItem();
            item->FIndex = q.FieldByName("descricao").AsString();
            item->FExtensao = q.FieldByName("extensao").AsString();
            item->FTipo = q.FieldByName("tipo").AsString();
            item->FID = q.FieldByName("codigo").AsString();
            if (item->FTipo == "I") {
                item->SetOnItemClick([this](QObject* s) { ImagemClick(static_cast<TMidiaItem*>(s)); });
                item->setThumb(q.FieldByName("thumb").AsBytes());
            } else if (item->FTipo == "V") {
                item->SetOnItemClick([this](QObject* s) { VideoClick(static_cast<TMidiaItem*>(s)); });
                item->setThumb(dmGlobal->imgDiversos->Pixmap("movie", 96, 1).toImage());
            } else {
                item->Image()->Clear();
            }
        }
    } catch (...) {
        layDetalhe()->EndUpdate();
        throw;
    }
    layDetalhe()->EndUpdate();
}

void TfrmMarketing::ModoImagem() {
    Player(false);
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
    if (!q.IsEmpty() && figura.loadFromData(q.FieldByName("imagem").AsBytes()))
        imgDetalhe()->setBitmap(figura);
    else
        imgDetalhe()->Clear();
    lblDescricao()->SetText("Detalhe: " + Item->FIndex);
    imgDetalhe()->Repaint();
    imgDetalhe()->setCanZoom(true);
}

void TfrmMarketing::VideoClick(TMidiaItem* Item) {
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
    ModoImagem();
    TfrmExportacaoImagens* exportacao = CriarExportacao("M");
    for (const TMidiaItem* item : std::as_const(FListaRef)) {
        const QString mensagem = item->FTipo == "I" ? "Imagem" : item->FTipo == "V" ? "Vídeo" : QString();
        exportacao->AddItem(item->FIndex, mensagem, item->FID, item->Image()->Bitmap());
    }
    MostrarExportacao();
}

void TfrmMarketing::acVoltarExecute() {
    Ignorar([this] { PararVideo(); });
    Ignorar([this] { EsconderVideo(); });
    Close(true);
}

void TfrmMarketing::FormClose(QObject* Sender, TCloseAction& Action) {
    Ignorar([this] { ClearItems(); });
    Ignorar([this] { LimparPlayer(); });
    Ignorar([this] { imgDetalhe()->Clear(); });
    TfrmVisorMidia::FormClose(Sender, Action);
}

void TfrmMarketing::LimparMemoria() {
    TfrmVisorMidia::LimparMemoria();
    ClearItems();
    LimparPlayer();
}

void AbrirMarketing() {
    if (!frmMarketing) {
        ClearForm<TfrmMarketing>();
        frmMarketing = new TfrmMarketing;
    }
    LoadForm(frmMarketing);
}
