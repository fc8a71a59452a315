/*
 * Fills a pop-up window with a scrolling grid of thumbnail cells and lets the user pick one.
 * AddItem makes a cell and routes its click and double click back to the picker, which keeps at
 * most one cell selected in FSelected. A double click and the OK button meet in ButtonClick, which
 * closes the window and then fires OnSelect with the choice left in SelectedItem. AdjustSize
 * belongs after the cells are added, because it works out the grid's height from their number.
 */
#include "sales/uReferenciasGrupo.h"

#include "library/fmx/Image.h"
#include "library/uFuncoesTela.h"
#include "platform/ui/Brush.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/Text.h"

#include <cmath>

// ---- Cell

TReferenciaGrupo::TReferenciaGrupo(QWidget* AOwner) : TLayout(AOwner) {
    SetSize(TReferenciasGrupo::LarguraCelula, TReferenciasGrupo::AlturaCelula);
    // The cell itself takes the taps, so the rectangle, title, image and selection frame inside it
    // all switch hit testing off.
    SetHitTest(true);
    SetInteractiveGestures(Ui::igDoubleTap);

    FLayout = new TRectangle(this);
    FLayout->SetStyleName("LayReferenciaGridItem");
    FLayout->SetAlign(TAlignLayout::Client);
    FLayout->Margins()->Set(4, 4, 4, 4);
    FLayout->SetXRadius(6);
    FLayout->SetYRadius(6);
    FLayout->Fill()->SetColor(Qt::white);
    FLayout->Stroke()->SetColor(AlphaColor(0xFFD6D6D6));
    FLayout->SetHitTest(false);

    FTitle = new TText(FLayout);
    FTitle->SetStyleName("Title");
    FTitle->SetAlign(TAlignLayout::Bottom);
    FTitle->SetHeight(24);
    FTitle->SetFontSize(14);
    FTitle->SetFontBold(true);
    FTitle->SetFontColor(AlphaColor(0xFF424242));
    FTitle->SetTrimming(true);
    FTitle->SetHitTest(false);

    FImage = new TQKImage(FLayout);
    FImage->SetStyleName("Image");
    FImage->SetAlign(TAlignLayout::Client);
    FImage->Margins()->Set(6, 6, 6, 0);
    FImage->SetHitTest(false);

    FRectSelecao = new TRectangle(FLayout);
    FRectSelecao->SetStyleName("rectSelecao");
    FRectSelecao->SetAlign(TAlignLayout::Contents);
    FRectSelecao->SetXRadius(6);
    FRectSelecao->SetYRadius(6);
    // The alpha of 0x22, about 13%, tints the selected cell while its thumbnail stays visible
    // through the fill.
    FRectSelecao->Fill()->SetColor(AlphaColor(0x221E88E5));
    FRectSelecao->Stroke()->SetColor(AlphaColor(0xFF1E88E5));
    FRectSelecao->Stroke()->SetThickness(3);
    FRectSelecao->SetHitTest(false);
    FRectSelecao->SetVisible(false);
}

void TReferenciaGrupo::setText(const QString& Value) {
    FText = Value;
    FTitle->SetText(Value);
}

void TReferenciaGrupo::setSelected(bool Value) {
    FSelected = Value;
    FRectSelecao->SetVisible(Value);
}

QImage TReferenciaGrupo::getBitmap() const {
    return FImage->Bitmap();
}

void TReferenciaGrupo::setBitmap(const QImage& Value) {
    FImage->setBitmap(Value);
}

void TReferenciaGrupo::CMGesture(const TGestureEventInfo& EventInfo) {
    TLayout::CMGesture(EventInfo);
    if (EventInfo.GestureID == igiDoubleTap && OnDblClick())
        OnDblClick()(this);
}

// ---- Picker

TReferenciasGrupo::TReferenciasGrupo(TControl* AOwner) : TPesquisa(AOwner) {
    setObjectName("ReferenciasGrupo");
    Title()->SetText("Referências");
    Title()->SetVisible(true);
    RectJanela()->SetHeight(650);

    FGridLayout = new TVertScrollBox(RectContents());
    FGridLayout->SetStyleName("LayReferenciaGrid");
    FGridLayout->SetAlign(TAlignLayout::Client);
    FGrid = new TGridLayout(FGridLayout);
    FGrid->SetStyleName("GridItens");
    // The height starts at 0; AdjustSize sets the real one once there are cells to count.
    FGrid->SetBounds(0, 0, 600, 0);
    FGrid->SetItemWidth(LarguraCelula);
    FGrid->SetItemHeight(AlturaCelula);
}

TReferenciaGrupo* TReferenciasGrupo::AddItem() {
    auto* item = new TReferenciaGrupo(FGrid);
    item->SetOnClick([this, item](QObject*) { setSelected(item); });
    item->SetOnDblClick([this, item](QObject*) {
        // The cell is selected before the OK path runs, because ButtonClick refuses OK while
        // nothing is selected.
        setSelected(item);
        ButtonClick(ButtonOK());
    });
    FItens.append(item);
    return item;
}

void TReferenciasGrupo::Clear() {
    // Selection and list are emptied before the first delete, so no member points at a cell being
    // destroyed. The deletes are immediate: do not call this from a handler the cell itself is
    // running.
    FSelected = nullptr;
    const QList<TReferenciaGrupo*> itens = FItens;
    FItens.clear();
    for (TReferenciaGrupo* item : itens)
        delete item;
}

void TReferenciasGrupo::AdjustSize(bool orient) {
    if (FItens.isEmpty())
        return;
    // The window takes 90% of its host's width first, since the cell width below is measured on
    // the scroll box inside it.
    if (TControl* host = Layout())
        RectJanela()->SetWidth(host->Width() * 0.9f);
    FColunas = orient ? 4 : 8;
    // With a scroll box 610 wide and 4 columns, a cell is (610 - 10) / 4 = 150 wide and 112.5
    // high. The floor of 1 keeps the size positive when the box has no width yet.
    const float largura = std::max(1.0f, (FGridLayout->Width() - 10) / FColunas);
    const float altura = 0.75f * largura;
    // Dividing as double keeps the last, partly filled row: 10 cells in 4 columns give 2.5, so 3
    // rows, where integer division would give 2.
    const int linhas = int(std::ceil(double(FItens.size()) / FColunas));
    FGrid->SetItemWidth(largura);
    FGrid->SetItemHeight(altura);
    FGrid->SetBounds(0, 0, largura * FColunas, linhas * altura);
}

void TReferenciasGrupo::setSelected(TReferenciaGrupo* Value) {
    // Null is accepted and leaves nothing selected. The old cell is unmarked first, so two frames
    // never show together.
    if (FSelected && FSelected != Value)
        FSelected->setSelected(false);
    FSelected = Value;
    if (Value)
        Value->setSelected(true);
}

void TReferenciasGrupo::ButtonClick(QObject* Sender) {
    if (Sender != ButtonOK()) {
        setIsOpen(false);
        return;
    }
    if (!FSelected) {
        MessageBoxSys("Selecione uma referência.", TMsgDlgType::mtWarning, mbOK);
        return;
    }
    setIsOpen(false);
    if (FOnSelect)
        FOnSelect(this);
}
