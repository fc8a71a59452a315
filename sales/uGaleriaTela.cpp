// The gallery's regions and how they switch between landscape (picture, variant strip, reference
// strip and tabs at the bottom) and portrait (header, picture, page of four variants, tabs on the
// right).

#include "sales/uGaleria.h"

#include "data/udmGlobal.h"
#include "library/MaterialIcons.h"
#include "library/fmx/CheckImage.h"
#include "library/fmx/HorzScrollBox.h"
#include "library/fmx/Image.h"
#include "library/fmx/Popup.h"
#include "library/uFuncoes.h"
#include "platform/ui/Brush.h"
#include "platform/ui/CalloutRectangle.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/Text.h"
#include "sales/LogCategory.h"
#include "sales/uAbaGaleria.h"
#include "sales/uGaleriaItens.h"
#include "sales/uImagensGaleria.h"
#include "sales/uReferenciasGrupo.h"

namespace {

constexpr quint32 CorTexto = 0xFF333333;
constexpr quint32 CorFaixa = 0xFFF4F4F4;
constexpr quint32 CorBordaFaixa = 0xFFDDDDDD;
constexpr float AlturaBotaoGrupo = 48;

// Common base of the captions here. Hit testing is off so that a press goes to the control behind
// the label; the menu rows depend on this, because their click handler sits on the row's layout
// and not on its text.
TLabel* Rotulo(QWidget* dono, const QString& nome, float tamanho, bool negrito = false) {
    auto* rotulo = new TLabel(dono);
    rotulo->setObjectName(nome);
    rotulo->SetFontSize(tamanho);
    rotulo->SetFontBold(negrito);
    rotulo->SetFontColor(AlphaColor(CorTexto));
    rotulo->SetTrimming(true);
    rotulo->SetHitTest(false);
    return rotulo;
}

TRectangle* Faixa(QWidget* dono, const QString& nome) {
    auto* faixa = new TRectangle(dono);
    faixa->setObjectName(nome);
    faixa->Fill()->SetColor(AlphaColor(CorFaixa));
    faixa->Stroke()->SetColor(AlphaColor(CorBordaFaixa));
    return faixa;
}

// A caption with a light plate behind it, readable over any picture.
TLabel* RotuloImagem(QWidget* dono, const QString& nome, float tamanho, bool negrito = false) {
    TLabel* rotulo = Rotulo(dono, nome, tamanho, negrito);
    // The height is fixed at creation because CriarImagem adds up the line heights to size the
    // caption block; a font size of 15 gives a line of 25.
    rotulo->SetHeight(tamanho + 10);
    return rotulo;
}

QImage MaterialIconPicture(const QString& nome, const QColor& cor, qreal tamanho, qreal ratio) {
    return MaterialIcons::Pixmap(nome, cor, tamanho, ratio).toImage();
}

} // namespace

// Builds the tab bar once with both a horizontal and a vertical scroll box. The boxes and the
// grouping button get no alignment here: setOrientation docks them and shows one box or the other,
// so a rotation creates no new bar.
void TfrmGaleria::CriarAbasBarra() {
    Flayabas = Faixa(FlayCorpo, "layabas");
    Flayabas->SetAlign(TAlignLayout::Bottom);
    Flayabas->SetHeight(42);

    FAbaAgrupar = new TRectangle(Flayabas);
    FAbaAgrupar->setObjectName("AbaAgrupar");
    FAbaAgrupar->Fill()->SetColor(AlphaColor(0xFF607D8B));
    FAbaAgrupar->Stroke()->SetKind(TBrushKind::None);
    FAbaAgrupar->SetXRadius(5);
    FAbaAgrupar->SetYRadius(5);
    FAbaAgrupar->SetHitTest(true);
    FAbaAgrupar->SetOnClick([this](QObject*) { ShowPopupMenu(); });
    FbtGrupos = new TQKImage(FAbaAgrupar);
    FbtGrupos->setObjectName("btGrupos");
    // The arrow lies on top of the button, so it must let presses through to FAbaAgrupar, which
    // holds the click handler.
    FbtGrupos->SetHitTest(false);
    QImage seta = MaterialIconPicture("expand_less", Qt::white, 24, 2);
    FbtGrupos->setBitmap(seta);

    FscrAbasHorz = new TQKHorzScrollBox(Flayabas);
    FscrAbasHorz->setObjectName("scrAbasHorz");
    FscrAbasHorz->SetShowScrollBars(false);
    // Each pan event renews FAbasTime, and FAbasPan stays true from the first event until the one
    // that ends the pan. The last parameter is left unnamed and untouched, so the handler only
    // observes the gesture and does not claim it.
    FscrAbasHorz->SetOnGesture([this](QObject*, const TGestureEventInfo& info, bool&) {
        if (info.GestureID == igiPan) {
            FAbasTime = QDateTime::currentDateTime();
            FAbasPan = !info.IsEnd();
        }
    });

    FscrAbasVert = new TVertScrollBox(Flayabas);
    FscrAbasVert->setObjectName("scrAbasVert");
    FscrAbasVert->SetShowScrollBars(false);
    FscrAbasVert->SetVisible(false);
    // Unlike the horizontal box, this one notes only the time and leaves FAbasPan as it is.
    FscrAbasVert->SetOnGesture([this](QObject*, const TGestureEventInfo& info, bool&) {
        if (info.GestureID == igiPan)
            FAbasTime = QDateTime::currentDateTime();
    });
}

void TfrmGaleria::CriarReferencias() {
    Frefs = new TQKHorzScrollBox(FlayCorpo);
    Frefs->setObjectName("refs");
    Frefs->SetAlign(TAlignLayout::Bottom);
    Frefs->SetHeight(82);
    Frefs->SetShowScrollBars(false);
    Frefs->Fill()->SetColor(AlphaColor(0xFFFAFAFA));
    // Only the two ends of a pan are stamped, not the moves between them, so FRefsPan holds the
    // time the latest pan began or ended.
    Frefs->SetOnGesture([this](QObject*, const TGestureEventInfo& info, bool&) {
        if (info.GestureID == igiPan && (info.IsBegin() || info.IsEnd()))
            FRefsPan = QDateTime::currentDateTime();
    });
    // Scrolling brings other references into view, so the thumbnails are requested again whenever
    // the position changes.
    Frefs->SetOnViewportPositionChange([this](QObject*) { PedirMiniaturas(); });
}

// Builds both presentations of the variants: the scrolling strip of landscape (Fpadron) and the
// two by two page of portrait (FrectPadron). The page starts hidden, and setOrientation swaps the
// two.
void TfrmGaleria::CriarPadronizacoes() {
    Fpadron = new TVertScrollBox(FlayCorpo);
    Fpadron->setObjectName("padron");
    Fpadron->SetAlign(TAlignLayout::Right);
    Fpadron->SetWidth(80);
    Fpadron->SetShowScrollBars(false);
    Fpadron->SetOnGesture([this](QObject*, const TGestureEventInfo& info, bool&) {
        if (info.GestureID == igiPan && (info.IsBegin() || info.IsEnd()))
            FPadsPan = QDateTime::currentDateTime();
    });

    // The portrait page of four variants, with its arrows.
    FrectPadron = new TRectangle(FlayCorpo);
    FrectPadron->setObjectName("rectPadron");
    FrectPadron->Fill()->SetColor(Qt::white);
    FrectPadron->Stroke()->SetKind(TBrushKind::None);
    FrectPadron->SetVisible(false);
    FrectPadron->SetInteractiveGestures(Ui::igPan);
    // A swipe turns the page by comparing where the pan began with where it ended. Ending further
    // left means the next page, as in a start at x 300 and an end at 120, which calls MovePage(1);
    // otherwise the step is -1. The pan is marked as handled in all its phases, including the
    // moves that do nothing here.
    FrectPadron->SetOnGesture([this](QObject*, const TGestureEventInfo& info, bool& Handled) {
        if (info.GestureID != igiPan)
            return;
        Handled = true;
        if (info.IsBegin())
            FPanPagina = info.Location;
        else if (info.IsEnd())
            MovePage(info.Location.x() < FPanPagina.x() ? 1 : -1);
    });
    // The arrows are docked to the sides and call the same MovePage as the swipe, so both ways of
    // paging follow one path. The middle layout is Client aligned and takes the width they leave.
    FimgPadLeft = new TQKImage(FrectPadron);
    FimgPadLeft->setObjectName("imgPadLeft");
    FimgPadLeft->SetImageList(ImagensGaleria());
    FimgPadLeft->SetImageValue("arrow_left");
    FimgPadLeft->SetAlign(TAlignLayout::Left);
    FimgPadLeft->SetWidth(34);
    FimgPadLeft->SetHitTest(true);
    FimgPadLeft->SetOnClick([this](QObject*) { MovePage(-1); });
    FimgPadRight = new TQKImage(FrectPadron);
    FimgPadRight->setObjectName("imgPadRight");
    FimgPadRight->SetImageList(ImagensGaleria());
    FimgPadRight->SetImageValue("arrow_right");
    FimgPadRight->SetAlign(TAlignLayout::Right);
    FimgPadRight->SetWidth(34);
    FimgPadRight->SetHitTest(true);
    FimgPadRight->SetOnClick([this](QObject*) { MovePage(1); });
    auto* meio = new TLayout(FrectPadron);
    meio->SetAlign(TAlignLayout::Client);
    FlayBottom = new TLayout(meio);
    FlayBottom->setObjectName("layBottom");
    FlayTop = new TLayout(meio);
    FlayTop->setObjectName("layTop");
    FlayTop->SetAlign(TAlignLayout::Top);
    FlayBottom->SetAlign(TAlignLayout::Client);
    // Makes one cell of the grid. The margin of 4 on each side puts 8 between neighbouring cells.
    auto celula = [](TLayout* linha, const QString& nome, TAlignLayout lado) {
        auto* c = new TLayout(linha);
        c->setObjectName(nome);
        c->SetAlign(lado);
        c->Margins()->Set(4, 4, 4, 4);
        return c;
    };
    // The right cells and the bottom row are Client aligned and take whatever is left, so only the
    // left cells' width and the top row's height have to be worked out.
    FlayTopLeft = celula(FlayTop, "layTopLeft", TAlignLayout::Left);
    FlayTopRight = celula(FlayTop, "layTopRight", TAlignLayout::Client);
    FlayBottomLeft = celula(FlayBottom, "layBottomLeft", TAlignLayout::Left);
    FlayBottomRight = celula(FlayBottom, "layBottomRight", TAlignLayout::Client);
    // Docking alone cannot split the area into four cells, so the split is redone whenever the
    // middle changes size. setOrientation also calls ResizeRectPadron itself after docking.
    meio->SetOnResize([this](QObject*) { ResizeRectPadron(); });
}

// Builds the portrait header, the picture, and what lies over the picture: captions, check box and
// ranking badges. These are children of FlayImagem created after FimgPadron, which keeps them in
// front of it. The header and the overlays that come and go start hidden.
void TfrmGaleria::CriarImagem() {
    FrectInfo = new TRectangle(FlayCorpo);
    FrectInfo->setObjectName("rectInfo");
    FrectInfo->SetAlign(TAlignLayout::Top);
    FrectInfo->SetHeight(74);
    FrectInfo->Fill()->SetColor(Qt::white);
    FrectInfo->Stroke()->SetKind(TBrushKind::None);
    FrectInfo->Padding()->Set(12, 6, 12, 4);
    FrectInfo->SetVisible(false);
    FlblRefTitulo = Rotulo(FrectInfo, "lblRefTitulo", 20, true);
    FlblRefTitulo->SetAlign(TAlignLayout::Top);
    FlblRefTitulo->SetHeight(28);
    FlblGradeTitulo = Rotulo(FrectInfo, "lblGradeTitulo", 14);
    FlblGradeTitulo->SetAlign(TAlignLayout::Bottom);
    FlblGradeTitulo->SetHeight(18);
    FlblRefDescricao = Rotulo(FrectInfo, "lblRefDescricao", 14);
    // The description gets what the other two lines leave: 74 less the padding of 6 and 4, less 28
    // and 18, is 18. Raising either of those heights needs a taller header.
    FlblRefDescricao->SetAlign(TAlignLayout::Client);

    FlayImagem = new TLayout(FlayCorpo);
    FlayImagem->setObjectName("layImagem");
    FlayImagem->SetAlign(TAlignLayout::Client);

    FimgPadron = new TQKImage(FlayImagem);
    FimgPadron->setObjectName("imgPadron");
    FimgPadron->SetAlign(TAlignLayout::Client);
    FimgPadron->SetHitTest(true);
    FimgPadron->SetInteractiveGestures(Ui::igPan | Ui::igLongTap | Ui::igDoubleTap);
    FimgPadron->SetOnGesture(
        [this](QObject*, const TGestureEventInfo& info, bool& Handled) { imgPadronGesture(info, Handled); });
    // The release handler receives only its own coordinates, so the point of the press is kept in
    // FMousePosition.
    FimgPadron->SetOnMouseDown([this](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, float X, float Y) {
        FMousePosition = QPointF(X, Y);
    });
    FimgPadron->SetOnMouseUp([this](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, float X, float Y) {
        imgPadronMouseUp(X, Y);
    });
    // The check box has no alignment of its own, so it has to be placed again when the picture
    // changes and when its control changes size.
    FimgPadron->SetOnChange([this](QObject*) { MoveCheckBox(); });
    FimgPadron->SetOnResize([this](QObject*) { MoveCheckBox(); });

    FlblPadDescrVert = Rotulo(FlayImagem, "lblPadDescrVert", 15, true);
    FlblPadDescrVert->SetHorzTextAlign(TTextAlign::Center);
    FlblPadDescrVert->SetHeight(22);
    FlblPadDescrVert->SetVisible(false);

    // The labels at the picture's lower left, bottom first.
    FlayLegendas = new TLayout(FlayImagem);
    FlayLegendas->setObjectName("layLegendas");
    FlayLegendas->SetAlign(TAlignLayout::Bottom);
    FlayLegendas->Margins()->Set(16, 0, 16, 8);
    FlblPrecoSugerido = RotuloImagem(FlayLegendas, "lblPrecoSugerido", 15);
    FlblPrecoSugerido->SetAlign(TAlignLayout::Bottom);
    FlblUnit = RotuloImagem(FlayLegendas, "lblUnit", 18, true);
    FlblUnit->SetAlign(TAlignLayout::Bottom);
    FlblUnit->SetFontColor(AlphaColor(0xFF1B5E20));
    FlblGrade = RotuloImagem(FlayLegendas, "lblGrade", 15);
    FlblGrade->SetAlign(TAlignLayout::Bottom);
    FlblPad = RotuloImagem(FlayLegendas, "lblPad", 15);
    FlblPad->SetAlign(TAlignLayout::Bottom);
    FlblRef = RotuloImagem(FlayLegendas, "lblRef", 17, true);
    FlblRef->SetAlign(TAlignLayout::Bottom);
    // As high as all its lines: the bottom ones come and go with the price table, and a line
    // placed above the block would be cut off.
    float alturaLegendas = 0;
    // With the sizes above this is 25 + 28 + 25 + 25 + 27 = 130. A new caption must be created
    // before this loop, or the block will be too low for it.
    for (const TControl* linha : FlayLegendas->Controls())
        alturaLegendas += linha->Height();
    FlayLegendas->SetHeight(alturaLegendas);
    // The block covers the lower part of the picture; with hit testing on, it would take the
    // presses and gestures meant for FimgPadron.
    FlayLegendas->SetHitTest(false);

    FimgSelecao = new TQKCheckImage(FlayImagem);
    FimgSelecao->setObjectName("imgSelecao");
    FimgSelecao->SetImageList(ImagensGaleria());
    FimgSelecao->SetStateChecked("check_on");
    FimgSelecao->SetStateUnchecked("check_off");
    FimgSelecao->SetSize(64, 64);
    FimgSelecao->SetVisible(false);
    // Runs with the old and the new state, and pode is passed by reference so that imgSelecaoCheck
    // can refuse the change.
    FimgSelecao->SetOnCheck(
        [this](QObject*, bool antigo, bool novo, bool& pode) { imgSelecaoCheck(antigo, novo, pode); });
    // FSelecaoSemEvento lets code set the box to match the data without running imgSelecaoChange
    // as if the user had ticked it. Whoever raises the flag must lower it again, or later ticks go
    // unnoticed.
    FimgSelecao->SetOnChange([this](QObject*) {
        if (!FSelecaoSemEvento)
            imgSelecaoChange();
    });

    // The label is a child of the badge, so showing, hiding or moving the badge takes its text
    // along. The picture is left unset here, while the colour badge below has a fixed one.
    FimgRanking = new TQKImage(FlayImagem);
    FimgRanking->setObjectName("imgRanking");
    FimgRanking->SetImageList(ImagensGaleria());
    FimgRanking->SetSize(48, 48);
    FimgRanking->SetHitTest(false);
    FimgRanking->SetVisible(false);
    FlblRanking = Rotulo(FimgRanking, "lblRanking", 13, true);
    FlblRanking->SetAlign(TAlignLayout::Bottom);
    FlblRanking->SetHeight(16);
    FlblRanking->SetHorzTextAlign(TTextAlign::Center);
    FlblRanking->SetFontColor(Qt::white);

    FimgRankingCor = new TQKImage(FlayImagem);
    FimgRankingCor->setObjectName("imgRankingCor");
    FimgRankingCor->SetImageList(ImagensGaleria());
    FimgRankingCor->SetImageValue("RankingCor");
    FimgRankingCor->SetSize(40, 40);
    FimgRankingCor->SetHitTest(false);
    FimgRankingCor->SetVisible(false);
    FlblRankingCor = Rotulo(FimgRankingCor, "lblRankingCor", 12, true);
    FlblRankingCor->SetAlign(TAlignLayout::Bottom);
    FlblRankingCor->SetHeight(15);
    FlblRankingCor->SetHorzTextAlign(TTextAlign::Center);
    FlblRankingCor->SetFontColor(Qt::white);
}

// Builds both menus once, to be opened later on demand. The grouping menu places its rows at fixed
// coordinates, while the search menu stacks them by docking; a row is added differently in each.
void TfrmGaleria::CriarPopups() {
    // The grouping menu: group, line, collection, brand, and a highlight on the current one.
    FpopGrupo = new TQKPopup(this);
    FpopGrupo->setObjectName("popGrupo");
    FpopGrupo->SetPlacement(TPlacement::Absolute);
    FcalloutGrupo = new TCalloutRectangle(FpopGrupo);
    FcalloutGrupo->setObjectName("calloutGrupo");
    FcalloutGrupo->SetAlign(TAlignLayout::Client);
    FcalloutGrupo->Fill()->SetColor(Qt::white);
    FcalloutGrupo->Stroke()->SetColor(AlphaColor(0xFFBDBDBD));
    FcalloutGrupo->SetXRadius(6);
    FcalloutGrupo->SetYRadius(6);
    // Created before the rows so that it lies behind their text, and without hit testing so that
    // the row it marks can still be pressed.
    FrectGrupoSelecao = new TRectangle(FcalloutGrupo);
    FrectGrupoSelecao->setObjectName("rectGrupoSelecao");
    FrectGrupoSelecao->Fill()->SetColor(AlphaColor(0xFFE3F2FD));
    FrectGrupoSelecao->Stroke()->SetKind(TBrushKind::None);
    FrectGrupoSelecao->SetXRadius(4);
    FrectGrupoSelecao->SetYRadius(4);
    FrectGrupoSelecao->SetHitTest(false);
    const std::pair<const char*, TTipoAbas> grupos[] = {{"Grupo", TTipoAbas::taGrupo},
                                                        {"Linha", TTipoAbas::taLinha},
                                                        {"Coleção", TTipoAbas::taColecao},
                                                        {"Marca", TTipoAbas::taMarca}};
    int i = 0;
    for (const auto& [texto, tipo] : grupos) {
        auto* botao = new TLayout(FcalloutGrupo);
        botao->setObjectName(QString("btGrupo%1").arg(i));
        // Rows start at 5, 53, 101 and 149, in the order of the table above.
        botao->SetBounds(5, 5 + i * AlturaBotaoGrupo, 154, AlturaBotaoGrupo);
        botao->SetHitTest(true);
        TLabel* rotulo = Rotulo(botao, QString("lblGrupo%1").arg(i), 17);
        rotulo->SetAlign(TAlignLayout::Client);
        rotulo->Margins()->Set(14, 0, 4, 0);
        rotulo->SetText(QString::fromUtf8(texto));
        // The value is copied into the handler under its own name, since the click comes long
        // after the loop and its table are gone.
        botao->SetOnClick([this, tipo = tipo](QObject*) { EscolherGrupo(tipo); });
        ++i;
    }
    auto* cancelar = new TLayout(FcalloutGrupo);
    cancelar->setObjectName("btGrupoCancelar");
    // The 4 is the number of entries in grupos, which puts this row at 5 + 4 * 48 = 197, right
    // under the last one. A new entry in the table needs this factor raised, or the two rows will
    // overlap.
    cancelar->SetBounds(5, 5 + 4 * AlturaBotaoGrupo, 154, AlturaBotaoGrupo);
    cancelar->SetHitTest(true);
    TLabel* rotulo = Rotulo(cancelar, "lblGrupoCancelar", 17);
    rotulo->SetAlign(TAlignLayout::Client);
    rotulo->Margins()->Set(14, 0, 4, 0);
    rotulo->SetFontColor(AlphaColor(0xFFC62828));
    rotulo->SetText("Cancelar");
    cancelar->SetOnClick([this](QObject*) { FpopGrupo->ClosePopup(); });

    // The search menu of landscape: reference or variant.
    FpopPesquisa = new TQKPopup(this);
    FpopPesquisa->setObjectName("popPesquisa");
    FpopPesquisa->SetPlacement(TPlacement::Absolute);
    // The height is 161. The 44 and the two 50s repeat the heights given to the title and the rows
    // below, so a third option needs another 50 here.
    FpopPesquisa->SetSize(240, 44 + 2 * 50 + 6 + 11);
    auto* moldura = new TCalloutRectangle(FpopPesquisa);
    FcalloutPesquisa = moldura;
    moldura->setObjectName("calloutPesquisa");
    moldura->SetAlign(TAlignLayout::Client);
    moldura->SetCalloutPosition(TCalloutPosition::Top);
    moldura->Fill()->SetColor(Qt::white);
    moldura->Stroke()->SetColor(AlphaColor(0xFFBDBDBD));
    moldura->SetXRadius(6);
    moldura->SetYRadius(6);
    // The callout's arrow takes up the top edge, so the padding pushes the docked title and rows
    // down by its length.
    moldura->Padding()->Set(0, moldura->CalloutLength(), 0, 0);
    TLabel* titulo = Rotulo(moldura, "lblPesquisar", 18, true);
    titulo->SetAlign(TAlignLayout::Top);
    titulo->SetHeight(44);
    titulo->SetHorzTextAlign(TTextAlign::Center);
    titulo->SetText("Pesquisar");
    const std::pair<const char*, const char*> opcoes[] = {{"btPesquisaRef", "Referência"},
                                                          {"btPesquisaPad", "Padronização"}};
    // Rows docked to the top follow one another in the order they are created, below the title.
    for (const auto& [nome, texto] : opcoes) {
        auto* botao = new TLayout(moldura);
        botao->setObjectName(nome);
        botao->SetAlign(TAlignLayout::Top);
        botao->SetHeight(50);
        botao->SetHitTest(true);
        TLabel* r = Rotulo(botao, QString("lbl") + nome, 17);
        r->SetAlign(TAlignLayout::Client);
        r->Margins()->Set(16, 0, 8, 0);
        r->SetText(QString::fromUtf8(texto));
        // The object name picks the handler, so a name other than btPesquisaRef falls through to
        // the variant search.
        if (QString(nome) == "btPesquisaRef")
            botao->SetOnClick([this](QObject*) { btPesquisaRefClick(); });
        else
            botao->SetOnClick([this](QObject*) { btPesquisaPadClick(); });
    }
}

// ---- Orientation

void TfrmGaleria::setOrientation(TFormOrientation Value) {
    if (!FTimerConclusao) {
        // Still being built: only the base knows what to do.
        TfrmPadrao::setOrientation(Value);
        return;
    }
    // Must be worked out before the base call, which may change what Orientation() returns. The
    // first full pass counts as a change even if the value is the same, because the regions have
    // not been arranged yet.
    const bool mudou = !FOrientacaoAplicada || Value != Orientation();
    // The resize handler is taken off while the regions move, so that it does not run on a
    // half-arranged form, and is put back near the end. A return added in between would have to
    // restore it first.
    const TNotifyEvent redimensionar = MainLayout()->OnResize();
    MainLayout()->SetOnResize({});
    TfrmPadrao::setOrientation(Value);
    if (FRefGrupo && FRefGrupo->isOpen())
        FRefGrupo->setIsOpen(false);
    FOrientacaoAplicada = true;
    // Holds back the layout while many controls are docked and sized again; it must be matched by
    // the EndUpdate below.
    FlayCorpo->BeginUpdate();
    const bool retrato = Value == TFormOrientation::foVertical;
    FrectInfo->SetVisible(retrato);
    FlblPadDescrVert->SetVisible(retrato);
    // Standing, the header says it all: the block beside the picture would only take its room.
    FlayLegendas->SetVisible(!retrato);
    Frefs->SetVisible(!retrato);
    FscrAbasVert->SetVisible(retrato);
    FscrAbasHorz->SetVisible(!retrato);
    if (retrato) {
        Flayabas->SetAlign(TAlignLayout::Right);
        Flayabas->SetWidth(42);
        FAbaAgrupar->SetAlign(TAlignLayout::Top);
        // The button's 32 and its side margins of 5 and 5 fill the bar's width of 42. Landscape
        // has the same sum in height, so the bar, button and margins have to change together.
        FAbaAgrupar->SetSize(32, 50);
        FAbaAgrupar->Margins()->Set(5, 5, 5, 3);
        FscrAbasVert->SetAlign(TAlignLayout::Client);
        FbtGrupos->setBitmap(MaterialIconPicture("chevron_left", Qt::white, 24, 2));
        Fpadron->SetVisible(false);
        FrectPadron->SetAlign(TAlignLayout::Bottom);
        FrectInfo->SetAlign(TAlignLayout::Top);
        // Being Client aligned, the picture takes what the tabs, the page of variants and the
        // header leave free.
        FlayImagem->SetAlign(TAlignLayout::Client);
    } else {
        Flayabas->SetAlign(TAlignLayout::Bottom);
        Flayabas->SetHeight(42);
        FAbaAgrupar->SetAlign(TAlignLayout::Left);
        FAbaAgrupar->SetSize(50, 32);
        FAbaAgrupar->Margins()->Set(6, 5, 3, 5);
        FscrAbasHorz->SetAlign(TAlignLayout::Client);
        FbtGrupos->setBitmap(MaterialIconPicture("expand_less", Qt::white, 24, 2));
        Frefs->SetAlign(TAlignLayout::Bottom);
        Fpadron->SetWidth(80);
        // The setting is read at each switch to landscape. If it cannot be read, Ligado returns
        // false and the strip is shown.
        Fpadron->SetVisible(!Ligado("SARVELINKO", "OCULTAR_PADRONIZ_GALERIA"));
        // Out of view below the main area.
        FrectPadron->SetVisible(false);
        // The docking has to be removed first, since a docked control takes its place from its
        // alignment and not from these bounds.
        FrectPadron->SetAlign(TAlignLayout::None);
        FrectPadron->SetBounds(0, FlayCorpo->Height() + 10, FlayCorpo->Width(), 10);
        FlayImagem->SetAlign(TAlignLayout::Client);
    }
    // The arrow sits in the middle of its button.
    FbtGrupos->SetAlign(TAlignLayout::Center);
    FbtGrupos->SetSize(24, 24);
    FlayCorpo->EndUpdate();
    // The layout is settled here because the calls that follow depend on the final sizes.
    FlayCorpo->Realign();
    DimensionarImagem();
    MoveCheckBox();
    if (retrato) {
        // The cells are sized before the first page is shown in them.
        ResizeRectPadron();
        PageNavigator(0);
    }
    MainLayout()->SetOnResize(redimensionar);
    // Tabs and variants are rebuilt only after a real change and only once there are references; a
    // repeated call with the same orientation just arranges the regions again.
    if (mudou && !FListaRef.isEmpty()) {
        // The selected tab's reference is copied before CriarAbas runs, since rebuilding the tabs
        // may replace the one FSelectedTab points to.
        const QString aba = FSelectedTab ? FSelectedTab->Reference() : QString();
        CriarAbas(aba);
        // The two orientations show variants in different controls, so those of the current
        // reference, if there is one, are loaded again.
        if (FRef)
            CarregarPad(FRef->FIndex, retrato ? 0 : -1, true);
    }
}

void TfrmGaleria::DimensionarImagem() {
    // The picture is Client aligned, so its margins decide how much of FlayImagem it fills.
    // Landscape has to set them back to zero, or the portrait border would remain after a
    // rotation.
    if (Orientation() != TFormOrientation::foVertical) {
        FimgPadron->Margins()->Set(0, 0, 0, 0);
        return;
    }
    const float alturaJanela = MainLayout()->Height();
    const float alturaImagem = std::min(alturaJanela * 0.8f, alturaJanela - 240);
    Q_UNUSED(alturaImagem);
    FimgPadron->Margins()->Set(20, 20, 20, 30);
}

// Reads a yes/no setting, passing "N" as the fallback; without dmGlobal the answer is false. An
// exception is logged and also becomes false. That matters to setOrientation, which calls this
// between BeginUpdate and EndUpdate with the resize handler detached: an exception escaping there
// would skip the steps that restore both.
bool TfrmGaleria::Ligado(const QString& grupo, const QString& chave) const {
    try {
        return dmGlobal && StringToBoolean(dmGlobal->getConfiguracao(grupo, chave, "N"));
    } catch (...) {
        qCWarning(lcSales) << "Configuração" << grupo << chave << "não lida:" << CurrentExceptionMessage();
        return false;
    }
}
