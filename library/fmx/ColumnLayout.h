#pragma once
// A grid that keeps its cells sized to a fixed number of columns and rows: each cell is the
// width divided by Columns and the height divided by Rows, whatever the layout's size.
// User-interface thread only.

#include "platform/ui/GridLayout.h"

class TQKColumnLayout : public TGridLayout {
    Q_OBJECT
    Q_PROPERTY(int Columns READ Columns WRITE SetColumns)
    Q_PROPERTY(int Rows READ Rows WRITE SetRows)

public:
    explicit TQKColumnLayout(QWidget* parent = nullptr);

    int Columns() const { return FColumns; }
    void SetColumns(int Value);
    int Rows() const { return FRows; }
    void SetRows(int Value);

protected:
    void Resize() override;

private:
    // A count of 0 (or less) leaves that side of the cells as it was.
    void CalculateCellSize();

    int FColumns = 2;
    int FRows = 1;
};
