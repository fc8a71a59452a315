/*
 * Shows a list of controls a page at a time and provides the cover, the slide and the screenshot
 * that the page grid uses as well. Items wait in a hidden store; LoadPage moves those of one page
 * into the front control and sends the previous ones back. To change the page, ChangePage loads
 * the old and the new page in turn, takes a picture of each and lets the slide move the joined
 * picture, and Finish then uncovers the front control. Calls to setPageIndex are ignored until the
 * slide is over.
 */
#include "library/fmx/PageItems.h"

#include <QPainter>
#include <QVariantAnimation>
#include <cmath>

namespace {
// Shared by all slides and read when one starts, so a change takes effect with the next Run.
int SlideMilliseconds = 200;
// A slide picture larger than this on a side is not made; the page changes at once.
constexpr int LargestSlidePicture = 4096;
} // namespace

TQKPageCover::TQKPageCover(QWidget* parent) : TControl(parent) {
    // In front while a slide runs: a tap then lands on the moving picture and changes nothing.
    SetHitTest(true);
}

void TQKPageCover::setBitmap(const QImage& Value) {
    FBitmap = Value;
    update();
}

void TQKPageCover::Paint(QPainter& Canvas) {
    // The white ground is painted before the opacity is set, so only the picture fades and nothing
    // behind the cover shows through.
    Canvas.fillRect(LocalRect(), Qt::white);
    Canvas.setOpacity(AbsoluteOpacity());
    Canvas.drawImage(LocalRect(), FBitmap);
}

TQKPageSlide::TQKPageSlide(QObject* owner) : QObject(owner), FAnimation(new QVariantAnimation(this)) {}

int TQKPageSlide::Duration() {
    return SlideMilliseconds;
}

void TQKPageSlide::SetDuration(int Milliseconds) {
    // The animation does not accept a negative duration, so zero and below become 1.
    SlideMilliseconds = std::max(1, Milliseconds);
}

bool TQKPageSlide::Running() const {
    return FAnimation->state() == QAbstractAnimation::Running;
}

void TQKPageSlide::Run(TControl* Cover, float FromX, float ToX, std::function<void()> Finish) {
    // Drops the connections of the last run; otherwise its Finish would be called again at the end
    // of this one, with the old page number.
    FAnimation->disconnect(this);
    FAnimation->setStartValue(qreal(FromX));
    FAnimation->setEndValue(qreal(ToX));
    FAnimation->setDuration(SlideMilliseconds);
    // The cover may be deleted while the slide runs, so the callback holds a guarded pointer
    // instead of the bare one.
    const QPointer<TControl> cover = Cover;
    connect(FAnimation, &QVariantAnimation::valueChanged, this, [cover](const QVariant& x) {
        if (cover)
            cover->Position()->SetX(x.toFloat());
    });
    connect(FAnimation, &QVariantAnimation::finished, this, std::move(Finish));
    Cover->Position()->SetX(FromX);
    FAnimation->start();
}

QImage ScreenshotOf(QWidget& Control, qreal Scale) {
    // The image has Scale pixels for each unit of the control, and the ratio set below lets render
    // go on counting in units: 200 wide at scale 2 gives 400 pixels.
    QImage shot(Control.size() * Scale, QImage::Format_ARGB32_Premultiplied);
    shot.setDevicePixelRatio(Scale);
    shot.fill(Qt::white);
    Control.render(&shot);
    return shot;
}

TQKPageItems::TQKPageItems(QWidget* parent) : TControl(parent) {
    FSlide = new TQKPageSlide(this);
    FStore = new TControl(this);
    FStore->SetVisible(false);
    FFront = new TControl(this);
    FFront->SetHitTest(false);
    FCover = new TQKPageCover(this);
    FCover->SetVisible(false);
    SetInteractiveGestures(Ui::igPan);
    SetSize(200, 200);
}

void TQKPageItems::AddItem(TControl* Item) {
    // The item stays hidden with the store until CalculateItems or a page change loads its page.
    Item->SetParent(FStore);
    FComponentList.append(Item);
}

void TQKPageItems::Clear() {
    for (const QPointer<TControl>& item : std::as_const(FComponentList))
        if (item) {
            item->SetParent(nullptr);
            // Deletion waits for the event loop, so an item whose own event led to this call is
            // still alive when that event returns.
            item->deleteLater();
        }
    FComponentList.clear();
}

int TQKPageItems::ItemsPerPage() const {
    return FItemHeight > 0 ? int(std::floor(Height() / FItemHeight)) : 0;
}

int TQKPageItems::PageCount() const {
    const int perPage = ItemsPerPage();
    // A list lower than one item holds no page.
    if (perPage <= 0 || FComponentList.isEmpty())
        return 0;
    // At a height of 200 and items 60 high, 3 fit; 7 items then make 7 / 3, rounded up to 3 pages.
    return int(std::ceil(double(FComponentList.size()) / perPage));
}

void TQKPageItems::LoadPage(int Page, TControl* Layout) {
    if (!Layout)
        return;
    // The loop relies on SetParent taking the item out of the layout. It runs before the page is
    // checked, so a negative page simply empties the layout.
    while (!Layout->Controls().isEmpty()) {
        TControl* item = Layout->Controls().first();
        if (FOnUnloadItem)
            FOnUnloadItem(item);
        item->SetParent(FStore);
    }
    const int perPage = ItemsPerPage();
    if (Page < 0 || perPage <= 0)
        return;
    const int first = Page * perPage;
    // Page 2 with 3 items a page and 7 in all runs from 6 to min(8, 6), a single item. Past the
    // end, last is below first and nothing is loaded.
    const int last = std::min(first + perPage - 1, int(FComponentList.size()) - 1);
    float y = 0;
    for (int i = first; i <= last; ++i) {
        TControl* item = FComponentList[i];
        // A deleted item leaves no gap, as y does not move on, though it still counts as one of
        // the page's items.
        if (!item)
            continue;
        if (FOnLoadItem)
            FOnLoadItem(item);
        item->SetParent(Layout);
        item->SetBounds(0, y, Width(), FItemHeight);
        y += FItemHeight;
    }
}

void TQKPageItems::CalculateItems() {
    LoadPage(FPageIndex, FFront);
    FFront->SetBounds(0, 0, Width(), Height());
    // A greater height can leave the shown page past the end, such as page 4 when 3 remain; the
    // last page then takes its place. Without pages the value is -1, which setPageIndex ignores.
    if (FPageIndex >= PageCount())
        setPageIndex(PageCount() - 1);
}

void TQKPageItems::setItemHeight(float Value) {
    FItemHeight = Value;
    CalculateItems();
}

void TQKPageItems::setDots(TQKDotz* Value) {
    FDots.LinkPaged(Value, this, &TQKPageItems::FOnChange);
}

void TQKPageItems::setPageIndex(int Value) {
    if (Value < 0 || Value >= PageCount() || Moving())
        return;
    if (FPageIndex < 0 || FPageIndex == Value) {
        CalculateItems();
        return;
    }
    ChangePage(Value);
}

void TQKPageItems::ChangePage(int Value) {
    const qreal scale = Scale();
    const QSize strip(int(scale * 2 * Width()), int(scale * Height()));
    // At scale 2 a list 1500 wide would need 6000 pixels, so its page changes without a slide.
    if (strip.width() > LargestSlidePicture || strip.height() > LargestSlidePicture) {
        LoadPage(Value, FFront);
        FPageIndex = Value;
        FDots.ShowPage(Value);
        if (FOnChange)
            FOnChange(this);
        return;
    }
    const bool forward = Value > FPageIndex;
    QImage picture(strip, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    {
        QPainter canvas(&picture);
        canvas.setOpacity(AbsoluteOpacity());
        // The lower page on the left, the higher on the right; the new page is drawn last.
        const int pages[2] = {FPageIndex, Value};
        for (const int page : pages) {
            const bool right = (page == Value) == forward;
            FFront->SetVisible(true);
            FFront->Position()->SetX(0);
            // Since the new page is loaded last, the front control already holds it when Finish
            // shows it again. The load and unload handlers therefore run for the items of both
            // pages.
            LoadPage(page, FFront);
            const QImage shot = ScreenshotOf(*FFront, scale);
            canvas.drawImage(QPointF(right ? strip.width() / 2.0 : 0, 0), shot.copy());
        }
    }
    FFront->SetVisible(false);
    picture.setDevicePixelRatio(1);
    FCover->SetBounds(forward ? 0 : -Width(), 0, float(strip.width() / scale), float(strip.height() / scale));
    FCover->setBitmap(picture);
    FCover->SetVisible(true);
    FCover->BringToFront();
    FFront->SetLocked(true);
    FSlide->Run(FCover, forward ? 0 : -Width(), forward ? -Width() : 0, [this, Value] { Finish(Value); });
}

void TQKPageItems::Finish(int Value) {
    // The index and the dots are set before FOnChange runs, so a handler that asks for the page
    // gets the new one.
    FPageIndex = Value;
    FDots.ShowPage(Value);
    FCover->SetVisible(false);
    FFront->Position()->SetX(0);
    FFront->SetVisible(true);
    FFront->SetLocked(false);
    if (FOnChange)
        FOnChange(this);
}

void TQKPageItems::Resize() {
    TControl::Resize();
    // The height decides how many items fit, so the page has to be filled again.
    CalculateItems();
}

void TQKPageItems::CMGesture(const TGestureEventInfo& EventInfo) {
    TControl::CMGesture(EventInfo);
    if (window() == this || EventInfo.GestureID != igiPan)
        return;
    const QPointF screen = window()->mapToGlobal(EventInfo.Location);
    if (EventInfo.IsBegin())
        FTapLocation = screen;
    else if (EventInfo.IsEnd()) {
        // There is no least length: a pan that ends where it began counts as a move back. Past the
        // last page, setPageIndex refuses the value.
        if (screen.x() - FTapLocation.x() < 0)
            setPageIndex(FPageIndex + 1);
        else if (FPageIndex > 0)
            setPageIndex(FPageIndex - 1);
    }
}
