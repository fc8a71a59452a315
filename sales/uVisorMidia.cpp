/*
 * Shows media in a window: a strip of thumbnails along the bottom and, above it, a zoomable
 * picture or a video with its play bar. The player is made on first use; its callbacks send frames
 * to the video surface and state changes to the pause button, while a timer copies its position to
 * the track bar and a move of the bar seeks in the player. Player() swaps the picture for the play
 * bar, but the black video surface is handled apart by IniciarVideo and EsconderVideo. The
 * callbacks hold a pointer to the window, so LimparPlayer detaches them before the player dies.
 */
#include "sales/uVisorMidia.h"

#include "data/uListaImagens.h"
#include "data/udmGlobal.h"
#include "library/fmx/HorzScrollBox.h"
#include "library/fmx/Image.h"
#include "library/fmx/SpeedButton.h"
#include "library/uFuncoesTela.h"
#include "platform/db/Memoria.h"
#include "platform/db/Query.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Action.h"
#include "platform/ui/Brush.h"
#include "platform/ui/DeviceServices.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/Text.h"
#include "platform/ui/TrackBar.h"
#include "sales/uGaleriaItens.h"
#include "sales/uPlayerVideo.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>
#include <QTimer>

namespace {

constexpr float AlturaFaixa = 120;
// Also the width of the bar's two buttons, which makes them 36 by 36 squares.
constexpr float AlturaBarra = 36;

} // namespace

// ---- Thumbnail

TMidiaItem::TMidiaItem(QWidget* AOwner) : TControl(AOwner) {
    SetSize(100, 95);
    SetHitTest(true);
    FBackground = NovoFundoMiniatura(this);
    FImage = NovaImagemMiniatura(FBackground);
}

TMidiaItem::~TMidiaItem() {
    FImage->Clear();
}

void TMidiaItem::setThumb(const QByteArray& dados) {
    CarregarMiniatura(FImage, dados);
}

void TMidiaItem::setThumb(const QImage& imagem) {
    FImage->setBitmap(imagem);
}

void TMidiaItem::Click() {
    TControl::Click();
    // The item passes itself as sender, which is what lets NovoItem cast the QObject back to
    // TMidiaItem.
    if (FOnItemClick)
        FOnItemClick(this);
}

// ---- The viewer

TfrmVisorMidia::TfrmVisorMidia(QWidget* AOwner) : TfrmPadrao(AOwner) {
    CriarTela();
    // The key goes on by reference, so that FormKeyUp can zero it.
    SetOnKeyUp([this](QObject*, int& Key, QChar&, Qt::KeyboardModifiers) { FormKeyUp(Key); });
}

TfrmVisorMidia::~TfrmVisorMidia() {
    // Done here because LimparPlayer still needs the timer and the video surface, child objects
    // that the base destructor deletes later.
    LimparPlayer();
}

TPlayerVideo& TfrmVisorMidia::PlayerAberto() {
    // One player serves every video until LimparPlayer takes it away; the next call then builds
    // and wires a new one.
    if (!FPlayer) {
        FPlayer = CriarPlayer();
        FPlayer->OnQuadro = [this](const QImage& quadro) { Fmedia->setQuadro(quadro); };
        FPlayer->OnErro = [this](const QString&) { Ui::GuardEvent([this] { PlayerErro(); }); };
        FPlayer->OnEstado = [this] { Ui::GuardEvent([this] { UpdateButtons(); }); };
    }
    return *FPlayer;
}

bool TfrmVisorMidia::TemVideo() const {
    // A player without media is a normal state: PlayerErro unloads the file but keeps the object.
    return FPlayer && FPlayer->HasMedia();
}

TAction* TfrmVisorMidia::NovaAcao(const QString& nome, const QString& icone, std::function<void()> executar,
                                  TQKSpeedButton** botao) {
    auto* acao = new TAction(aclMenuBar());
    acao->setObjectName(nome);
    acao->SetOnExecute([executar = std::move(executar)](QObject*) {
        // An Exception thrown by the action ends here as an error box, so the callers of NovaAcao
        // need no handler of their own.
        try {
            executar();
        } catch (const Exception& e) {
            MessageBoxSys(e.Message(), TMsgDlgType::mtError, mbOK);
        }
    });
    auto* bt = new TQKSpeedButton(flMenuBar());
    // The "ac" prefix is replaced: "acVoltar" gives "btVoltar", while a name without it, such as
    // "Girar", gives "btGirar".
    bt->setObjectName("bt" + (nome.startsWith("ac") ? nome.mid(2) : nome));
    bt->SetSize(45, 44);
    SetIcone(bt, icone);
    bt->SetAction(acao);
    if (botao)
        *botao = bt;
    return acao;
}

void TfrmVisorMidia::SetIcone(TQKSpeedButton* botao, const QString& icone) {
    // The tag holds the name of the current icon, so the timer can come through UpdateButtons at
    // every tick without redrawing the same picture.
    if (botao->TagString() == icone)
        return;
    botao->SetTagString(icone);
    if (!dmGlobal)
        return;
    QImage figura = dmGlobal->imgToolbar->Pixmap(icone, 30, 2).toImage().convertToFormat(
        QImage::Format_ARGB32_Premultiplied);
    // The play bar is dark: its buttons are drawn white.
    if (botao->parentWidget() == FlayTrack) {
        QPainter pintor(&figura);
        // SourceIn keeps the alpha of the icon and replaces only its colour, so soft edges stay
        // soft in white.
        pintor.setCompositionMode(QPainter::CompositionMode_SourceIn);
        pintor.fillRect(figura.rect(), Qt::white);
    }
    botao->SetImage(figura);
}

QString TfrmVisorMidia::Icone(const TQKSpeedButton* botao) {
    return botao ? botao->TagString() : QString();
}

void TfrmVisorMidia::CriarTela() {
    // The strip first, so that it takes the bottom edge and the border sits on it.
    FlayDetalhe = new TQKHorzScrollBox(MainLayout());
    FlayDetalhe->setObjectName("layDetalhe");
    FlayDetalhe->SetAlign(TAlignLayout::Bottom);
    FlayDetalhe->SetHeight(AlturaFaixa);
    FlayDetalhe->Fill()->SetColor(AlphaColor(0xFFF2F2F2));
    FlayDetalhe->Stroke()->SetKind(TBrushKind::None);

    FrecBorder = new TRectangle(MainLayout());
    FrecBorder->setObjectName("recBorder");
    FrecBorder->SetAlign(TAlignLayout::Bottom);
    FrecBorder->SetHeight(3);
    FrecBorder->Margins()->SetBottom(2);
    FrecBorder->Fill()->SetColor(Qt::black);
    FrecBorder->Stroke()->SetKind(TBrushKind::None);

    FlayVisualizacao = new TLayout(MainLayout());
    FlayVisualizacao->setObjectName("layVisualizacao");
    FlayVisualizacao->SetAlign(TAlignLayout::Client);

    FlayTrack = new TRectangle(FlayVisualizacao);
    FlayTrack->setObjectName("layTrack");
    FlayTrack->SetAlign(TAlignLayout::Bottom);
    FlayTrack->SetHeight(AlturaBarra);
    FlayTrack->Fill()->SetColor(AlphaColor(0xFF263238));
    FlayTrack->Stroke()->SetKind(TBrushKind::None);
    FlayTrack->Padding()->Set(6, 0, 6, 0);
    // Stays hidden until Player(true) shows it.
    FlayTrack->SetVisible(false);
    const auto botaoBarra = [this](const QString& nome, TAlignLayout lado, const QString& icone,
                                   std::function<void()> clique) {
        auto* bt = new TQKSpeedButton(FlayTrack);
        bt->setObjectName(nome);
        bt->SetAlign(lado);
        bt->SetWidth(AlturaBarra);
        // Needs FlayTrack already assigned, since SetIcone compares the button's parent with it to
        // choose the white drawing.
        SetIcone(bt, icone);
        bt->SetOnClick([clique = std::move(clique)](QObject*) { Ui::GuardEvent(clique); });
        return bt;
    };
    FbtPausa = botaoBarra("btPausa", TAlignLayout::Left, "play", [this] { btPausaClick(); });
    FbtSize = botaoBarra("btSize", TAlignLayout::Right, "expand", [this] { btSizeClick(); });
    FTrack = new TTrackBar(FlayTrack);
    FTrack->setObjectName("Track");
    FTrack->SetAlign(TAlignLayout::Client);
    FTrack->Margins()->Set(8, 0, 8, 0);
    FTrack->SetOnChange([this](QObject*) { Ui::GuardEvent([this] { TrackChange(); }); });

    FrectMedia = new TRectangle(FlayVisualizacao);
    FrectMedia->setObjectName("rectMedia");
    FrectMedia->SetAlign(TAlignLayout::Client);
    FrectMedia->Fill()->SetColor(Qt::black);
    FrectMedia->Stroke()->SetKind(TBrushKind::None);
    FrectMedia->SetVisible(false);
    Fmedia = new TTelaVideo(FrectMedia);
    Fmedia->setObjectName("media");
    Fmedia->SetAlign(TAlignLayout::Client);

    FimgDetalhe = new TQKImage(FlayVisualizacao);
    FimgDetalhe->setObjectName("imgDetalhe");
    FimgDetalhe->SetAlign(TAlignLayout::Client);
    FimgDetalhe->SetHitTest(true);
    FimgDetalhe->SetMaxZoom(500);
    FimgDetalhe->setCanZoom(true);
    FimgDetalhe->SetInteractiveGestures(Ui::igZoom | Ui::igPan | Ui::igRotate | Ui::igLongTap |
                                        Ui::igDoubleTap);

    FlblDescricao = new TLabel(FimgDetalhe);
    FlblDescricao->setObjectName("lblDescricao");
    FlblDescricao->SetAlign(TAlignLayout::Bottom);
    FlblDescricao->SetHeight(34);
    FlblDescricao->SetFontSize(24);
    FlblDescricao->SetFontColor(AlphaColor(0xFF333333));
    FlblDescricao->SetHorzTextAlign(TTextAlign::Center);
    FlblDescricao->SetTrimming(true);
    // The label lies over the picture, so it must let taps and gestures through to it.
    FlblDescricao->SetHitTest(false);

    FTrackUpdate = new QTimer(this);
    FTrackUpdate->setObjectName("TrackUpdate");
    // Only the interval is set here; Player(true) and IniciarVideo start the timer, which then
    // refreshes the bar twice a second.
    FTrackUpdate->setInterval(500);
    connect(FTrackUpdate, &QTimer::timeout, this, [this] { Ui::GuardEvent([this] { TrackUpdateTimer(); }); });
}

// ---- Strip

void TfrmVisorMidia::MostrarPorChave(const QString& chave, std::initializer_list<TQKSpeedButton*> botoes) {
    // Stays false if the lookup throws, so the buttons are shown only when the setting reads
    // exactly "S".
    bool ligado = false;
    Ignorar([&] { ligado = dmGlobal->getConfiguracao("SARVELINKO", chave, "N") == "S"; });
    for (TQKSpeedButton* botao : botoes)
        botao->SetVisible(ligado);
    flMenuBar()->Realign();
}

QImage TfrmVisorMidia::Icone96(const QString& nome) {
    return dmGlobal ? dmGlobal->imgDiversos->Pixmap(nome, 96, 1).toImage() : QImage();
}

TMidiaItem* TfrmVisorMidia::NovoItem() {
    auto* item = new TMidiaItem(FlayDetalhe);
    const float lado = FlayDetalhe->Height();
    float x = 0;
    // The new item starts where the earlier ones end: with two squares of 120 already in the
    // strip, the third is placed at x = 240.
    for (const TMidiaItem* anterior : FListaRef)
        x += anterior->Width();
    item->SetBounds(x, 0, lado, lado);
    FListaRef.append(item);
    return item;
}

TMidiaItem* TfrmVisorMidia::NovoItem(const TQuery& linha, std::function<void(TMidiaItem*)> clique) {
    TMidiaItem* item = NovoItem();
    item->FIndex = linha.FieldByName("descricao").AsString();
    item->FExtensao = linha.FieldByName("extensao").AsString();
    item->FID = linha.FieldByName("codigo").AsString();
    item->FTipo = linha.FieldByName("tipo").AsString();
    // Without a click handler the item is left inert and its image emptied.
    if (clique)
        item->SetOnItemClick([clique = std::move(clique)](QObject* s) { clique(static_cast<TMidiaItem*>(s)); });
    else
        item->Image()->Clear();
    return item;
}

void TfrmVisorMidia::RefazerFaixa(const std::function<void()>& preencher) {
    FlayDetalhe->BeginUpdate();
    try {
        // The old items are deleted before preencher runs, so it must not use pointers to them. If
        // it throws, the items it had already added stay, and the update is still closed before
        // the exception goes on.
        LimparItens();
        preencher();
    } catch (...) {
        FlayDetalhe->EndUpdate();
        throw;
    }
    FlayDetalhe->EndUpdate();
}

void TfrmVisorMidia::LimparItens() {
    // The list is emptied before the first delete, so code reached during the deletions finds no
    // dying item in it.
    const QList<TMidiaItem*> itens = std::exchange(FListaRef, {});
    for (TMidiaItem* item : itens) {
        item->SetParent(nullptr);
        delete item;
    }
    FlayDetalhe->Scroll(0, 0);
}

// ---- Modes and the play bar

void TfrmVisorMidia::Player(bool Value) {
    FimgDetalhe->SetVisible(!Value);
    FlayTrack->SetVisible(Value);
    FTrack->SetVisible(Value);
    if (Value)
        FTrackUpdate->start();
    else
        FTrackUpdate->stop();
}

void TfrmVisorMidia::UpdateButtons() {
    // The icon shows what the next press will do, not the present state.
    SetIcone(FbtPausa, FPlayer && FPlayer->Playing() ? "pause" : "play");
}

void TfrmVisorMidia::btPausaClick() {
    if (!TemVideo()) {
        UpdateButtons();
        return;
    }
    if (FPlayer->Playing()) {
        FPlayer->Stop();
    } else {
        // A video that ran to its end starts again from the beginning.
        if (FTrack->Value() >= FTrack->Max()) {
            FTrack->SetValue(0, false);
            FPlayer->setCurrentTime(0);
        }
        FPlayer->Play();
    }
    UpdateButtons();
}

void TfrmVisorMidia::setFullScreen(bool Value) {
    FFullScreen = Value;
    // With the strip and its border hidden, the client-aligned view takes their room; the window
    // itself is not resized here.
    FlayDetalhe->SetVisible(!Value);
    FrecBorder->SetVisible(!Value);
    SetIcone(FbtSize, Value ? "collapse" : "expand");
}

void TfrmVisorMidia::TrackUpdateTimer() {
    if (TemVideo()) {
        // The maximum goes first, so that a position of 5000 is not held back by an earlier
        // video's maximum of 3000. The position is set without the change event, or each tick
        // would seek the player to where it already was.
        FTrack->SetMax(double(FPlayer->Duration()));
        FTrack->SetValue(double(FPlayer->CurrentTime()), false);
    }
    UpdateButtons();
}

void TfrmVisorMidia::TrackChange() {
    if (TemVideo())
        FPlayer->setCurrentTime(qint64(FTrack->Value()));
}

// ---- Video

bool TfrmVisorMidia::IniciarVideo(const QString& arquivo) {
    FTrack->SetMin(0);
    FTrack->SetValue(0, false);
    Fmedia->Limpar();
    // The surface is shown before the file is checked, so a missing file leaves a blank black area
    // and the result false. The play bar is raised last to stay above it.
    FrectMedia->SetVisible(true);
    FrectMedia->BringToFront();
    FlayTrack->BringToFront();
    if (arquivo.isEmpty() || !QFileInfo(arquivo).isFile())
        return false;
    FTrackUpdate->stop();
    FTrack->SetValue(0, false);
    TPlayerVideo& player = PlayerAberto();
    // A file that is already loaded is not opened again; Play() simply goes on with it.
    if (player.FileName() != arquivo)
        player.setFileName(arquivo);
    player.Play();
    FTrackUpdate->start();
    return true;
}

void TfrmVisorMidia::PararVideo() {
    // The media stays loaded, so btPausaClick can start it again.
    if (FPlayer && FPlayer->Playing())
        FPlayer->Stop();
    UpdateButtons();
}

void TfrmVisorMidia::EsconderVideo() {
    // Hides the surface only; stopping the player is the work of PararVideo.
    FrectMedia->SetVisible(false);
    Fmedia->Limpar();
}

void TfrmVisorMidia::LimparPlayer() {
    FTrackUpdate->stop();
    // The member is null from this point, so TemVideo answers false while the player is being
    // destroyed at the end of the block. Calling this again is harmless, which matters because
    // closing, LimparMemoria and the destructor all do.
    if (std::unique_ptr<TPlayerVideo> player = std::move(FPlayer)) {
        player->OnQuadro = {};
        player->OnErro = {};
        player->OnEstado = {};
    }
    Fmedia->Limpar();
}

void TfrmVisorMidia::PlayerErro() {
    // The player that failed is still in its own handler: it is only unloaded here, and freed when
    // the viewer closes.
    FTrackUpdate->stop();
    if (TemVideo())
        FPlayer->Clear();
    Fmedia->Limpar();
    // Either button may be absent. They are enabled so that a failed video cannot leave the user
    // without a way back.
    if (FbtVoltar)
        FbtVoltar->SetEnabled(true);
    if (FbtCompartilhar)
        FbtCompartilhar->SetEnabled(true);
    UpdateButtons();
}

void TfrmVisorMidia::CompartilharImagem(const QString& texto) {
    DeviceServices::Share().Share(FimgDetalhe->Bitmap(), texto);
}

void TfrmVisorMidia::FormClose(QObject* Sender, TCloseAction& Action) {
    // Each step is wrapped alone, so a failure in one neither skips the next nor stops the base
    // class from closing the window.
    Ignorar([this] { LimparItens(); });
    Ignorar([this] { LimparPlayer(); });
    Ignorar([this] { FimgDetalhe->Clear(); });
    TfrmPadrao::FormClose(Sender, Action);
    // Waits for the event loop, after the present handlers have returned. The application is the
    // context, not the viewer, so the call still runs if the viewer is gone by then.
    QTimer::singleShot(0, QCoreApplication::instance(), [] { DevolverMemoriaOciosa(); });
}

void TfrmVisorMidia::LimparMemoria() {
    TfrmPadrao::LimparMemoria();
    LimparItens();
    LimparPlayer();
}

void TfrmVisorMidia::FormKeyUp(int& Key) {
    if (Key != TeclaVoltar && Key != Qt::Key_Back)
        return;
    // Zeroed before going back, to mark the key as used; other keys leave this method untouched.
    Key = 0;
    acVoltarExecute();
}
