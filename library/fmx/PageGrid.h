#pragma once
// A JSON array of rows shown as pages of a table: as many rows a page as fit under the header,
// turned by a horizontal swipe or the page dots with a slide, after optional fixed leading
// pages that each show a control of the screen. One table view serves every data page and
// reads its texts from the grid's rows on demand. User-interface thread only.

#include "library/fmx/PageItems.h"
#include "library/fmx/TableView.h"

#include <QPointer>
#include <memory>

class TJSONArray;
class TJSONObject;

// The controls shown as the fixed leading pages; not owned.
class TQKPageGridFixedList final {
public:
    // A new fixed page; its control is given later with setControl.
    int Add();
    int Count() const { return int(FControls.size()); }
    TControl* Control(int Index) const { return FControls.at(Index); }
    // Hides the control and makes it fill the page area when shown.
    void setControl(int Index, TControl* Value);

private:
    QList<QPointer<TControl>> FControls;
};

class TQKPageGrid : public TControl {
    Q_OBJECT

public:
    explicit TQKPageGrid(QWidget* parent = nullptr);
    ~TQKPageGrid() override;

    TQKTableView* TableView() const { return FFront; }
    TQKTableViewColumnList* Columns() const { return FColumns; }
    TQKTableViewConfig* Config() const { return FConfig; }
    TQKHeader* Header() const { return FHeader; }
    TQKPageGridFixedList& FixedPages() { return FFixedPages; }
    const TJSONArray* Data() const { return FData.get(); }
    // Takes a copy of the rows (the caller keeps its array) and shows the first page.
    void setNData(const TJSONArray& Value);
    void Clear();
    // Goes to the first page, also on the dots.
    void First();
    // Shows a page at once, without a slide.
    void Move(int Value);
    void CalculateItems();
    int PageIndex() const { return FPageIndex; }
    void setPageIndex(int Value);
    int PageCount() const;
    int RowsPerPage() const;
    // The row object selected on the shown page; nullptr when there is none.
    TJSONObject* SelectedItem() const;
    bool Moving() const { return FSlide->Running(); }
    TQKDotz* Dots() const { return FDots.Dots(); }
    void setDots(TQKDotz* Value);
    // Runs the grid's own swipe handling (for gestures of a fixed page's inner controls).
    void ProcessGesture(const TGestureEventInfo& EventInfo) { CMGesture(EventInfo); }
    void UpdateCache();
    void ClearCache();
    // Builds the header from the columns again.
    void Refresh();
    void setFontSize(float Value);

    void SetOnChange(TNotifyEvent h) { FOnChange = std::move(h); }
    void SetOnCellDraw(TQKTableView::TQKTableDrawCellEvent h);
    void SetOnGetValue(TQKTableView::TQKTableOnGetValueEvent h) { FOnGetValue = std::move(h); }
    void SetOnSelectionChange(TNotifyEvent h);
    void SetOnCellClick(TQKTableView::TQKTableCellClick h) { FOnCellClick = std::move(h); }
    void SetOnPageNext(TNotifyEvent h) { FOnPageNext = std::move(h); }
    void SetOnPageBack(TNotifyEvent h) { FOnPageBack = std::move(h); }

    void CMGesture(const TGestureEventInfo& EventInfo) override;

protected:
    void Paint(QPainter& Canvas) override;

private:
    int FixedCount() const { return FFixedPages.Count(); }
    int CalculatePageRows(int Page) const;
    void GetValue(int Col, int Row, QString& Value);
    void CellClick(int Col, int Row);
    void ShowFixedPage(int Page);
    void ShowDataPage(int Page);
    void Finish(int Value);
    // The horizontal distance of a swipe when it ends; nothing before.
    bool SwipeEnded(const TGestureEventInfo& EventInfo, qreal& Distance);
    // Turns a page by a swipe's distance: back for a move to the right (or none), else on.
    void Turn(qreal Distance);
    void ContentGesture(const TGestureEventInfo& EventInfo);
    void FixedGesture(const TGestureEventInfo& EventInfo);
    void DrawPage(QPainter& Canvas, int Page, qreal Left, const QImage& HeaderPicture, qreal Scale);

    TQKTableView* FFront;
    std::unique_ptr<TJSONArray> FData;
    int FPageIndex = -1;
    QPointF FTapLocation;
    TNotifyEvent FOnChange;
    TQKTableView::TQKTableOnGetValueEvent FOnGetValue;
    TQKTableViewColumnList* FColumns;
    TQKPageCover* FCover;
    TQKHeader* FHeader;
    TControl* FLayout;
    TQKTableViewConfig* FConfig;
    TNotifyEvent FOnPageNext, FOnPageBack;
    TQKTableView::TQKTableCellClick FOnCellClick;
    TQKPageGridFixedList FFixedPages;
    TQKPageSlide* FSlide;
    TQKDotsLink FDots;
    bool FDestroying = false;
};
