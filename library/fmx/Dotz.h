#pragma once
// The row of page dots under a paged list: one square per page, the current one highlighted,
// tappable, with a change event that may refuse the change. User-interface thread only.

#include "platform/ui/Control.h"

#include <QColor>
#include <QPointer>

class TQKDotz final : public TControl {
    Q_OBJECT

public:
    // Asked before the page changes; clearing CanChange refuses it.
    using TQKDotzChangeEvent =
        std::function<void(QObject* Sender, int OldPage, int NewPage, bool& CanChange)>;
    // Where the dots lie: the side of one, the first one's corner and how many are drawn.
    struct TButtonInfo {
        float Size = 0;
        float Left = 0;
        float Top = 0;
        int Count = 0;
    };

    explicit TQKDotz(QWidget* parent = nullptr);

    int Pages() const { return FPages; }
    void setPages(int Value);
    int PageIndex() const { return FPageIndex; }
    // Asks OnChange (unless locked), then moves to a page within 0 .. Pages - 1.
    void setPageIndex(int Value);
    float ButtonSize() const { return FButtonSize; }
    void setButtonSize(float Value);
    void setPageColor(const QColor& Value);
    void setSelectedColor(const QColor& Value);
    TButtonInfo getButtonInfo() const;

    const TQKDotzChangeEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TQKDotzChangeEvent h) { FOnChange = std::move(h); }

    void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, float X, float Y) override;

protected:
    void Paint(QPainter& Canvas) override;

private:
    int FPages = 1;
    int FPageIndex = 0;
    float FButtonSize = 10;
    float FButtonSpace = 3;
    QColor FPageColor = QColor::fromRgba(0xFFBFBFBF);
    QColor FSelectedColor = QColor::fromRgba(0xFF3399FF);
    TQKDotzChangeEvent FOnChange;
};

// Links dots to a paged control: a tap on a dot runs the dots' own handler first and then
// turns the control to that page, refused while a slide runs. User-interface thread only.
class TQKDotsLink final {
public:
    // moving: whether a slide runs; goTo: turns the control to a page.
    void Link(TQKDotz* Dots, std::function<bool()> moving, std::function<void(int)> goTo);
    // Links a paged control (Moving(), setPageIndex) whose change event, held in the member
    // OnChange, stays quiet while a dot turns the page; safe when the control goes first.
    template <class TPaged> void LinkPaged(TQKDotz* Dots, TPaged* Paged, TNotifyEvent TPaged::*OnChange) {
        const QPointer<TPaged> self = Paged;
        Link(
            Dots, [self] { return self && self->Moving(); },
            [self, OnChange](int page) {
                if (!self)
                    return;
                TNotifyEvent change = std::move((*self).*OnChange);
                (*self).*OnChange = {};
                self->setPageIndex(page);
                if (self)
                    (*self).*OnChange = std::move(change);
            });
    }
    TQKDotz* Dots() const { return FDots; }
    // Shows a page on the dots without asking anyone.
    void ShowPage(int Page);
    void SetPages(int Pages);

private:
    QPointer<TQKDotz> FDots;
};
