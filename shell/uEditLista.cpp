/*
 * Joins a text box, an arrow and a pop-up list into one control. The arrow calls DropDown, which
 * sizes and opens the list; a tapped row passes its index to Escolher, which fills the box, closes
 * the list and then calls the handler. SetItems fills FItems and the rows together, so an index
 * means the same entry in both. Text put in through SetText leaves the chosen index alone.
 */
#include "shell/uEditLista.h"

#include "library/MaterialIcons.h"
#include "library/fmx/Popup.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextFont.h"

#include <QPainter>
#include <algorithm>

namespace {
constexpr float AlturaLinha = 44;
constexpr int LinhasVisiveis = 5;

// A row in the font size of the box above it, so the list reads like the box.
class TLinhaLista final : public TListBoxItem {
public:
    explicit TLinhaLista(float tamanhoFonte) : FTamanhoFonte(tamanhoFonte) {}

protected:
    void PaintContent(QPainter& canvas, const QRectF& area) override {
        canvas.setPen(Qt::black);
        TTextFont(font(), FTamanhoFonte).Draw(canvas, area, Qt::AlignLeft | Qt::AlignVCenter, Text());
    }

private:
    float FTamanhoFonte;
};

} // namespace

TEditLista::TEditLista(QWidget* parent)
    : TControl(parent), FEdit(new TEdit(this)), FSeta(new TText(this)), FLista(new TQKPopup(this)) {
    SetSize(300, 40);
    FSeta->SetAlign(TAlignLayout::Right);
    FSeta->SetWidth(40);
    FSeta->SetFontFamily(MaterialIcons::Family());
    FSeta->SetFontSize(28);
    FSeta->SetFontColor(QColor(0x61, 0x61, 0x61));
    FSeta->SetText(QString(QChar(char16_t(MaterialIcons::Codepoint("arrow_drop_down")))));
    FSeta->SetHitTest(true);
    FSeta->SetOnClick([this](QObject*) { DropDown(); });
    // The box takes what the arrow leaves: 260 of the initial width of 300.
    FEdit->SetAlign(TAlignLayout::Client);

    FLista->SetPlacement(TPlacement::Bottom);
    // The whole control is the target, not just the box, which matches the width DropDown gives
    // the list.
    FLista->SetPlacementTarget(this);
    auto* fundo = new TRectangle(FLista);
    fundo->SetAlign(TAlignLayout::Client);
    fundo->Fill()->SetColor(Qt::white);
    fundo->Stroke()->SetColor(QColor(0xC0, 0xC0, 0xC0));
    FLinhas = new TListBox(fundo);
    FLinhas->SetAlign(TAlignLayout::Client);
    FLinhas->SetOnItemClick([this](QObject*, TListBoxItem* item) { Escolher(item->Index()); });
}

QString TEditLista::Text() const {
    return FEdit->Text();
}

void TEditLista::SetText(const QString& Value) {
    FEdit->SetText(Value);
}

void TEditLista::SetItems(const QStringList& Value) {
    FItems = Value;
    FItemIndex = -1;
    FLinhas->Clear();
    for (const QString& texto : Value) {
        // The font size is read when the row is made; after a change of the box's font the rows
        // keep the old size until SetItems runs again.
        auto* linha = new TLinhaLista(FEdit->FontSize());
        linha->SetText(texto);
        linha->SetHeight(AlturaLinha);
        FLinhas->AddItem(linha);
    }
}

void TEditLista::DropDown() {
    if (FItems.isEmpty())
        return;
    // Three rows give a height of 134; eight are held to five and give 222.
    FLista->SetSize(Width(), AlturaLinha * float(std::min<qsizetype>(FItems.size(), LinhasVisiveis)) + 2);
    // The list is made in the constructor, when this control may not be in a window yet, so one
    // without a form updates its parent before opening.
    if (!FLista->Form())
        FLista->UpdateParent();
    FLista->Popup(false);
}

bool TEditLista::DroppedDown() const {
    return FLista->isOpen();
}

void TEditLista::Escolher(int Index) {
    if (Index < 0 || Index >= FItems.size())
        return;
    // Index and text are set and the list is closed before the handler runs, so the handler reads
    // the new choice. Choosing the same row again calls it too, while a list closed without a
    // choice does not pass through here.
    FItemIndex = Index;
    FEdit->SetText(FItems.at(Index));
    FLista->ClosePopup();
    if (FOnClosePopup)
        FOnClosePopup(this);
}
