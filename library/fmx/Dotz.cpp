/*
 * Draws a row of page squares and turns taps on them into page changes. getButtonInfo computes the
 * layout for both Paint and MouseDown, so the squares seen and the squares tapped agree.
 * TQKDotsLink joins the dots to a paged control: a tap travels through OnChange to goTo, and
 * ShowPage brings the control's page back to the dots.
 */
#include "library/fmx/Dotz.h"

#include <QPainter>
#include <cmath>

TQKDotz::TQKDotz(QWidget* parent) : TControl(parent) {
    SetSize(100, 20);
}

void TQKDotz::setPages(int Value) {
    FPages = Value;
    update();
}

void TQKDotz::setPageIndex(int Value) {
    bool canChange = true;
    // Locking skips only the question to the handler; the range check below still applies.
    if (!Locked() && FOnChange)
        FOnChange(this, FPageIndex, Value, canChange);
    if (canChange && Value != FPageIndex && Value >= 0 && Value <= FPages - 1) {
        FPageIndex = Value;
        update();
    }
}

void TQKDotz::setButtonSize(float Value) {
    FButtonSize = Value;
    update();
}

void TQKDotz::setPageColor(const QColor& Value) {
    FPageColor = Value;
    update();
}

void TQKDotz::setSelectedColor(const QColor& Value) {
    FSelectedColor = Value;
    update();
}

TQKDotz::TButtonInfo TQKDotz::getButtonInfo() const {
    TButtonInfo info;
    info.Size = FButtonSize;
    // One page has nowhere to turn to: a lone dot would only look like a stray square.
    info.Count = FPages > 1 ? FPages : 0;
    // Dots that don't fit shrink to 7. In a width of 100, size 10 with a gap of 3 has room for 7;
    // twelve pages therefore switch to size 7, and 10 dots are drawn.
    if (info.Count > int(std::floor(Width() / (info.Size + FButtonSpace)))) {
        info.Size = 7;
        info.Count = std::min(FPages, int(std::floor(Width() / (7 + FButtonSpace))));
    }
    // The gap after the last dot counts too: three dots of 10 take 39, so in a width of 100 the
    // first starts at 30.5.
    info.Left = (Width() - info.Count * (info.Size + FButtonSpace)) / 2;
    info.Top = (Height() - info.Size) / 2;
    return info;
}

void TQKDotz::Paint(QPainter& Canvas) {
    const TButtonInfo info = getButtonInfo();
    Canvas.setOpacity(AbsoluteOpacity());
    for (int i = 0; i < info.Count; ++i)
        Canvas.fillRect(QRectF(info.Left + i * (info.Size + FButtonSpace), info.Top, info.Size, info.Size),
                        i == FPageIndex ? FSelectedColor : FPageColor);
}

void TQKDotz::MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, float X, float Y) {
    TControl::MouseDown(Button, Shift, X, Y);
    const TButtonInfo info = getButtonInfo();
    if (Y < info.Top || Y > info.Top + info.Size)
        return;
    const float pitch = info.Size + FButtonSpace;
    // With a pitch of 13, a tap 20 past the left edge falls on dot 1, which spans 13 to 23.
    const int n = int(std::floor((X - info.Left) / pitch));
    if (X - info.Left > n * pitch + info.Size)
        return; // the gap after a dot
    setPageIndex(n);
    update();
}

void TQKDotsLink::Link(TQKDotz* Dots, std::function<bool()> moving, std::function<void(int)> goTo) {
    FDots = Dots;
    if (!Dots)
        return;
    // The handler present now is captured and wrapped, so it must be set before linking; a later
    // SetOnChange would drop the link.
    TQKDotz::TQKDotzChangeEvent kept = Dots->OnChange();
    Dots->SetOnChange([kept, moving, goTo](QObject* Sender, int OldPage, int NewPage, bool& CanChange) {
        if (kept)
            kept(Sender, OldPage, NewPage, CanChange);
        if (moving())
            CanChange = false;
        else
            goTo(NewPage);
    });
}

void TQKDotsLink::ShowPage(int Page) {
    if (!FDots)
        return;
    // While locked the dots don't call OnChange, so showing a page doesn't turn the control again
    // through goTo.
    FDots->SetLocked(true);
    FDots->setPageIndex(Page);
    FDots->SetLocked(false);
}

void TQKDotsLink::SetPages(int Pages) {
    if (FDots)
        FDots->setPages(Pages);
}
