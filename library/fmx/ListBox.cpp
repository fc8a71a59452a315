#include "library/fmx/ListBox.h"

TQKListBox::TQKListBox(QWidget* parent) : TListBox(parent) {}

void TQKListBox::Clear() {
    TListBox::Clear();
    RefreshItems();
}
