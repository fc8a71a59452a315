/*
 * Builds the strip from child rectangles, each with a label over it, and lists them in the order
 * added. The strip stores its colours, pushes a change to the listed cells and gives them to new
 * ones in Add. Alignment places the cells; the list serves lookups and colouring.
 */
#include "library/fmx/Header.h"

#include "platform/ui/Text.h"

TQKHeaderItem::TQKHeaderItem(QWidget* parent) : TRectangle(parent), FLabel(new TText(this)) {
    Fill()->SetColor(QColor::fromRgba(0xFFF8F9FB));
    Stroke()->SetColor(QColor::fromRgba(0xFFD5D5D5));
    FLabel->SetAlign(TAlignLayout::Client);
    FLabel->Margins()->Set(5, 0, 5, 0);
    FLabel->SetHorzTextAlign(TTextAlign::Leading);
    FLabel->SetTrimming(true);
    FLabel->SetFontBold(true);
}

void TQKHeaderItem::setText(const QString& Value) {
    FText = Value;
    FLabel->SetText(Value);
}

TQKHeader::TQKHeader(QWidget* parent) : TControl(parent) {
    SetSize(200, 30);
}

TQKHeaderItem* TQKHeader::Add() {
    // Two cells of 100 in a strip of 200 put the new one at 400, clear of both, before it is
    // aligned.
    float left = 0;
    for (const TQKHeaderItem* item : FItens)
        left += item->Width();
    auto* item = new TQKHeaderItem(this);
    // Placed past the last cell and aligned to the left: the strip lines its cells up in order.
    item->SetBounds(left + Width(), 0, 100, Height());
    item->SetAlign(TAlignLayout::Left);
    FItens.append(item);
    item->setText(QStringLiteral("Item %1").arg(FItens.size()));
    item->setColor(FColor);
    item->setBorderColor(FBorderColor);
    return item;
}

void TQKHeader::Clear() {
    for (TQKHeaderItem* item : std::as_const(FItens)) {
        // Detaching takes the cell off the strip at once, while the deletion waits for the event
        // loop, so code still running in the cell can finish.
        item->SetParent(nullptr);
        item->deleteLater();
    }
    FItens.clear();
}

bool TQKHeader::Exist(const QObject* Obj) const {
    for (const TQKHeaderItem* item : FItens)
        if (item->Data() == Obj)
            return true;
    return false;
}

// Index must be valid. The cell stays a child of the strip but no longer follows its colours.
void TQKHeader::Remove(int Index) {
    FItens.removeAt(Index);
}

void TQKHeader::setColor(const QColor& Value) {
    FColor = Value;
    UpdateCells();
}

void TQKHeader::setBorderColor(const QColor& Value) {
    FBorderColor = Value;
    UpdateCells();
}

void TQKHeader::UpdateCells() {
    for (TQKHeaderItem* item : std::as_const(FItens)) {
        item->setColor(FColor);
        item->setBorderColor(FBorderColor);
    }
}
