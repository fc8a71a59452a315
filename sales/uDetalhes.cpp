// The product detail viewer: its strip, the variant and detail pictures with their markers, videos,
// the 360-degree sets, full screen, share and back.

#include "sales/uDetalhes.h"

#include "data/uDMSincronia.h"
#include "data/uListaImagens.h"
#include "data/udmGlobal.h"
#include "library/fmx/HorzScrollBox.h"
#include "library/fmx/Image.h"
#include "library/fmx/SpeedButton.h"
#include "library/uFuncoes.h"
#include "library/uFuncoesTela.h"
#include "library/uInformativo.h"
#include "platform/db/Query.h"
#include "platform/sys/Exception.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/Text.h"
#include "platform/ui/TrackBar.h"
#include "sales/uPlayerVideo.h"
#include "server/uArquivoVideo.h"

#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <cmath>

// The pointer empties itself whenever the form is destroyed, by any path, so AbrirDetalhes can
// test it to choose between reusing the live form and building a new one.
QPointer<TfrmDetalhes> frmDetalhes;

namespace {

// The thumbnail of a detail picture with markers: the picture with the marker sign over its
// top-right corner.
QImage MiniaturaComMarcadores(const QByteArray& dados) {
    QImage miniatura;
    if (!miniatura.loadFromData(dados))
        return {};
    // The conversion comes before the painter opens because QPainter cannot draw on indexed
    // images; the premultiplied format also keeps the picture's transparency.
    miniatura = miniatura.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The sign is a square of at most 106 pixels that shrinks to fit: an 80 by 60 thumbnail gets a
    // 60-pixel sign drawn from x = 20.
    const int lado = std::min({106, miniatura.width(), miniatura.height()});
    QPainter pintor(&miniatura);
    pintor.drawPixmap(QRect(miniatura.width() - lado, 0, lado, lado),
                      dmGlobal->imgToolbar->Pixmap("click_point", lado, 1));
    return miniatura;
}

// A colour of the catalogue: "RRGGBB" numbers are opaque, larger ones carry their own alpha.
QColor CorCatalogo(qint64 valor) {
    // 0xFF0000 is within the RRGGBB range and becomes 0xFFFF0000, opaque red, while 0x80FF0000
    // passes unchanged as half-transparent red. A zero alpha byte cannot be told from a plain
    // RRGGBB number, so it comes out opaque.
    return QColor::fromRgba(quint32(valor <= 0xFFFFFF ? valor | 0xFF000000 : valor));
}

// A number of a marker row; false when it is missing or not a finite number.
bool Numero(const TQuery& q, const char* campo, double& valor) {
    // A null column leaves valor untouched, and DetalheInfo relies on that to keep its default box
    // size.
    const TField f = q.FieldByName(campo);
    if (f.IsNull())
        return false;
    bool ok = false;
    valor = f.Value().toDouble(&ok);
    // A conversion can succeed and still yield infinity or NaN, which would spoil the marker
    // arithmetic, so both are turned down here.
    return ok && std::isfinite(valor);
}

} // namespace

TfrmDetalhes::TfrmDetalhes(QWidget* AOwner) : TfrmVisorMidia(AOwner) {
    setObjectName("frmDetalhes");
    SetCaption("Detalhes");
    NovaAcao(
        "btCompartilhar", "compartilhar", [this] { btCompartilharClick(); }, &FbtCompartilhar);
    NovaAcao(
        "acVoltar", "back", [this] { acVoltarExecute(); }, &FbtVoltar);

    imgDetalhe()->SetOnGesture(
        [this](QObject*, const TGestureEventInfo& info, bool& Handled) { imgDetalheGesture(info, Handled); });
    imgDetalhe()->SetOnMouseDown([this](QObject*, Qt::MouseButton botao, Qt::KeyboardModifiers, float X, float Y) {
        if (botao == Qt::LeftButton)
            imgDetalheMouseDown(X, Y);
    });
    // Qt names no button in a move event, so the held button is read from the application instead
    // of from the argument.
    imgDetalhe()->SetOnMouseMove([this](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, float X, float Y) {
        if (QApplication::mouseButtons() & Qt::LeftButton)
            imgDetalheMouseMove(X, Y);
    });
    // Markers are separate controls over the picture, so they have to be told whenever its drawn
    // size or place changes.
    imgDetalhe()->SetOnChange([this](QObject*) { imgDetalheChange(); });

    FTimer360 = new QTimer(this);
    FTimer360->setObjectName("Timer360");
    // One frame every 80 ms: a set of 36 columns takes about 2.9 seconds for a full turn.
    FTimer360->setInterval(80);
    connect(FTimer360, &QTimer::timeout, this, [this] { Ui::GuardEvent([this] { Timer360Timer(); }); });
}

TfrmDetalhes::~TfrmDetalhes() {
    FTimer360->stop();
    // The markers were built on the picture control, so they are deleted here while it still
    // exists; the base destructors take the controls down after this body.
    LimparInformativos();
    // Only the registered instance clears the global, so destroying another form of this class
    // leaves the registered one reachable.
    if (frmDetalhes == this)
        frmDetalhes = nullptr;
}

// ---- Strip

void TfrmDetalhes::CarregarRef(const QString& Ref, const QString& Pad) {
    RefazerFaixa([&] {
        TQuery& variante = dmGlobal->sqlImagemPad;
        variante.ParamByName("produto", Ref).ParamByName("padron", Pad).Open();
        // A variant without a row adds no tile, and the first detail then becomes the tile that
        // FormShow opens.
        if (!variante.IsEmpty()) {
            TMidiaItem* item = NovoItem();
            item->setThumb(variante.FieldByName("thumb").AsBytes());
            item->FID = variante.FieldByName("codigo").AsString();
            item->SetOnItemClick([this](QObject* s) { PadronClick(static_cast<TMidiaItem*>(s)); });
        }
        TQuery& detalhes = dmGlobal->sqlDetalhes;
        detalhes.ParamByName("REFERENCIA", Ref).ParamByName("PADRON", Pad).Open();
        for (detalhes.First(); !detalhes.Eof(); detalhes.Next()) {
            const QString tipo = detalhes.FieldByName("TIPO").AsString();
            if (tipo == "I") {
                TMidiaItem* item = NovoItem(detalhes, [this](TMidiaItem* i) { DetalheClick(i); });
                const QByteArray thumb = detalhes.FieldByName("THUMB").AsBytes();
                // The count is asked for each picture while the strip is built, so the sign tells
                // the user about markers before the picture is opened.
                if (dmGlobal->DetalheInformacoes(item->FID.toInt()) >= 1)
                    item->setThumb(MiniaturaComMarcadores(thumb));
                else
                    item->setThumb(thumb);
            } else if (tipo == "V") {
                NovoItem(detalhes, [this](TMidiaItem* i) { MovieClick(i); })->setThumb(Icone96("movie"));
            } else if (tipo == "3") {
                NovoItem(detalhes, [this](TMidiaItem* i) { GiroClick(i); })->setThumb(Icone96("rotate"));
            } else {
                // A kind the viewer does not know: an empty tile that does nothing.
                NovoItem(detalhes, {});
            }
        }
    });
}

void TfrmDetalhes::LimparRef() {
    LimparItens();
}

// ---- Showing

void TfrmDetalhes::FormShow(QObject* Sender) {
    TfrmVisorMidia::FormShow(Sender);
    MostrarPorChave("EXPORTAR_IMAGENS_CATALOGO", {FbtCompartilhar});
    LimparInformativos();
    Player(false);
    // Clicking the first tile runs the same path as a user's tap, so the strip must be filled
    // before the form is shown. An empty strip shows nothing new.
    if (!FListaRef.isEmpty())
        FListaRef.first()->Click();
}

// Entering the mode does not start the rotation; btPausaClick does. Leaving it stops the timer, so
// no tick can replace a picture or video shown afterwards.
void TfrmDetalhes::setGiro(bool Value) {
    FGiro = Value;
    imgDetalhe()->setCanZoom(!Value);
    if (Value) {
        imgDetalhe()->SetInteractiveGestures(Ui::igPan);
    } else {
        imgDetalhe()->SetInteractiveGestures(Ui::igZoom | Ui::igPan | Ui::igLongTap | Ui::igDoubleTap);
        FTimer360->stop();
    }
}

void TfrmDetalhes::Player(bool Value) {
    // The branch depends on FGiro, so callers set the mode with setGiro before calling this; in
    // the other order the controls of the previous mode would be arranged.
    if (!FGiro) {
        TfrmVisorMidia::Player(Value);
        return;
    }
    // A 360-degree set keeps its picture; the bar holds only the play/pause button.
    imgDetalhe()->SetVisible(Value);
    lblDescricao()->SetVisible(Value);
    layTrack()->SetVisible(Value);
    // A rotation has no playing position, so the position updates stop and the track bar hides
    // inside its still visible panel.
    TrackUpdate()->stop();
    Track()->SetVisible(false);
}

void TfrmDetalhes::UpdateButtons() {
    if (FGiro)
        SetIcone(btPausa(), FTimer360->isActive() ? "pause" : "play");
    else
        TfrmVisorMidia::UpdateButtons();
}

void TfrmDetalhes::btPausaClick() {
    if (!FGiro) {
        TfrmVisorMidia::btPausaClick();
        return;
    }
    if (FTimer360->isActive())
        FTimer360->stop();
    else if (FMaxCol > 0)
        FTimer360->start();
    UpdateButtons();
}

// ---- Pictures

void TfrmDetalhes::ModoImagem() {
    LimparInformativos();
    setGiro(false);
    Player(false);
    FbtCompartilhar->SetEnabled(true);
    imgDetalhe()->ResetZoom();
    imgDetalhe()->SetVisible(true);
    lblDescricao()->SetVisible(true);
    PararVideo();
    EsconderVideo();
    layTrack()->SetVisible(false);
    TrackUpdate()->stop();
}

void TfrmDetalhes::MostrarImagem(const QByteArray& dados) {
    QImage figura;
    // Empty or undecodable bytes clear the control; otherwise the previous picture would stay
    // under the new caption.
    if (!dados.isEmpty() && figura.loadFromData(dados))
        imgDetalhe()->setBitmap(figura);
    else
        imgDetalhe()->Clear();
    imgDetalhe()->UpdateBitmap();
}

void TfrmDetalhes::PadronClick(TMidiaItem* Item) {
    ModoImagem();
    TQuery& q = dmGlobal->sqlPadronizImagem;
    // The strip carries only the thumbnail, so the full picture is read at the moment of the
    // click.
    q.ParamByName("codigo", Item->FID.toInt()).Open();
    if (q.IsEmpty()) {
        MostrarImagem({});
        lblDescricao()->SetText(QString());
        return;
    }
    MostrarImagem(q.FieldByName("imagem").AsBytes());
    lblDescricao()->SetText("Detalhe: " + q.FieldByName("produto").AsString() + " - " +
                            q.FieldByName("descricao").AsString());
}

void TfrmDetalhes::DetalheClick(TMidiaItem* Item) {
    ModoImagem();
    TQuery& q = dmGlobal->sqlDetalhe;
    q.ParamByName("CODIGO", Item->FID.toInt()).Open();
    // The picture goes in before the markers because DetalheInfo takes its scale and corner from
    // the picture as drawn.
    MostrarImagem(q.IsEmpty() ? QByteArray() : q.FieldByName("IMAGEM").AsBytes());
    lblDescricao()->SetText("Detalhe: " + Item->FIndex);

    TQuery& info = dmGlobal->sqlDetalheInfo;
    info.ParamByName("detalhe", Item->FID.toInt()).Open();
    for (info.First(); !info.Eof(); info.Next())
        DetalheInfo(info);
    // Markers stand on the picture as drawn: no zoom while they show.
    imgDetalhe()->setCanZoom(FInformacoes.empty());
}

void TfrmDetalhes::DetalheInfo(const TQuery& Info) {
    double posx = 0, posy = 0, tamanho = 0;
    // The row is judged before the marker is created, so a skipped row leaves no control behind.
    if (!Numero(Info, "posx", posx) || !Numero(Info, "posy", posy) || !Numero(Info, "tamanho", tamanho) ||
        tamanho <= 0)
        return;
    // Box measures used when the row has null in those columns.
    double largura = 250, altura = 28;
    Numero(Info, "caixa_largura", largura);
    Numero(Info, "caixa_altura", altura);

    auto* marcador = new TQKInformativo(imgDetalhe());
    marcador->setMarcadorBase(dmGlobal->imgDiversos->Pixmap("marcador", 48, 1).toImage());
    marcador->setAlinhamento(Info.FieldByName("alinhamento").AsInteger());
    marcador->setTitulo(Info.FieldByName("titulo").AsString());
    marcador->setInformation(Info.FieldByName("texto").AsString());
    marcador->setCodigo(Info.FieldByName("codigo").AsInteger());
    marcador->setSize(float(tamanho));
    const double zoom = getZoomFactor();
    marcador->setZoomFactor(zoom);
    // Stored positions are in picture pixels and are divided by the zoom factor to get layout
    // units: a picture 1000 pixels wide drawn 500 wide has a factor of 2, so posx 300 lands at
    // 150. getZoomFactor returns a positive number in every case, so the division holds.
    marcador->setImagePosX(float(posx / zoom));
    marcador->setImagePosY(float(posy / zoom));
    // Despite its name, the setter receives the top-left corner of the drawn picture, the offset
    // from which the marker's position counts.
    marcador->setImageSize(imgDetalhe()->ImageRect().topLeft());
    marcador->setColor(CorCatalogo(Info.FieldByName("cor").AsLargeInt()));
    marcador->setBoxColor(CorCatalogo(Info.FieldByName("cor_caixa").AsLargeInt()));
    marcador->setFontColor(CorCatalogo(Info.FieldByName("cor_font").AsLargeInt()));
    marcador->setBoxWidth(float(largura));
    marcador->setBoxHeight(float(altura));
    marcador->setImageOrigem(QPointF(posx, posy));
    QImage figura;
    // The marker's own picture is optional: when the bytes do not decode, only the base sign set
    // above is in place.
    if (figura.loadFromData(Info.FieldByName("marcador").AsBytes()))
        marcador->setMarcador(figura);
    const int fonte = Info.FieldByName("font_size").AsInteger();
    // A size of zero or less leaves the marker's own font size.
    if (fonte > 0)
        marcador->setFontSize(fonte);
    marcador->SetVisible(true);
    marcador->BringToFront();
    // This list is how the marker is later rescaled, has its box hidden and gets deleted; a marker
    // left out of it would miss all three.
    FInformacoes.push_back(marcador);
}

double TfrmDetalhes::getZoomFactor() const {
    const double largura = imgDetalhe()->ImageRect().width();
    // Guards the division when no picture is drawn or its size is unknown, and keeps the result
    // above zero for callers that divide by it.
    if (largura <= 0 || ImageSize.x() <= 0)
        return 1;
    return ImageSize.x() / largura;
}

void TfrmDetalhes::imgDetalheChange() {
    const double zoom = getZoomFactor();
    // Only the scale and the corner are sent again; the stored position in picture pixels went to
    // the marker once, through setImageOrigem.
    for (TQKInformativo* marcador : FInformacoes) {
        marcador->setZoomFactor(zoom);
        marcador->setImageSize(imgDetalhe()->ImageRect().topLeft());
    }
}

void TfrmDetalhes::LimparInformativos() {
    // The member list is emptied before the first deletion, so a change or resize event raised
    // meanwhile finds no pointer to a deleted marker.
    const std::vector<TQKInformativo*> marcadores = std::exchange(FInformacoes, {});
    for (TQKInformativo* marcador : marcadores)
        delete marcador;
}

void TfrmDetalhes::FormResize(QObject* Sender) {
    // Open boxes are closed before the base class lays the form out again, since they were placed
    // for the old size.
    for (TQKInformativo* marcador : FInformacoes)
        marcador->HideInformation();
    TfrmVisorMidia::FormResize(Sender);
}

// ---- Video

void TfrmDetalhes::MovieClick(TMidiaItem* Item) {
    // Back stays disabled until IniciarVideo has returned and is enabled again whether or not the
    // video started. Share stays off for as long as the video is the current item; ModoImagem and
    // GiroClick enable it.
    FbtVoltar->SetEnabled(false);
    FbtCompartilhar->SetEnabled(false);
    LimparInformativos();
    setGiro(false);
    Player(true);
    const QString arquivo = ArquivoVideo::Arquivo(ArquivoVideo::Pasta(dmSincronia->FConfig.Chave()), "det",
                                                  Item->FID, Item->FExtensao);
    const bool tocando = IniciarVideo(arquivo);
    if (tocando)
        UpdateButtons();
    FbtVoltar->SetEnabled(true);
}

// ---- 360 degrees

void TfrmDetalhes::GiroClick(TMidiaItem* Item) {
    imgDetalhe()->ResetZoom();
    LimparInformativos();
    PararVideo();
    // The mode is set before Player(true), which then keeps the picture visible and leaves only
    // the play button in the bar.
    setGiro(true);
    Player(true);
    FbtCompartilhar->SetEnabled(true);
    lblDescricao()->SetVisible(false);
    EsconderVideo();

    // Frames are cached by column alone, without the detail's code, so those of the previous set
    // must go before FDetalhe changes or they would be shown for this one.
    LimparQuadros();
    FDetalhe = Item->FID.toInt();
    TQuery& q = dmGlobal->sqlRef360Max;
    q.ParamByName("detalhe", FDetalhe).Open();
    FMaxCol = q.IsEmpty() ? 0 : q.FieldByName("colunas").AsInteger();
    FMaxRow = q.IsEmpty() ? 0 : q.FieldByName("linhas").AsInteger();
    // The set opens a little turned from the front, on frame 14 when it has as many.
    FCol = std::min(14, FMaxCol);
    FRow = 1;
    Track()->SetMax(FMaxCol - 1);
    UpdateButtons();
    CarregarQuadro();
}

void TfrmDetalhes::CarregarQuadro() {
    if (!FGiro)
        return;
    if (FCol < 1) {
        imgDetalhe()->Clear();
        return;
    }
    // Frames are read on demand: the first turn queries each one it reaches, later turns take them
    // from memory. The key leaves out FRow, which GiroClick fixes at 1.
    auto quadro = FQuadros.constFind(FCol);
    if (quadro == FQuadros.constEnd()) {
        TQuery& q = dmGlobal->sqlRef360;
        q.ParamByName("detalhe", FDetalhe).ParamByName("coluna", FCol).ParamByName("linha", FRow).Open();
        QImage figura;
        if (!q.IsEmpty())
            figura.loadFromData(q.FieldByName("imagem").AsBytes());
        // A missing or undecodable frame is stored as a null image, so it is not queried again on
        // every turn.
        quadro = FQuadros.insert(FCol, figura);
    }
    if (quadro->isNull())
        imgDetalhe()->Clear();
    else
        imgDetalhe()->setBitmap(*quadro);
}

void TfrmDetalhes::LimparQuadros() {
    FQuadros.clear();
}

void TfrmDetalhes::Girar(int passos) {
    if (FMaxCol < 1 || passos == 0)
        return;
    // A positive step lowers the column. Going past an end lands on the opposite end and drops the
    // surplus: with 36 columns, column 2 less 5 steps gives -3 and so 36, while column 35 with -3
    // steps gives 38 and so 1.
    int novo = FCol - passos;
    if (novo > FMaxCol)
        novo = 1;
    else if (novo <= 0)
        novo = FMaxCol;
    // A set with one column always comes back to itself, so it is not drawn again.
    if (novo == FCol)
        return;
    FCol = novo;
    CarregarQuadro();
}

void TfrmDetalhes::Timer360Timer() {
    Girar(1);
}

void TfrmDetalhes::imgDetalheGesture(const TGestureEventInfo& Info, bool& Handled) {
    if (!FGiro) {
        // A long tap works as the share button, but only while that button is visible, so the
        // configuration checked in FormShow governs both.
        if (Info.GestureID == igiLongTap && FbtCompartilhar->Visible()) {
            Handled = true;
            btCompartilharClick();
        }
        return;
    }
    if (Info.GestureID != igiPan)
        return;
    Handled = true;
    if (Info.IsBegin()) {
        FTapLocation = Info.Location;
        FFrameOrigem = FCol;
        // The user's drag takes over from the automatic rotation, which stays stopped afterwards
        // until play is pressed.
        if (FTimer360->isActive()) {
            FTimer360->stop();
            UpdateButtons();
        }
        return;
    }
    const double d = Info.Location.x() - FTapLocation.x();
    if (std::abs(d) > 10) {
        // One frame for each 10 units: a drag of 25 to the right gives 2 steps and lowers the
        // column by 2, and one of -25 raises it by 2.
        Girar(int(std::trunc(d / 10)));
        // The reference point moves only after a turn, so slow movements of less than 10 units add
        // up. The remainder of a turn, 5 in a drag of 25, is dropped.
        FTapLocation = Info.Location;
    }
}

// Mouse presses and moves are rewritten as pan events, so that dragging with a mouse follows the
// same code as a finger.
void TfrmDetalhes::imgDetalheMouseDown(float X, float Y) {
    if (!FGiro)
        return;
    TGestureEventInfo info;
    info.GestureID = igiPan;
    info.Flags = gfBegin;
    info.Location = imgDetalhe()->LocalToAbsolute(QPointF(X, Y));
    bool tratado = false;
    imgDetalheGesture(info, tratado);
}

void TfrmDetalhes::imgDetalheMouseMove(float X, float Y) {
    if (!FGiro)
        return;
    // In the form's coordinates, as the pan gesture's points, so a drag that is both a mouse move
    // and a pan turns the set once.
    TGestureEventInfo info;
    info.GestureID = igiPan;
    info.Location = imgDetalhe()->LocalToAbsolute(QPointF(X, Y));
    bool tratado = false;
    imgDetalheGesture(info, tratado);
}

// ---- Share, back, closing

QString TfrmDetalhes::TextoCompartilhar() const {
    return "Produto: " + FPadSelected.Ref + " - " + FPadSelected.RefDesc + "\n\r" + "Padronização: " +
           FPadSelected.Pad + " - " + FPadSelected.PadDesc + "\n\r" + lblDescricao()->Text();
}

void TfrmDetalhes::btCompartilharClick() {
    CompartilharImagem(TextoCompartilhar());
}

void TfrmDetalhes::acVoltarExecute() {
    // Each step is wrapped on its own so that a failure in one does not keep the later ones, or
    // the final Close, from running. The timer stops before UpdateButtons, which reads it to
    // choose the icon.
    Ignorar([this] { setFullScreen(false); });
    Ignorar([this] { PararVideo(); });
    Ignorar([this] {
        if (FGiro)
            FTimer360->stop();
    });
    Ignorar([this] { UpdateButtons(); });
    Ignorar([this] { setGiro(false); });
    Ignorar([this] { EsconderVideo(); });
    Ignorar([this] { LimparQuadros(); });
    Ignorar([this] {
        if (QWidget* foco = focusWidget())
            foco->clearFocus();
    });
    Close(true);
}

void TfrmDetalhes::FormClose(QObject* Sender, TCloseAction& Action) {
    // The form can stay alive after closing, so the decoded frames and the markers are released
    // here as well, for closings that do not come through back.
    Ignorar([this] { LimparQuadros(); });
    Ignorar([this] { LimparInformativos(); });
    TfrmVisorMidia::FormClose(Sender, Action);
}

void TfrmDetalhes::LimparMemoria() {
    TfrmVisorMidia::LimparMemoria();
    LimparInformativos();
    LimparQuadros();
}

// ---- Opening

void AbrirDetalhes(const TPadDetalhe& Pad) {
    if (!frmDetalhes) {
        ClearForm<TfrmDetalhes>();
        frmDetalhes = new TfrmDetalhes;
    }
    frmDetalhes->FPadSelected = Pad;
    // The strip is refilled on every opening, also for a reused form, and before LoadForm, because
    // FormShow clicks the first tile.
    frmDetalhes->CarregarRef(Pad.Ref, Pad.Pad);
    LoadForm(frmDetalhes);
}

void LiberarDetalhes() {
    if (TfrmDetalhes* janela = frmDetalhes.data()) {
        // The global is cleared before the deletion, so code reached from the destructor cannot
        // get at a half-destroyed form through it.
        frmDetalhes = nullptr;
        delete janela;
    }
}
