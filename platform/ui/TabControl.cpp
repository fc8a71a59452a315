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

void TTabItem::SetIcon(const QPixmap& Value) {
    FIcon = Value;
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
    if (Value < 0 || Value >= TabCount() || Value == FTabIndex || !FTabs[Value]->FTabVisible)
        return;
    FTabIndex = Value;
    ShowActive();
    if (FOnChange)
        FOnChange(this);
}

void TTabControl::SetActiveTab(TTabItem* Value) {
    SetTabIndex(int(FTabs.indexOf(Value)));
}

void TTabControl::SetTabVisible(TTabItem* Tab, bool Visible) {
    if (!Tab || Tab->FTabVisible == Visible)
        return;
    Tab->FTabVisible = Visible;
    if (!Visible && Tab == ActiveTab()) {
        const QList<TTabItem*> offered = VisibleTabs();
        FTabIndex = -1;
        if (!offered.isEmpty())
            SetTabIndex(int(FTabs.indexOf(offered.first())));
        else
            ShowActive();
    }
    FBar->update();
}

QList<TTabItem*> TTabControl::VisibleTabs() const {
    QList<TTabItem*> offered;
    for (TTabItem* tab : FTabs)
        if (tab->FTabVisible)
            offered << tab;
    return offered;
}

QRectF TTabControl::TabRect(int Index) const {
    const QList<TTabItem*> offered = VisibleTabs();
    const int position = int(offered.indexOf(Tab(Index)));
    if (position < 0)
        return {};
    const qreal w = FBar->Width() / offered.size();
    return {position * w, 0, w, FBar->Height()};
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
    const QList<TTabItem*> offered = VisibleTabs();
    if (offered.isEmpty())
        return -1;
    const int position = std::min(int(offered.size()) - 1, int(X / (FBar->Width() / float(offered.size()))));
    return int(FTabs.indexOf(offered[position]));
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
    QFont base = font();
    base.setBold(true);
    // Captions too long for their tab share one smaller size, down to 8, and are cut beyond that.
    qreal size = FFontSize;
    for (int i = 0; i < FTabs.size(); ++i) {
        const qreal room = TabRect(i).width() - 4;
        const qreal advance = TTextFont(base, FFontSize).HorizontalAdvance(FTabs[i]->Text());
        if (room > 0 && advance > room)
            size = std::max<qreal>(8, std::min(size, FFontSize * room / advance));
    }
    const TTextFont fonte(base, size);
    bool first = true;
    for (int i = 0; i < FTabs.size(); ++i) {
        const QRectF tab = TabRect(i);
        if (tab.isEmpty())
            continue;
        const QRectF r = tab.translated(area.topLeft());
        const bool active = i == FTabIndex;
        if (active) {
            canvas.fillRect(r, FActive);
            // The active tab is marked on the side that faces its page.
            const qreal y = FTabPosition == TTabPosition::Bottom ? r.top() : r.bottom() - 3;
            canvas.fillRect(QRectF(r.left(), y, r.width(), 3), FActiveText);
        }
        const QPixmap& icon = FTabs[i]->FIcon;
        if (icon.isNull()) {
            canvas.setPen(active ? FActiveText : FInactiveText);
            fonte.Draw(canvas, r, Qt::AlignCenter, fonte.Elided(FTabs[i]->Text(), Qt::ElideRight, r.width() - 4));
        } else {
            canvas.save();
            if (!active)
                canvas.setOpacity(0.55);
            canvas.drawPixmap(QRectF(r.center().x() - 12, r.top() + 5, 24, 24), icon, QRectF(icon.rect()));
            canvas.restore();
            canvas.setPen(active ? FActiveText : FInactiveText);
            const QRectF text(r.left() + 2, r.top() + 30, r.width() - 4, r.height() - 31);
            fonte.Draw(canvas, text, Qt::AlignHCenter | Qt::AlignTop,
                       fonte.Elided(FTabs[i]->Text(), Qt::ElideRight, text.width()));
        }
        if (!first) {
            canvas.setPen(QPen(FInactiveText, 0));
            canvas.drawLine(QPointF(r.left(), r.top() + 8), QPointF(r.left(), r.bottom() - 8));
        }
        first = false;
    }
}
