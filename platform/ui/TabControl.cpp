#include "platform/ui/TabControl.h"

#include "platform/ui/TextFont.h"

#include <QPainter>

// The bar of tabs: draws them and turns a tap into the choice of a page.
class TTabBar final : public TControl {
public:
    explicit TTabBar(TTabControl* owner) : TControl(owner), FOwner(owner) {}

protected:
    void Paint(QPainter& canvas) override { FOwner->PaintBar(canvas, LocalRect()); }
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y) override {
        TControl::MouseUp(button, shift, x, y);
        if (!IsTapRelease(button, x, y))
            return;
        TTabItem* tab = FOwner->Tab(FOwner->TabAt(x));
        if (!tab)
            return;
        FOwner->SetActiveTab(tab);
        if (tab->OnClick())
            tab->OnClick()(tab);
    }

private:
    TTabControl* FOwner;
};

TTabItem::TTabItem(TTabControl* owner) : TControl(owner), FOwner(owner) {
    SetAlign(TAlignLayout::Client);
}

void TTabItem::SetText(const QString& Value) {
    FText = Value;
    FOwner->FBar->update();
}

int TTabItem::Index() const {
    return int(FOwner->FTabs.indexOf(const_cast<TTabItem*>(this)));
}

TTabControl::TTabControl(QWidget* parent) : TControl(parent), FBar(new TTabBar(this)) {
    FBar->SetAlign(TAlignLayout::Top);
    FBar->SetHeight(FTabHeight);
}

TTabItem* TTabControl::AddTab(const QString& Text) {
    auto* tab = new TTabItem(this);
    tab->SetText(Text);
    FTabs.append(tab);
    if (FTabIndex < 0)
        FTabIndex = 0;
    ShowActive();
    return tab;
}

void TTabControl::SetTabIndex(int Value) {
    if (Value < 0 || Value >= TabCount() || Value == FTabIndex)
        return;
    FTabIndex = Value;
    ShowActive();
    if (FOnChange)
        FOnChange(this);
}

void TTabControl::SetActiveTab(TTabItem* Value) {
    SetTabIndex(int(FTabs.indexOf(Value)));
}

void TTabControl::SetTabPosition(TTabPosition Value) {
    FTabPosition = Value;
    FBar->SetVisible(Value != TTabPosition::None);
    if (Value != TTabPosition::None)
        FBar->SetAlign(Value == TTabPosition::Top ? TAlignLayout::Top : TAlignLayout::Bottom);
    Realign();
}

void TTabControl::SetTabHeight(float Value) {
    FTabHeight = Value;
    FBar->SetHeight(Value);
}

void TTabControl::SetTabColors(const QColor& Active, const QColor& Inactive, const QColor& ActiveText,
                               const QColor& InactiveText) {
    FActive = Active;
    FInactive = Inactive;
    FActiveText = ActiveText;
    FInactiveText = InactiveText;
    FBar->update();
}

void TTabControl::SetTabFontSize(float Value) {
    FFontSize = Value;
    FBar->update();
}

int TTabControl::TabAt(float X) const {
    if (FTabs.isEmpty() || FBar->Width() <= 0 || X < 0 || X >= FBar->Width())
        return -1;
    return std::min(TabCount() - 1, int(X / (FBar->Width() / float(TabCount()))));
}

void TTabControl::ShowActive() {
    BeginUpdate();
    for (int i = 0; i < TabCount(); ++i)
        FTabs[i]->SetVisible(i == FTabIndex);
    EndUpdate();
    Realign();
    FBar->update();
}

void TTabControl::PaintBar(QPainter& canvas, const QRectF& area) const {
    canvas.fillRect(area, FInactive);
    if (FTabs.isEmpty())
        return;
    const qreal w = area.width() / FTabs.size();
    QFont base = font();
    base.setBold(true);
    const TTextFont fonte(base, FFontSize);
    for (int i = 0; i < FTabs.size(); ++i) {
        const QRectF r(area.left() + i * w, area.top(), w, area.height());
        const bool active = i == FTabIndex;
        if (active) {
            canvas.fillRect(r, FActive);
            // The active tab is marked on the side that faces its page.
            const qreal y = FTabPosition == TTabPosition::Bottom ? r.top() : r.bottom() - 3;
            canvas.fillRect(QRectF(r.left(), y, r.width(), 3), FActiveText);
        }
        canvas.setPen(active ? FActiveText : FInactiveText);
        fonte.Draw(canvas, r, Qt::AlignCenter, FTabs[i]->Text());
        if (i > 0) {
            canvas.setPen(QPen(FInactiveText, 0));
            canvas.drawLine(QPointF(r.left(), r.top() + 8), QPointF(r.left(), r.bottom() - 8));
        }
    }
}
