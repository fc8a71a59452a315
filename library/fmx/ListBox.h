#pragma once
// The list box of the item-list dialogs and pickers: emptying it also lays out and repaints what
// it shows at once, and a filter predicate hides the rows whose text it refuses (hidden rows keep
// their place and index in the list). Only the rows in and near the view are shown to Qt, so that
// lists of many thousand rows still scroll and filter at typing speed. User-interface thread only.

#include "platform/ui/ListBox.h"

#include <functional>

// Every row of the list in order, hidden ones included, read in one pass (ListItems(i) walks
// the rows at every call).
QList<TListBoxItem*> ListBoxRows(const TListBox& List);

class TQKListBox : public TListBox {
    Q_OBJECT

public:
    // Whether a row with that text stays visible.
    using TFilterPredicate = std::function<bool(const QString& Text)>;

    explicit TQKListBox(QWidget* parent = nullptr);

    void Clear() override;

    // A batch of row changes (adding, showing, hiding): the rows are placed once at its end, and
    // Qt sees only those then in view. Batches nest.
    void BeginUpdateRows();
    void EndUpdateRows();

    const TFilterPredicate& FilterPredicate() const { return FFilterPredicate; }
    // Shows the rows the predicate accepts and hides the others, then shows the list from its top;
    // an empty predicate shows every row.
    void SetFilterPredicate(TFilterPredicate Value);
    // Appends a row (the list takes it over), hidden when the filter refuses its text.
    void AddFilteredItem(TListBoxItem* Item);
    // Whether the row is shown under the current filter.
    bool Accepts(const TListBoxItem* Item) const;

protected:
    void ViewportChanged() override;

private:
    TFilterPredicate FFilterPredicate;
    int FUpdatingRows = 0;
};
