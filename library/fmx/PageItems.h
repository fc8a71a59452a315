#pragma once
// Paged lists: ready-made item controls shown a page at a time (as many as fit in the list's
// height), turned by a horizontal swipe or the page dots with a slide between pages; and the
// picture layer and the slide that the paged grid shares. User-interface thread only.

#include "library/fmx/Dotz.h"

#include <QImage>
#include <QPointer>

class QVariantAnimation;

// The picture of two pages side by side that a slide moves across the list.
class TQKPageCover final : public TControl {
    Q_OBJECT

public:
    explicit TQKPageCover(QWidget* parent = nullptr);
    void setBitmap(const QImage& Value);
    const QImage& Bitmap() const { return FBitmap; }

protected:
    void Paint(QPainter& Canvas) override;

private:
    QImage FBitmap;
};

// Moves a cover from one X to another over a short time, then finishes. Stopped and dropped
// with its owner, so a list freed during a slide finishes nothing.
class TQKPageSlide final : public QObject {
    Q_OBJECT

public:
    explicit TQKPageSlide(QObject* owner);

    void Run(TControl* Cover, float FromX, float ToX, std::function<void()> Finish);
    bool Running() const;
    // How long a slide takes, in milliseconds (process-wide; tests shorten it).
    static int Duration();
    static void SetDuration(int Milliseconds);

private:
    QVariantAnimation* FAnimation;
};

// Draws a control as the screen shows it, in device pixels at the scale.
QImage ScreenshotOf(QWidget& Control, qreal Scale);

class TQKPageItems : public TControl {
    Q_OBJECT

public:
    explicit TQKPageItems(QWidget* parent = nullptr);

    // Appends an item; the list owns it. Nothing is placed until CalculateItems.
    void AddItem(TControl* Item);
    // Frees every item; the page stays.
    void Clear();
    // Lays the current page out.
    void CalculateItems();
    int ItemsPerPage() const;
    int PageCount() const;
    int PageIndex() const { return FPageIndex; }
    // Turns to a page within 0 .. PageCount - 1, with a slide from another page.
    void setPageIndex(int Value);
    float ItemHeight() const { return FItemHeight; }
    void setItemHeight(float Value);
    TQKDotz* Dots() const { return FDots.Dots(); }
    void setDots(TQKDotz* Value);
    bool Moving() const { return FSlide->Running(); }
    TControl* Front() const { return FFront; }
    int Count() const { return int(FComponentList.size()); }

    // Moves the items of a page onto a layout, taking the ones it holds off first.
    void LoadPage(int Page, TControl* Layout);

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent h) { FOnChange = std::move(h); }
    void SetOnLoadItem(TNotifyEvent h) { FOnLoadItem = std::move(h); }
    void SetOnUnloadItem(TNotifyEvent h) { FOnUnloadItem = std::move(h); }

    void CMGesture(const TGestureEventInfo& EventInfo) override;

protected:
    void Resize() override;

private:
    void ChangePage(int Value);
    void Finish(int Value);

    TControl* FFront;
    TQKPageCover* FCover;
    TControl* FStore; // holds the items that are on no page
    QList<QPointer<TControl>> FComponentList;
    int FPageIndex = 0;
    float FItemHeight = 22;
    QPointF FTapLocation;
    TNotifyEvent FOnChange, FOnLoadItem, FOnUnloadItem;
    TQKPageSlide* FSlide;
    TQKDotsLink FDots;
};
