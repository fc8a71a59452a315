/*
 * Draws a grid of rows from a JSON array or from callbacks into an off-screen image, FBuffer,
 * which holds just the part in view, and copies that image to the screen when the scrolled area
 * paints. Changes to the columns or configuration go through CalculateCols, which rebuilds the
 * header and marks the image stale; ScrollPaint then redraws it through InvalidateBuffer before
 * copying. FPainter has the height of the whole content, so the scroll box has something to
 * scroll. A press and release on the scroll box become a row through SelectRowXY.
 */
#include "library/fmx/TableView.h"

#include "library/fmx/JSON.h"
#include "platform/text/NumberText.h"
#include "platform/ui/TextFont.h"

#include <QPainter>
#include <cmath>

namespace {

const QColor GridColor = QColor::fromRgba(0xFFD5D5D5);
const QColor BandColor = QColor::fromRgba(0xFFEEEEEE);
const QColor SelectedColor = QColor::fromRgba(0xFF4682B4);
const QString Ellipsis = QStringLiteral("...");

// Values other than Leading and Trailing count as centred.
int AlignmentFlags(TTextAlign horizontal, TTextAlign vertical) {
    const int h = horizontal == TTextAlign::Leading    ? Qt::AlignLeft
                  : horizontal == TTextAlign::Trailing ? Qt::AlignRight
                                                       : Qt::AlignHCenter;
    const int v = vertical == TTextAlign::Leading    ? Qt::AlignTop
                  : vertical == TTextAlign::Trailing ? Qt::AlignBottom
                                                     : Qt::AlignVCenter;
    return h | v | Qt::TextWordWrap;
}

// The text cut to the longest start that fits with "..." after it; empty when none does.
QString Shortened(const TTextFont& font, const QString& text, qreal width) {
    // Candidates are tried from the longest down, so the first that fits is the answer:
    // "Invoice..." and then "Invoic...".
    for (qsizetype n = text.size(); n >= 1; --n) {
        const QString candidate = text.left(n) + Ellipsis;
        if (font.HorizontalAdvance(candidate) <= width)
            return candidate;
    }
    return {};
}

} // namespace

TQKTableViewConfig::TQKTableViewConfig(QObject* owner, std::function<void()> onNotify)
    : QObject(owner), FOnNotify(std::move(onNotify)) {}

void TQKTableViewConfig::Notify() {
    if (FOnNotify)
        FOnNotify();
}

void TQKTableViewConfig::setRowSize(float Value) {
    FRowSize = Value;
    Notify();
}

void TQKTableViewConfig::setHeaderHeight(float Value) {
    FHeaderHeight = Value;
    Notify();
}

void TQKTableViewConfig::setHeaderVisible(bool Value) {
    FHeaderVisible = Value;
    Notify();
}

// The plain fields are copied first, so the notifications sent by the three setters below already
// see them.
void TQKTableViewConfig::Assign(const TQKTableViewConfig& Source) {
    FCellPadding = Source.FCellPadding;
    FGridLines = Source.FGridLines;
    FAlternateRowColor = Source.FAlternateRowColor;
    FExpandCol = Source.FExpandCol;
    setRowSize(Source.FRowSize);
    setHeaderHeight(Source.FHeaderHeight);
    setHeaderVisible(Source.FHeaderVisible);
}

// The count is read before the column joins the list, so the first one is Col1. Names can repeat:
// after deleting Col1 from Col1 to Col3, the next column added is Col3 again.
TQKTableViewColumn::TQKTableViewColumn(TQKTableViewColumnList* Collection)
    : FCollection(Collection), FName(QStringLiteral("Col%1").arg(Collection->Count() + 1)) {}

void TQKTableViewColumn::Changed() {
    FCollection->UpdateComponent();
}

void TQKTableViewColumn::setName(const QString& Value) {
    FName = Value;
    Changed();
}

void TQKTableViewColumn::setFieldName(const QString& Value) {
    FFieldName = Value;
    Changed();
}

// Negative widths become 0. Changed is not called here: InvalidateBuffer sets widths while it
// works, and a notification would rebuild the header and mark the image stale again.
void TQKTableViewColumn::setWidth(float Value) {
    FWidth = std::max(0.0f, Value);
    if (FControl)
        FControl->SetWidth(FWidth);
}

void TQKTableViewColumn::setHorzAlign(TTextAlign Value) {
    FHorzAlign = Value;
    Changed();
}

void TQKTableViewColumn::setVertAlign(TTextAlign Value) {
    FVertAlign = Value;
    Changed();
}

void TQKTableViewColumn::setDisplayFormat(const QString& Value) {
    FDisplayFormat = Value;
    Changed();
}

// The fields are assigned directly so that a single notification goes out at the end.
void TQKTableViewColumn::Assign(const TQKTableViewColumn& Source) {
    FName = Source.FName;
    FFieldName = Source.FFieldName;
    setWidth(Source.FWidth);
    FHorzAlign = Source.FHorzAlign;
    FVertAlign = Source.FVertAlign;
    FDisplayFormat = Source.FDisplayFormat;
    Changed();
}

TQKTableViewColumnList::TQKTableViewColumnList(QObject* owner, std::function<void()> onUpdate)
    : QObject(owner), FOnUpdate(std::move(onUpdate)) {}

TQKTableViewColumnList::~TQKTableViewColumnList() = default;

// The update runs before the caller can set the new column up, so it sees the column's defaults.
// The returned pointer stays valid as the list grows, because the list holds pointers to the
// columns; Delete and Clear end it.
TQKTableViewColumn* TQKTableViewColumnList::Add() {
    FItems.push_back(std::make_unique<TQKTableViewColumn>(this));
    UpdateComponent();
    return FItems.back().get();
}

// Index must be in range. Header cells carry raw column pointers, so the update that rebuilds them
// has to follow the erase directly.
void TQKTableViewColumnList::Delete(int Index) {
    FItems.erase(FItems.begin() + Index);
    UpdateComponent();
}

void TQKTableViewColumnList::Clear() {
    FItems.clear();
    UpdateComponent();
}

void TQKTableViewColumnList::UpdateComponent() {
    if (FOnUpdate)
        FOnUpdate();
}

// Returns the sum of the column widths: 100, 80 and 120 give 300. With LinkCells false the columns
// lose their link to a cell, so a later setWidth does not reach the header.
float FillHeader(TQKHeader& Header, TQKTableViewColumnList& Columns, bool LinkCells) {
    Header.Clear();
    float width = 0;
    for (int c = 0; c < Columns.Count(); ++c) {
        TQKTableViewColumn* column = Columns.GetItem(c);
        TQKHeaderItem* cell = Header.Add();
        cell->setText(column->Name());
        cell->SetWidth(column->Width());
        cell->SetData(column);
        column->setControl(LinkCells ? cell : nullptr);
        width += column->Width();
    }
    return width;
}

TQKTableView::TQKTableView(QWidget* parent) : TControl(parent) {
    // This callback and the one given to the column list both lead to CalculateCols, which uses
    // the header, the scroll box, the painter and the columns. No setter of either may be called
    // until these exist.
    FConfig = new TQKTableViewConfig(this, [this] { CalculateCols(); });
    FHeader = new TQKHeader(this);
    FHeader->SetAlign(TAlignLayout::Top);
    FHeader->SetHeight(28);
    FScroll = new TQKScrollBox(this);
    FScroll->SetAlign(TAlignLayout::Client);
    FScroll->SetOnMouseDown(
        [this](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, float, float) { FDownEvent = true; });
    FScroll->SetOnMouseUp([this](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, float X, float Y) {
        const bool down = FDownEvent;
        // Cleared even when the table is locked, so an old press cannot pair with a later release.
        // A release counts only after a press seen here.
        FDownEvent = false;
        if (!Locked() && down) {
            // The release comes in view coordinates; adding the scroll offset turns it into a
            // point of the whole content.
            const QPointF view = FScroll->ViewportPosition();
            SelectRowXY(float(X + view.x()), float(Y + view.y()));
        }
    });
    FPainter = new TControl(FScroll);
    // Presses have to reach the scroll box, where the handlers above are.
    FPainter->SetHitTest(false);
    FPainter->SetOnPaint([this](QObject*, QPainter& Canvas, const QRectF&) { ScrollPaint(Canvas); });
    FColumns = new TQKTableViewColumnList(this, [this] { CalculateCols(); });
    SetSize(300, 200);
}

TQKTableView::~TQKTableView() = default;

// A list owned by the table is freed later, through the event loop; one with another parent is
// left to its owner. Value must not be null, and the new list keeps the update callback it was
// made with.
void TQKTableView::setColumns(TQKTableViewColumnList* Value) {
    if (FColumns && FColumns->parent() == this)
        FColumns->deleteLater();
    FColumns = Value;
    FColumns->setOwnerCollection(true);
}

// The row grows only when it is lower than the font size: a row of 20 with font size 24 and
// padding 2 becomes 26. It is not shrunk for a smaller font.
void TQKTableView::setFontSize(float Value) {
    FFontSize = Value;
    if (FConfig->RowSize() < Value)
        FConfig->setRowSize(Value + FConfig->CellPadding());
}

void TQKTableView::LoadFromJson(const TJSONArray& List) {
    // A private copy: the caller may free or change its array.
    FList = std::make_unique<TJSONArray>(List.toString());
    // The count comes first because InvalidateBuffer draws by FRowCount. The -1 passed to it
    // stands for the table's own scale.
    setRowCount(FList->length());
    InvalidateBuffer(true, -1);
}

// With no rows InvalidateBuffer returns before touching the image, so the old rows would stay in
// it if it were not replaced here.
void TQKTableView::ClearData() {
    FList.reset();
    ClearBuffer();
    setRowCount(0);
}

void TQKTableView::ClearBuffer() {
    FBuffer = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
    FBuffer.fill(Qt::white);
}

// With false, the present image is merely shown again; with true, it is redrawn at the next paint.
void TQKTableView::UpdateBuffer(bool Invalidate) {
    if (Invalidate)
        FInvalidateBuffer = true;
    FPainter->update();
    update();
}

qreal TQKTableView::ScrollTop() const {
    return FScroll->ViewportPosition().y();
}

// The text passes three stages: the object's field, then OnGetValue, which can replace it, then
// the display format. A missing object or field gives an empty text.
QString TQKTableView::CellText(int Col, int Row, const TJSONObject* Object) {
    const TQKTableViewColumn* column = FColumns->GetItem(Col);
    QString text;
    if (Object && Object->has(column->FieldName()))
        text = Object->getString(column->FieldName());
    if (FOnGetValue)
        FOnGetValue(this, Col, Row, text);
    if (!column->DisplayFormat().isEmpty()) {
        const TFormatSettings& settings = FormatSettings();
        double value = 0;
        QString number = text;
        // The data uses a point, while parsing follows the process-wide settings: with a comma as
        // separator, "12.5" is read as "12,5". Text that is not a number, the empty one included,
        // shows as "0".
        number.replace(QLatin1Char('.'), settings.DecimalSeparator);
        text = TryStrToFloat(number, value, settings) ? FormatFloat(column->DisplayFormat(), value, settings)
                                                      : QStringLiteral("0");
    }
    return text;
}

// Works in three steps: settle the expanding column's width, draw the visible rows, then fit the
// auto-size columns to what was measured. Sizes in the table's units are multiplied by Scale to
// get image pixels. AutoSize false limits the total of the fixed columns to the table's width.
void TQKTableView::InvalidateBuffer(bool AutoSize, qreal Scale) {
    FInvalidateBuffer = false;
    if (Scale == -1)
        Scale = this->Scale();
    if (FLockBuffer > 0)
        return;
    const int count = FColumns->Count();
    const int expand = FConfig->ExpandCol();
    qreal total = 0;
    for (int c = 0; c < count; ++c)
        if (c != expand)
            total += FColumns->GetItem(c)->Width();
    if (!AutoSize && total > Width())
        total = Width();
    // The expanding column takes what the others leave: with 300 available and 80 + 60 in use it
    // gets 160, or 0 when nothing is left. This comes before the check for rows, so the header is
    // laid out in an empty table too.
    if (expand >= 0 && expand < count) {
        TQKTableViewColumn* column = FColumns->GetItem(expand);
        const TControl* strip = column->Control() ? column->Control()->ParentControl() : nullptr;
        const qreal available = strip ? strip->Width() : Width();
        const qreal rest = std::max<qreal>(0, available - total);
        column->setWidth(float(rest));
        total += rest;
    }
    if (FRowCount == 0)
        return;

    std::vector<qreal> widest(size_t(count), 0);
    const qreal rowSize = FConfig->RowSize();
    const qreal viewHeight = FScroll->Height();
    // At least one pixel each way, since an image without size is null and cannot be painted on.
    FBuffer = QImage(std::max(1, int(total * Scale)), std::max(1, int(Scale * viewHeight)),
                     QImage::Format_ARGB32_Premultiplied);
    FBuffer.fill(Qt::white);
    QPainter canvas(&FBuffer);
    // Lets DrawBitmap, when called from a cell-draw handler, use this painter; an image takes one
    // active painter at a time.
    FDrawing = &canvas;
    canvas.setRenderHint(QPainter::Antialiasing);
    const TTextFont font(this->font(), Scale * FFontSize);
    const QPen gridPen(GridColor, Scale);
    const qreal opacity = AbsoluteOpacity();
    const qreal bufferWidth = FBuffer.width();

    // Scrolled down by 70 with rows of 30 and a view of 200: first is 2, top starts at 60 - 70 =
    // -10, and extra is 7 + 1 = 8, so rows 2 to 10 are drawn. With 6 rows in total, extra drops to
    // 3 and the loop ends at row 5. Past the last row extra is negative and nothing is drawn.
    const qreal y = -ScrollTop();
    const int first = y >= 0 ? 0 : std::abs(int(y / rowSize));
    int extra = int(std::ceil(viewHeight / rowSize)) + 1;
    if (first + extra > FRowCount - 1)
        extra = FRowCount - first - 1;
    qreal top = Scale * (first * rowSize + y);
    for (int r = first; r <= first + extra; ++r, top += Scale * rowSize) {
        // Rows past the array (a count larger than the rows) are drawn empty.
        const TJSONObject* object = FList && r < FList->length() ? FList->optJSONObject(r) : nullptr;
        if (r % 2 == 1) {
            canvas.setOpacity(opacity);
            canvas.fillRect(
                QRectF(QPointF(0, top + Scale), QPointF(bufferWidth - Scale, top + Scale * rowSize - Scale)),
                BandColor);
        }
        qreal x = 0;
        for (int c = 0; c < count; ++c) {
            const TQKTableViewColumn* column = FColumns->GetItem(c);
            const qreal width = column->Width();
            const QRectF cell(Scale * x, top, Scale * width, Scale * rowSize);
            QRectF area = cell.adjusted(FConfig->CellPadding(), 1, -FConfig->CellPadding(), -1);
            QString text = CellText(c, r, object);
            bool defaultDraw = true;
            canvas.setOpacity(opacity);
            if (FOnCellDraw)
                FOnCellDraw(this, canvas, c, r, area, text, defaultDraw);
            if (defaultDraw) {
                // The whole text is measured before it is shortened, so an auto-size column can
                // grow to its full length. Cells that a handler drew itself are not measured.
                const qreal textWidth = font.HorizontalAdvance(text);
                widest[size_t(c)] = std::max(widest[size_t(c)], textWidth);
                if (textWidth > area.width())
                    text = Shortened(font, text, area.width());
                // Set again because the handler may have left another opacity on the painter.
                canvas.setOpacity(1);
                canvas.setPen(Qt::black);
                font.Draw(canvas, area, AlignmentFlags(column->HorzAlign(), column->VertAlign()), text);
            }
            if (FConfig->GridLines()) {
                canvas.setOpacity(opacity);
                canvas.setPen(gridPen);
                canvas.drawLine(QPointF(Scale * x, area.top()), QPointF(Scale * x, area.bottom()));
                // Cells draw their left edge; the last one also closes the row on the right.
                if (c == count - 1)
                    canvas.drawLine(QPointF(Scale * (x + width), area.top()),
                                    QPointF(Scale * (x + width), area.bottom()));
            }
            x += width;
        }
        // Painted after the cells at half opacity, so the text shows through the highlight.
        if (r == FSelectedIndex) {
            canvas.setOpacity(opacity / 2);
            canvas.fillRect(QRectF(0, top, bufferWidth, Scale * rowSize), SelectedColor);
        }
        if (FConfig->GridLines()) {
            canvas.setOpacity(opacity);
            canvas.setPen(gridPen);
            const qreal bottom = top + Scale * rowSize;
            canvas.drawLine(QPointF(0, bottom), QPointF(bufferWidth, bottom));
            if (r == 0)
                canvas.drawLine(QPointF(0, top), QPointF(bufferWidth, top));
        }
    }
    FDrawing = nullptr;
    canvas.end();

    // Done after the loop because the widths come from the rows just drawn, not from those out of
    // view. At scale 2, a text 280 pixels wide measures 140. Texts no wider than MinWidth change
    // nothing, and the image already drawn keeps the old widths.
    for (int c = 0; c < count; ++c) {
        TQKTableViewColumn* column = FColumns->GetItem(c);
        const qreal measured = widest[size_t(c)] / Scale;
        if (column->AutoSize() && measured != column->Width() && measured > column->MinWidth())
            column->setWidth(float(measured));
    }
}

// The reference is to the table's own buffer, which the next redraw replaces; copy the image to
// keep it.
const QImage& TQKTableView::getBitmap(qreal Scale) {
    InvalidateBuffer(false, Scale);
    return FBuffer;
}

// Centres the bitmap in Area: at scale 2, a 16 x 16 bitmap becomes 32 x 32 and lands at (34, 4) in
// an area of 100 x 40 at the origin. Outside a redraw it is painted straight onto the buffer and
// lasts until the next one.
void TQKTableView::DrawBitmap(const QRectF& Area, const QImage& Bitmap) {
    const qreal s = Scale();
    const QSizeF size(Bitmap.width() * s, Bitmap.height() * s);
    const QRectF target(Area.left() + (Area.width() - size.width()) / 2,
                        Area.top() + (Area.height() - size.height()) / 2, size.width(), size.height());
    if (FDrawing) {
        FDrawing->save();
        FDrawing->setOpacity(AbsoluteOpacity());
        FDrawing->drawImage(target, Bitmap);
        FDrawing->restore();
        return;
    }
    QPainter canvas(&FBuffer);
    canvas.setOpacity(AbsoluteOpacity());
    canvas.drawImage(target, Bitmap);
}

void TQKTableView::setRowCount(int Value) {
    // An unchanged count also keeps the selection; a new one clears it without firing
    // OnSelectionChange.
    if (Value == FRowCount)
        return;
    FSelectedIndex = -1;
    FRowCount = Value;
    // This height sets how far the box can scroll: 50 rows of 30 make 1500.
    FPainter->SetHeight(float(Value * FConfig->RowSize()));
    UpdateBuffer(false);
}

// The index is stored unchecked, and the event fires even when it has not changed. The rows are
// not marked stale here.
void TQKTableView::setSelectedIndex(int Value) {
    FSelectedIndex = Value;
    UpdateBuffer(false);
    if (FOnSelectionChange)
        FOnSelectionChange(this);
}

TJSONObject* TQKTableView::SelectedRow() const {
    // The row count can be larger than the array, so a selected index may have no object behind
    // it.
    if (FSelectedIndex < 0 || !FList || FSelectedIndex >= FList->length())
        return nullptr;
    return FList->optJSONObject(FSelectedIndex);
}

void TQKTableView::setData(const QVariant& Value) {
    FData = Value;
    FInvalidateBuffer = true;
}

void TQKTableView::setScrollBars(TQKScrollBoxSides Value) {
    FScrollBars = Value;
    FScroll->setScrollBars(Value);
}

void TQKTableView::CalculateCols() {
    FHeader->SetHeight(FConfig->HeaderHeight());
    FHeader->SetVisible(FConfig->HeaderVisible());
    const float width = FillHeader(*FHeader, *FColumns, FConfig->HeaderVisible());
    // At least as wide as the scroll box, even when the columns are narrower.
    FPainter->SetWidth(std::max(width, FScroll->Width()));
    // The rows drawn so far stand on the old columns.
    UpdateBuffer(true);
}

void TQKTableView::SelectRowXY(float X, float Y) {
    // Marked stale first because setSelectedIndex only asks for a repaint, which would show the
    // image with the old highlight.
    FInvalidateBuffer = true;
    // With rows of 30, a Y of 95 is row 3.
    const int row = int(Y / FConfig->RowSize());
    // Below the last row there is no row to select (in a paged grid it would be the next page's).
    if (row < 0 || row >= FRowCount) {
        UpdateBuffer(false);
        return;
    }
    // The click handler runs before the selection changes. It receives the field's raw text,
    // without OnGetValue or the display format. A point on the border of two columns counts for
    // the left one; right of the last column no click is reported, yet the row is selected.
    if (FOnCellClick) {
        float left = 0;
        for (int c = 0; c < FColumns->Count(); ++c) {
            const TQKTableViewColumn* column = FColumns->GetItem(c);
            if (left <= X && X <= left + column->Width()) {
                const TJSONObject* object =
                    FList && row < FList->length() ? FList->optJSONObject(row) : nullptr;
                const QString text = object && object->has(column->FieldName())
                                         ? object->getString(column->FieldName())
                                         : QString();
                FOnCellClick(this, c, row, text);
                break;
            }
            left += column->Width();
        }
    }
    setSelectedIndex(row);
}

void TQKTableView::ScrollPaint(QPainter& Canvas) {
    if (FInvalidateBuffer)
        InvalidateBuffer(true, Scale());
    if (FBuffer.isNull())
        return;
    const qreal scale = Scale();
    Canvas.setOpacity(1);
    // The canvas spans the whole content while the image holds just the view, so it is drawn at
    // the scroll offset, its width turned back from pixels to units.
    Canvas.drawImage(QRectF(0, ScrollTop(), FBuffer.width() / scale, FScroll->Height()), FBuffer);
}

// Gives the table a white ground wherever the rows do not reach.
void TQKTableView::Paint(QPainter& Canvas) {
    Canvas.fillRect(LocalRect(), Qt::white);
}
