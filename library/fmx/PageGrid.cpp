/*
 * Turns a JSON array and a few foreign controls into one row of numbered pages, the fixed ones
 * first and the pages of rows after them. A page change enters through setPageIndex, which either
 * shows the page at once with Move or draws the old and the new page side by side into one picture
 * and slides that on the cover until Finish brings the real controls back. The table keeps only
 * its page number and row count; GetValue works out from them which row of FData a cell shows.
 * FPageIndex changes only at the end of a slide, so during one it still names the old page.
 */
#include "library/fmx/PageGrid.h"

#include "library/fmx/JSON.h"

#include <QPainter>
#include <cmath>

namespace {
// A swipe on the table shorter than this is a scroll or a tap, not a page turn.
constexpr qreal SwipeDistance = 100;
} // namespace

int TQKPageGridFixedList::Add() {
    FControls.append(nullptr);
    return int(FControls.size()) - 1;
}

// Index must come from Add, as the list does not grow here. The list holds guarded pointers, so a
// control deleted elsewhere reads as null and its page is then skipped by the null checks below.
void TQKPageGridFixedList::setControl(int Index, TControl* Value) {
    FControls[Index] = Value;
    if (Value) {
        Value->SetVisible(false);
        Value->SetAlign(TAlignLayout::Client);
    }
}

TQKPageGrid::TQKPageGrid(QWidget* parent) : TControl(parent) {
    FSlide = new TQKPageSlide(this);
    FConfig = new TQKTableViewConfig(this, [this] { Refresh(); });
    FLayout = new TControl(this);
    FLayout->SetAlign(TAlignLayout::Client);
    FLayout->SetHitTest(false);
    FHeader = new TQKHeader(this);
    FHeader->SetAlign(TAlignLayout::Top);
    FHeader->SetHeight(28);
    FColumns = new TQKTableViewColumnList(this, [this] { Refresh(); });
    FFront = new TQKTableView(FLayout);
    FFront->setScrollBars({});
    FFront->setFConfig(FConfig);
    FFront->setColumns(FColumns);
    FFront->Content()->SetOnGesture(
        [this](QObject*, const TGestureEventInfo& info, bool&) { ContentGesture(info); });
    FFront->Content()->SetInteractiveGestures(Ui::igPan);
    FFront->SetOnGetValue([this](QObject*, int Col, int Row, QString& Value) { GetValue(Col, Row, Value); });
    FFront->SetOnCellClick([this](QObject*, int Col, int Row, const QString&) { CellClick(Col, Row); });
    FCover = new TQKPageCover(FLayout);
    FCover->SetVisible(false);
    SetInteractiveGestures(Ui::igPan);
    SetSize(300, 248);
    // The grid draws its own header; the table's stays hidden.
    FConfig->setHeaderVisible(false);
}

TQKPageGrid::~TQKPageGrid() {
    // The child objects are deleted after this body, and the config and the column list hold
    // callbacks to Refresh; the flag makes a late call return before it touches the header or the
    // table.
    FDestroying = true;
}

void TQKPageGrid::SetOnCellDraw(TQKTableView::TQKTableDrawCellEvent h) {
    FFront->SetOnCellDraw(std::move(h));
}

void TQKPageGrid::SetOnSelectionChange(TNotifyEvent h) {
    FFront->SetOnSelectionChange(std::move(h));
}

void TQKPageGrid::setFontSize(float Value) {
    FFront->setFontSize(Value);
}

void TQKPageGrid::Refresh() {
    if (FDestroying || !FHeader)
        return;
    FillHeader(*FHeader, *FColumns, true);
    if (FFront)
        FFront->CalculateCols();
}

// Counts whole rows only. With the constructor's height of 248 and header of 28, 220 remain, and a
// row size of 50 gives 4 rows. The result drops to zero or below when the grid is too low, so
// callers that divide by it must check.
int TQKPageGrid::RowsPerPage() const {
    return int(std::floor((Height() - FHeader->Height()) / FConfig->RowSize()));
}

int TQKPageGrid::PageCount() const {
    if (!FData)
        return FixedCount();
    const int perPage = RowsPerPage();
    // A grid lower than its header and one row holds no data page.
    if (perPage <= 0)
        return FixedCount();
    // The cast keeps integer division from dropping a part-filled last page: 23 rows at 10 a page
    // give 2.3, rounded up to 3, and 2 fixed pages make 5. An empty array leaves just the fixed
    // pages.
    return int(std::ceil(double(FData->length()) / perPage)) + FixedCount();
}

int TQKPageGrid::CalculatePageRows(int Page) const {
    if (Page < 0 || !FData || Page < FixedCount())
        return 0;
    const int start = (Page - FixedCount()) * RowsPerPage();
    // With 23 rows, 10 a page and 2 fixed pages, page 4 starts at row 20 and gets min(10, 3) = 3
    // rows. A page past the end has a negative rest, which becomes 0.
    return std::max(0, std::min(RowsPerPage(), FData->length() - start));
}

void TQKPageGrid::GetValue(int Col, int Row, QString& Value) {
    // The handler speaks first and the row's own field then overwrites its text, so the handler's
    // text stays only where the row lacks that field.
    if (FOnGetValue)
        FOnGetValue(this, Col, Row, Value);
    // The page comes from the table's data and not from FPageIndex, because DrawPage sets the
    // table to the new page while FPageIndex still names the old one.
    const int offset = FFront->Data().toInt() - FixedCount();
    if (offset < 0) {
        Value.clear();
        return;
    }
    const int row = offset * RowsPerPage() + Row;
    if (!FData || row >= FData->length()) {
        Value.clear();
        return;
    }
    const TJSONObject* object = FData->optJSONObject(row);
    const QString& field = FColumns->GetItem(Col)->FieldName();
    if (object && object->has(field))
        Value = object->getString(field);
}

void TQKPageGrid::CellClick(int Col, int Row) {
    QString text;
    // Row counts from the top of the page, so the rows of earlier pages are added. The result is
    // negative on a fixed page, which the test below turns into an empty text; the handler is
    // called in either case and gets the row as counted on the page.
    const int row = (FPageIndex - FixedCount()) * RowsPerPage() + Row;
    if (FData && row >= 0 && row < FData->length()) {
        const TJSONObject* object = FData->optJSONObject(row);
        const QString& field = FColumns->GetItem(Col)->FieldName();
        if (object && object->has(field))
            text = object->getString(field);
    }
    if (FOnCellClick)
        FOnCellClick(this, Col, Row, text);
}

TJSONObject* TQKPageGrid::SelectedItem() const {
    if (!FData || FFront->SelectedIndex() < 0)
        return nullptr;
    const int row = (FPageIndex - FixedCount()) * RowsPerPage() + FFront->SelectedIndex();
    return row >= 0 && row < FData->length() ? FData->optJSONObject(row) : nullptr;
}

void TQKPageGrid::setNData(const TJSONArray& Value) {
    // The copy is made by writing the array as text and parsing it again, so later changes to the
    // caller's array do not reach the grid.
    FData = std::make_unique<TJSONArray>(Value.toString());
    CalculateItems();
    if (FDots.Dots()) {
        FDots.SetPages(PageCount());
        FDots.ShowPage(0);
    }
}

void TQKPageGrid::Clear() {
    FFront->ClearData();
    FData.reset();
    FFront->setRowCount(0);
    FDots.SetPages(0);
}

void TQKPageGrid::First() {
    // Move is used because setPageIndex does nothing without data, while fixed pages can be shown
    // before any rows arrive.
    if (PageCount() > 0)
        Move(0);
    if (TQKDotz* dots = FDots.Dots()) {
        dots->setPages(PageCount());
        dots->setPageIndex(0);
    }
}

void TQKPageGrid::CalculateItems() {
    FFront->SetBounds(0, 0, FLayout->Width(), FLayout->Height());
    // Making the index equal to the wanted page leads setPageIndex to its branch without a slide.
    FPageIndex = 0;
    setPageIndex(0);
}

void TQKPageGrid::ShowDataPage(int Page) {
    FHeader->SetVisible(true);
    FFront->SetParent(FLayout);
    FFront->Position()->SetX(0);
    FFront->SetVisible(true);
    // The page number must be in place before the table asks for texts, since GetValue computes
    // the row from it.
    FFront->setData(Page);
    FFront->setRowCount(CalculatePageRows(Page));
    FFront->UpdateBuffer(true);
}

void TQKPageGrid::ShowFixedPage(int Page) {
    TControl* control = FFixedPages.Control(Page);
    if (!control)
        return;
    FFront->SetVisible(false);
    FHeader->SetVisible(false);
    control->SetParent(FLayout);
    control->SetVisible(true);
    control->SetOnGesture([this](QObject*, const TGestureEventInfo& info, bool&) { FixedGesture(info); });
}

// Value is not checked here and must lie between 0 and PageCount() - 1; a negative one would reach
// the list of fixed pages as an index.
void TQKPageGrid::Move(int Value) {
    FPageIndex = Value;
    for (int i = 0; i < FixedCount(); ++i)
        if (TControl* control = FFixedPages.Control(i); control && i != Value)
            control->SetVisible(false);
    if (Value >= FixedCount())
        ShowDataPage(Value);
    else
        ShowFixedPage(Value);
    FCover->SetVisible(false);
    if (FOnChange)
        FOnChange(this);
}

void TQKPageGrid::setDots(TQKDotz* Value) {
    FDots.LinkPaged(Value, this, &TQKPageGrid::FOnChange);
}

// Draws one page into the strip with the real table or control, whose state it changes. A data
// page leaves the table set to that page; a fixed control is shown just for its picture and hidden
// again.
void TQKPageGrid::DrawPage(QPainter& Canvas, int Page, qreal Left, const QImage& HeaderPicture, qreal Scale) {
    if (Page >= FixedCount()) {
        FFront->setData(Page);
        FFront->setRowCount(CalculatePageRows(Page));
        Canvas.drawImage(QPointF(Left, 0), HeaderPicture);
        const QImage& rows = FFront->getBitmap(Scale);
        Canvas.drawImage(QPointF(Left, HeaderPicture.height()), rows);
    } else if (TControl* control = FFixedPages.Control(Page)) {
        control->SetParent(FLayout);
        control->SetVisible(true);
        QImage shot = ScreenshotOf(*control, Scale);
        // The strip is measured in device pixels. At scale 2 a control 300 wide gives a picture of
        // 600 pixels, which would be drawn only 300 wide if it kept its ratio of 2.
        shot.setDevicePixelRatio(1);
        Canvas.drawImage(QPointF(Left, 0), shot);
        control->SetVisible(false);
    }
}

void TQKPageGrid::setPageIndex(int Value) {
    if (!FData || Moving())
        return;
    if (Value < -1)
        Value = -1;
    // Minus one asks for the first page anew. CalculateItems calls this method again with 0, so
    // the nesting ends there.
    if (Value == -1) {
        FPageIndex = -1;
        CalculateItems();
        FFront->UpdateBuffer(false);
        return;
    }
    if (Value >= PageCount())
        return;
    // The selection is a row number within the page, so keeping it would select an unrelated row
    // on the next page.
    FFront->setSelectedIndex(-1);
    FFront->SetBounds(0, 0, FLayout->Width(), FLayout->Height());
    FFront->SetVisible(true);
    if (FPageIndex < 0 || FPageIndex == Value) {
        Move(Value);
        return;
    }
    const qreal scale = Scale();
    const qreal width = FLayout->Width();
    const bool forward = Value > FPageIndex;
    // Two pages wide, in device pixels: a layout 300 wide at scale 2 gives 1200, with the right
    // page at 600. The least size of 1 keeps the image valid for the painter when the grid has no
    // area.
    QImage strip(std::max(1, int(scale * 2 * width)), std::max(1, int(scale * Height())),
                 QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::white);
    // The header is hidden on a fixed page but must be visible for its picture, which the data
    // pages in the strip need.
    FHeader->SetVisible(true);
    QImage header = ScreenshotOf(*FHeader, scale);
    header.setDevicePixelRatio(1);
    {
        QPainter canvas(&strip);
        // The new page must come last: Finish does not set the table's page again but relies on
        // what DrawPage left in it.
        const int pages[2] = {FPageIndex, Value};
        for (const int page : pages) {
            // The lower page lands on the left. From 2 to 3, page 3 is new and forward is true, so
            // it goes right; from 3 to 2, page 3 is old and forward is false, so it goes right
            // again.
            const bool right = (page == Value) == forward;
            DrawPage(canvas, page, right ? strip.width() / 2.0 : 0, header, scale);
        }
    }
    FHeader->SetVisible(false);
    FFront->SetVisible(false);
    for (int i = 0; i < FixedCount(); ++i)
        if (TControl* control = FFixedPages.Control(i))
            control->SetVisible(false);
    // Going back, the strip starts one page to the left, so its right half with the old page is in
    // view, and then moves to 0.
    FCover->SetBounds(forward ? 0 : float(-width), 0, float(strip.width() / scale),
                      float(strip.height() / scale));
    FCover->setBitmap(strip);
    FCover->SetVisible(true);
    FCover->BringToFront();
    FSlide->Run(FCover, forward ? 0 : float(-width), forward ? float(-width) : 0,
                [this, Value] { Finish(Value); });
}

void TQKPageGrid::Finish(int Value) {
    FPageIndex = Value;
    FDots.ShowPage(Value);
    if (Value >= FixedCount()) {
        FHeader->SetVisible(true);
        FFront->SetParent(FLayout);
    } else if (FFixedPages.Control(Value)) {
        ShowFixedPage(Value);
    }
    FCover->SetVisible(false);
    FFront->Position()->SetX(0);
    FFront->SetVisible(Value >= FixedCount());
    FFront->UpdateBuffer(true);
    if (FOnChange)
        FOnChange(this);
}

void TQKPageGrid::UpdateCache() {
    FFront->UpdateBuffer(true);
}

void TQKPageGrid::ClearCache() {
    FFront->ClearBuffer();
}

// Must be called for each pan event, since the start point is stored when the pan begins. Both
// points are in screen coordinates, and Distance is left alone until the end.
bool TQKPageGrid::SwipeEnded(const TGestureEventInfo& EventInfo, qreal& Distance) {
    const QPointF screen = window()->mapToGlobal(EventInfo.Location);
    if (EventInfo.IsBegin())
        FTapLocation = screen;
    if (!EventInfo.IsEnd())
        return false;
    Distance = screen.x() - FTapLocation.x();
    return true;
}

void TQKPageGrid::Turn(qreal Distance) {
    // The screens hear of every swipe, also one past the first or the last page.
    if (Distance < 0) {
        if (FOnPageNext)
            FOnPageNext(this);
        setPageIndex(FPageIndex + 1);
    } else {
        if (FOnPageBack)
            FOnPageBack(this);
        // On page 0 the next lower value would be -1, which setPageIndex takes as a wish to show
        // the first page anew.
        if (FPageIndex > 0)
            setPageIndex(FPageIndex - 1);
    }
}

void TQKPageGrid::ContentGesture(const TGestureEventInfo& EventInfo) {
    qreal d = 0;
    // SwipeEnded stands before the length test because it has to see the start of the pan, when d
    // is still 0.
    if (window() != this && EventInfo.GestureID == igiPan && SwipeEnded(EventInfo, d) &&
        std::abs(d) > SwipeDistance)
        Turn(d);
}

void TQKPageGrid::FixedGesture(const TGestureEventInfo& EventInfo) {
    qreal d = 0;
    // A fixed page turns only onward, for a move of more than 100 to the left, and without calling
    // the page handlers.
    if (EventInfo.GestureID == igiPan && SwipeEnded(EventInfo, d) && std::abs(d) > SwipeDistance && d < 0)
        setPageIndex(FPageIndex + 1);
}

void TQKPageGrid::CMGesture(const TGestureEventInfo& EventInfo) {
    TControl::CMGesture(EventInfo);
    qreal d = 0;
    // No least length is asked here, so a pan ending 5 to the left turns the page. While the table
    // is hidden, as during a slide, the pan is ignored.
    if (window() != this && EventInfo.GestureID == igiPan && FFront->Visible() && SwipeEnded(EventInfo, d))
        Turn(d);
}

void TQKPageGrid::Paint(QPainter& Canvas) {
    Canvas.fillRect(LocalRect(), Qt::white);
}
