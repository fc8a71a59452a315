#include "library/fmx/ListBox.h"

QList<TListBoxItem*> ListBoxRows(const TListBox& List) {
    QList<TListBoxItem*> rows;
    for (TControl* control : List.Content()->Controls())
        if (auto* row = qobject_cast<TListBoxItem*>(control))
            rows.append(row);
    return rows;
}

TQKListBox::TQKListBox(QWidget* parent) : TListBox(parent) {}

void TQKListBox::Clear() {
    TListBox::Clear();
    RefreshItems();
}

bool TQKListBox::Accepts(const TListBoxItem* Item) const {
    return !FFilterPredicate || FFilterPredicate(Item->Text());
}

void TQKListBox::SetFilterPredicate(TFilterPredicate Value) {
    FFilterPredicate = std::move(Value);
    // One placing of the rows for the whole pass, not one per row shown or hidden.
    Content()->BeginUpdate();
    for (TListBoxItem* row : ListBoxRows(*this))
        row->SetVisible(Accepts(row));
    Content()->EndUpdate();
    SetViewportPosition({0, 0});
}

void TQKListBox::DoAddObject(TControl* child) {
    TListBox::DoAddObject(child);
    if (auto* row = qobject_cast<TListBoxItem*>(child); row && FFilterPredicate)
        row->SetVisible(Accepts(row));
}
