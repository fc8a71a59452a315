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

void TQKListBox::BeginUpdateRows() {
    // While Qt does not show the rows' container, showing, hiding or moving a row costs Qt
    // nothing for its thousands of siblings.
    if (FUpdatingRows++ == 0)
        Content()->QWidget::setVisible(false);
    Content()->BeginUpdate();
}

void TQKListBox::EndUpdateRows() {
    Content()->EndUpdate();
    if (--FUpdatingRows > 0)
        return;
    ViewportChanged();
    Content()->QWidget::setVisible(Content()->Visible());
}

void TQKListBox::SetFilterPredicate(TFilterPredicate Value) {
    FFilterPredicate = std::move(Value);
    BeginUpdateRows();
    for (TListBoxItem* row : ListBoxRows(*this))
        if (const bool aceita = Accepts(row); aceita != row->Visible())
            row->SetVisible(aceita);
    SetViewportPosition({0, 0});
    EndUpdateRows();
}

void TQKListBox::AddFilteredItem(TListBoxItem* Item) {
    AddItem(Item);
    if (!Accepts(Item))
        Item->SetVisible(false);
}

void TQKListBox::ViewportChanged() {
    // Qt works on every sibling for each row it shows, hides or moves; rows out of sight stay
    // hidden from it (their own visibility, which placing follows, is left alone).
    const float top = float(ViewportPosition().y()) - Height();
    const float bottom = float(ViewportPosition().y()) + 2 * Height();
    for (TListBoxItem* row : ListBoxRows(*this)) {
        const bool emVista = row->Visible() && row->Y() + row->Height() >= top && row->Y() <= bottom;
        if (emVista == row->isHidden())
            row->QWidget::setVisible(emVista);
    }
}
