/*
 * Recomputes the cell size at construction, on a new count and on each resize; two columns in a
 * width of 300 give cells 150 wide.
 */
#include "library/fmx/ColumnLayout.h"

#include "platform/ui/ClassRegistry.h"

namespace {
// The comma expression yields a value, so the registration can run as a static initialiser.
const bool Registered = (Ui::RegisterClass<TQKColumnLayout>(), true);
} // namespace

TQKColumnLayout::TQKColumnLayout(QWidget* parent) : TGridLayout(parent) {
    CalculateCellSize();
}

void TQKColumnLayout::SetColumns(int Value) {
    FColumns = Value;
    CalculateCellSize();
}

void TQKColumnLayout::SetRows(int Value) {
    FRows = Value;
    CalculateCellSize();
}

void TQKColumnLayout::Resize() {
    TGridLayout::Resize();
    CalculateCellSize();
}

void TQKColumnLayout::CalculateCellSize() {
    if (FColumns > 0)
        SetItemWidth(Width() / float(FColumns));
    if (FRows > 0)
        SetItemHeight(Height() / float(FRows));
}
