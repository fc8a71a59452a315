/*
 * The rows are the controls of the list's Content(), and their order there is their index. A row
 * paints itself and its check box, and on a click hands itself to the list's ItemTapped, which
 * toggles the check or selects the row and reports it to the caller's handlers. The list stores no
 * selection of its own: the flag lives on the rows, and ItemIndex searches for it.
 */
#include "platform/ui/ListBox.h"

#include <QPainter>

namespace {
constexpr float CheckBoxArea = 36; // the tappable strip at the leading edge
constexpr float CheckBoxSize = 18;
const QColor SelectedColor(0x46, 0x82, 0xB4, 60);
constexpr qreal TextSize = 16;
} // namespace

TListBoxItem::TListBoxItem(QWidget* parent) : TControl(parent) {
    SetHeight(44);
    SetAlign(TAlignLayout::Top);
}

TListBox* TListBoxItem::ListBox() const {
    // The row sits inside the list's content control, so the list is found by climbing rather than
    // as the direct parent.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* list = qobject_cast<TListBox*>(w))
            return list;
    return nullptr;
}

int TListBoxItem::Index() const {
    const TListBox* list = ListBox();
    return list ? int(list->Content()->Controls().indexOf(const_cast<TListBoxItem*>(this))) : -1;
}

void TListBoxItem::SetText(const QString& value) {
    FText = value;
    update();
}

void TListBoxItem::SetIsChecked(bool value) {
    // Only a real change is reported, but that includes changes made by code as well as by a tap.
    if (value == FIsChecked)
        return;
    FIsChecked = value;
    update();
    if (TListBox* list = ListBox())
        list->CheckChanged(this);
}

// Marks this row alone, without clearing the others or asking Selectable(). TListBox::SetItemIndex
// is what keeps a single row selected.
void TListBoxItem::SetIsSelected(bool value) {
    FIsSelected = value;
    update();
}

void TListBoxItem::Paint(QPainter& canvas) {
    canvas.setOpacity(AbsoluteOpacity());
    if (FIsSelected)
        canvas.fillRect(LocalRect(), SelectedColor);
    canvas.setPen(QColor(0xDD, 0xDD, 0xDD));
    // Half a unit up from the edge centres the line on the row's last unit, so it is not cut off.
    canvas.drawLine(QPointF(0, Height() - 0.5), QPointF(Width(), Height() - 0.5));
    float textLeft = 8;
    const TListBox* list = ListBox();
    if (list && list->ShowCheckboxes()) {
        // The box is centred in its strip: (36 - 18) / 2 = 9 from the left and, in a row 44 high,
        // 13 from the top.
        const QRectF box((CheckBoxArea - CheckBoxSize) / 2, (Height() - CheckBoxSize) / 2, CheckBoxSize,
                         CheckBoxSize);
        canvas.setPen(QPen(QColor(0x80, 0x80, 0x80), 1.5));
        canvas.setBrush(Qt::white);
        canvas.drawRoundedRect(box, 3, 3);
        if (FIsChecked) {
            canvas.setPen(QPen(QColor(0x46, 0x82, 0xB4), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            const QPointF tick[] = {{box.left() + 4, box.center().y()},
                                    {box.center().x() - 1, box.bottom() - 4},
                                    {box.right() - 3, box.top() + 4}};
            canvas.drawPolyline(tick, 3);
        }
        textLeft = CheckBoxArea;
    }
    // The content starts at 8, or at 36 beside a check box, and leaves 8 free on the right.
    PaintContent(canvas, QRectF(textLeft, 0, Width() - textLeft - 8, Height()));
}

TTextFont TListBoxItem::TextFont() const {
    return {font(), TextSize};
}

void TListBoxItem::PaintContent(QPainter& canvas, const QRectF& area) {
    canvas.setPen(Qt::black);
    TextFont().Draw(canvas, area, Qt::AlignLeft | Qt::AlignVCenter, FText);
}

void TListBoxItem::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y) {
    TControl::MouseDown(button, shift, x, y);
    // Click() carries no position, so the press position is kept for it.
    FDownX = x;
}

void TListBoxItem::Click() {
    TControl::Click();
    // The check box reacts over the full height of its strip, not just on the drawn square, which
    // makes it easier to hit.
    if (TListBox* list = ListBox())
        list->ItemTapped(this, list->ShowCheckboxes() && FDownX < CheckBoxArea);
}

TListBox::TListBox(QWidget* parent) : TVertScrollBox(parent) {}

int TListBox::Count() const {
    return int(Content()->Controls().size());
}

TListBoxItem* TListBox::ListItems(int index) const {
    const QList<TControl*> items = Content()->Controls();
    return index >= 0 && index < items.size() ? qobject_cast<TListBoxItem*>(items[index]) : nullptr;
}

void TListBox::AddItem(TListBoxItem* item) {
    item->SetParent(this);
}

// Deletes the rows themselves, so pointers a caller kept to them are no longer valid. No handler
// is called.
void TListBox::Clear() {
    for (TControl* item : Content()->Controls())
        delete item;
    SetViewportPosition({0, 0});
    RefreshItems();
}

void TListBox::RefreshItems() {
    Content()->Realign();
    Content()->update();
}

void TListBox::SetShowCheckboxes(bool value) {
    FShowCheckboxes = value;
    Content()->update();
}

int TListBox::ItemIndex() const {
    for (int i = 0; i < Count(); ++i)
        if (ListItems(i) && ListItems(i)->IsSelected())
            return i;
    return -1;
}

// Visits every row so that at most one stays selected. An index outside the list, such as -1, or a
// row that is not selectable leaves none selected. OnItemClick does not fire from here.
void TListBox::SetItemIndex(int value) {
    for (int i = 0; i < Count(); ++i)
        if (TListBoxItem* item = ListItems(i))
            item->SetIsSelected(i == value && item->Selectable());
}

void TListBox::ItemTapped(TListBoxItem* item, bool onCheckBox) {
    // A tap on the check box neither selects the row nor fires OnItemClick; it is reported through
    // OnChangeCheck.
    if (onCheckBox) {
        item->SetIsChecked(!item->IsChecked());
        return;
    }
    // A row that is not selectable leaves the selection as it was but still reports its click. The
    // selection is updated first, so the handler sees the new ItemIndex.
    if (item->Selectable())
        SetItemIndex(item->Index());
    if (FOnItemClick)
        FOnItemClick(this, item);
}

void TListBox::CheckChanged(TListBoxItem* item) {
    if (FOnChangeCheck)
        FOnChangeCheck(this, item);
}
