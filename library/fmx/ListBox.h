#pragma once
// The list box of the item-list dialogs and pickers: emptying it also lays out and repaints what
// it shows at once, and a filter predicate hides the rows whose text it refuses (hidden rows keep
// their place and index in the list). User-interface thread only.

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

    const TFilterPredicate& FilterPredicate() const { return FFilterPredicate; }
    // Shows the rows the predicate accepts and hides the others, then shows the list from its top;
    // an empty predicate shows every row. Rows added afterwards are filtered as they come.
    void SetFilterPredicate(TFilterPredicate Value);
    // Whether the row is shown under the current filter.
    bool Accepts(const TListBoxItem* Item) const;

protected:
    void DoAddObject(TControl* child) override;

private:
    TFilterPredicate FFilterPredicate;
};
