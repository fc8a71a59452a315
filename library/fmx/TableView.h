#pragma once
// The touch table: a fixed list of columns over rows of a JSON array of objects, drawn by the
// table itself into one off-screen picture at the display scale (only the rows in view) and
// shown inside a scroll box under a header strip. Cells come from a JSON key per column, may be
// replaced and restyled by events, numeric columns may carry a display format, text that does
// not fit ends in "...", and a tap selects a row. User-interface thread only.

#include "library/fmx/Header.h"
#include "library/fmx/VertScrollBox.h"

#include <QImage>
#include <QPointer>
#include <QVariant>
#include <memory>
#include <vector>

class TJSONArray;
class TJSONObject;
class TQKTableView;

// The table's settings; a paged grid shares one object with the table it pages.
class TQKTableViewConfig final : public QObject {
    Q_OBJECT

public:
    // onNotify: what the owner does when the row size or the header changes.
    explicit TQKTableViewConfig(QObject* owner, std::function<void()> onNotify);

    float RowSize() const { return FRowSize; }
    void setRowSize(float Value);
    float HeaderHeight() const { return FHeaderHeight; }
    void setHeaderHeight(float Value);
    bool HeaderVisible() const { return FHeaderVisible; }
    void setHeaderVisible(bool Value);
    float CellPadding() const { return FCellPadding; }
    void setCellPadding(float Value) { FCellPadding = Value; }
    bool GridLines() const { return FGridLines; }
    void setGridLines(bool Value) { FGridLines = Value; }
    // Kept and copied; odd rows are banded either way.
    bool AlternateRowColor() const { return FAlternateRowColor; }
    void setAlternateRowColor(bool Value) { FAlternateRowColor = Value; }
    // The column that takes the width the others leave; -1 for none.
    int ExpandCol() const { return FExpandCol; }
    void setExpandCol(int Value) { FExpandCol = Value; }
    void Assign(const TQKTableViewConfig& Source);

private:
    void Notify();

    float FRowSize = 22;
    float FHeaderHeight = 28;
    bool FHeaderVisible = true;
    std::function<void()> FOnNotify;
    float FCellPadding = 3;
    bool FGridLines = true;
    bool FAlternateRowColor = true;
    int FExpandCol = -1;
};

class TQKTableViewColumnList;

class TQKTableViewColumn final : public QObject {
    Q_OBJECT

public:
    explicit TQKTableViewColumn(TQKTableViewColumnList* Collection);

    const QString& Name() const { return FName; }
    void setName(const QString& Value);
    const QString& FieldName() const { return FFieldName; }
    void setFieldName(const QString& Value);
    float Width() const { return FWidth; }
    // Negative widths are 0; the header cell follows.
    void setWidth(float Value);
    TTextAlign HorzAlign() const { return FHorzAlign; }
    void setHorzAlign(TTextAlign Value);
    TTextAlign VertAlign() const { return FVertAlign; }
    void setVertAlign(TTextAlign Value);
    // A numeric pattern ("0", "R$ #,###,##0.00"); empty shows the text as it is.
    const QString& DisplayFormat() const { return FDisplayFormat; }
    void setDisplayFormat(const QString& Value);
    // The column takes the width of its widest text after each drawing, beyond MinWidth.
    bool AutoSize() const { return FAutoSize; }
    void setAutoSize(bool Value) { FAutoSize = Value; }
    float MinWidth() const { return FMinWidth; }
    void setMinWidth(float Value) { FMinWidth = Value; }
    // The header cell that shows the column; forgotten when the cell goes.
    TQKHeaderItem* Control() const { return FControl; }
    void setControl(TQKHeaderItem* Value) { FControl = Value; }
    // Copies everything but AutoSize.
    void Assign(const TQKTableViewColumn& Source);

private:
    void Changed();

    TQKTableViewColumnList* FCollection;
    QString FName;
    QString FFieldName;
    float FWidth = 100;
    TTextAlign FHorzAlign = TTextAlign::Leading;
    TTextAlign FVertAlign = TTextAlign::Center;
    QString FDisplayFormat;
    QPointer<TQKHeaderItem> FControl;
    bool FAutoSize = false;
    float FMinWidth = 100;
};

class TQKTableViewColumnList final : public QObject {
    Q_OBJECT

public:
    // onUpdate: what the owner does when columns are added, removed or changed.
    TQKTableViewColumnList(QObject* owner, std::function<void()> onUpdate);
    ~TQKTableViewColumnList() override;

    TQKTableViewColumn* Add();
    int Count() const { return int(FItems.size()); }
    TQKTableViewColumn* GetItem(int Index) const { return FItems.at(size_t(Index)).get(); }
    void SetItem(int Index, const TQKTableViewColumn& Value) { GetItem(Index)->Assign(Value); }
    void Delete(int Index);
    void Clear();
    // The list belongs to another control: the table that uses it does not free it.
    bool OwnerCollection() const { return FOwnerCollection; }
    void setOwnerCollection(bool Value) { FOwnerCollection = Value; }
    void setOnUpdate(std::function<void()> Value) { FOnUpdate = std::move(Value); }
    // Tells the owner that the columns changed.
    void UpdateComponent();

private:
    std::vector<std::unique_ptr<TQKTableViewColumn>> FItems;
    bool FOwnerCollection = false;
    std::function<void()> FOnUpdate;
};

// Fills the header with one cell per column, left to right; the columns keep their cells when
// linkCells. Returns the width of all columns.
float FillHeader(TQKHeader& Header, TQKTableViewColumnList& Columns, bool LinkCells);

class TQKTableView : public TControl {
    Q_OBJECT

public:
    // Area: the text area of the cell in picture pixels; clearing DefaultDraw leaves the cell
    // to the handler.
    using TQKTableDrawCellEvent = std::function<void(QObject* Sender, QPainter& Canvas, int Col, int Row,
                                                     QRectF& Area, const QString& Value, bool& DefaultDraw)>;
    using TQKTableOnGetValueEvent = std::function<void(QObject* Sender, int Col, int Row, QString& Value)>;
    using TQKTableCellClick = std::function<void(QObject* Sender, int Col, int Row, const QString& Value)>;

    explicit TQKTableView(QWidget* parent = nullptr);
    ~TQKTableView() override;

    TQKTableViewColumnList* Columns() const { return FColumns; }
    // Adopts a column list of another control (which keeps it).
    void setColumns(TQKTableViewColumnList* Value);
    TQKTableViewConfig* Config() const { return FConfig; }
    // Adopts a settings object of another control; no copy.
    void setFConfig(TQKTableViewConfig* Value) { FConfig = Value; }
    float FontSize() const { return FFontSize; }
    // The text size; a row lower than it grows to the size plus the cell padding.
    void setFontSize(float Value);
    TQKHeader* Header() const { return FHeader; }
    TQKScrollBox* Content() const { return FScroll; }

    // Takes a copy of the rows; the caller keeps its array.
    void LoadFromJson(const TJSONArray& List);
    void ClearData();
    // Shrinks the picture to one white pixel.
    void ClearBuffer();
    // Draws the rows in view into the picture; AutoSize lets it grow wider than the table;
    // Scale -1 is the display scale.
    void InvalidateBuffer(bool AutoSize, qreal Scale);
    // Asks for a repaint, drawing the picture again first when Invalidate.
    void UpdateBuffer(bool Invalidate);
    // The picture of the rows in view, no wider than the table; the table keeps it.
    const QImage& getBitmap(qreal Scale);
    // For OnCellDraw handlers: draws a picture centred in an area of the picture being drawn.
    void DrawBitmap(const QRectF& Area, const QImage& Bitmap);

    int RowCount() const { return FRowCount; }
    void setRowCount(int Value);
    int SelectedIndex() const { return FSelectedIndex; }
    void setSelectedIndex(int Value);
    // The row object selected; nullptr when there is none.
    TJSONObject* SelectedRow() const;
    const TJSONArray* Rows() const { return FList.get(); }
    const QVariant& Data() const { return FData; }
    void setData(const QVariant& Value);
    // While above 0, drawing the picture does nothing.
    int LockBuffer() const { return FLockBuffer; }
    void setLockBuffer(int Value) { FLockBuffer = Value; }
    TQKScrollBoxSides ScrollBars() const { return FScrollBars; }
    void setScrollBars(TQKScrollBoxSides Value);
    const QImage& Buffer() const { return FBuffer; }
    // Builds the header strip from the columns again.
    void CalculateCols();
    // A tap at a point of the rows (content coordinates).
    void SelectRowXY(float X, float Y);

    void SetOnCellDraw(TQKTableDrawCellEvent h) { FOnCellDraw = std::move(h); }
    void SetOnGetValue(TQKTableOnGetValueEvent h) { FOnGetValue = std::move(h); }
    void SetOnSelectionChange(TNotifyEvent h) { FOnSelectionChange = std::move(h); }
    void SetOnCellClick(TQKTableCellClick h) { FOnCellClick = std::move(h); }
    const TQKTableOnGetValueEvent& OnGetValue() const { return FOnGetValue; }
    const TQKTableCellClick& OnCellClick() const { return FOnCellClick; }
    const TNotifyEvent& OnSelectionChange() const { return FOnSelectionChange; }

protected:
    void Paint(QPainter& Canvas) override;

private:
    QString CellText(int Col, int Row, const TJSONObject* Object);
    void ScrollPaint(QPainter& Canvas);
    qreal ScrollTop() const;

    TQKHeader* FHeader;
    TQKScrollBox* FScroll;
    TControl* FPainter;
    TQKTableViewColumnList* FColumns;
    TQKTableViewConfig* FConfig;
    QImage FBuffer;
    TQKTableDrawCellEvent FOnCellDraw;
    std::unique_ptr<TJSONArray> FList;
    float FFontSize = 12;
    int FRowCount = 0;
    int FSelectedIndex = -1;
    TQKTableOnGetValueEvent FOnGetValue;
    QVariant FData;
    int FLockBuffer = 0;
    TQKScrollBoxSides FScrollBars{TQKScrollBox::bsVertical};
    TNotifyEvent FOnSelectionChange;
    TQKTableCellClick FOnCellClick;
    bool FInvalidateBuffer = true;
    bool FDownEvent = false;
    QPainter* FDrawing = nullptr; // the painter of the pass that is drawing, for DrawBitmap
};
