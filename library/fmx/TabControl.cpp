/*
 * Keeps pages and their buttons in two separate parents, the page area and the strip, and ties
 * them together through FTabIndex. Show applies that index: it toggles the pages, lays out the
 * buttons and repaints them. The buttons store no active state but ask the tab control while
 * painting, so a change of index has to be followed by Show.
 */
#include "library/fmx/TabControl.h"

#include "platform/ui/Rectangle.h"
#include "platform/ui/TextFont.h"

#include <QPainter>

namespace {

constexpr float StripHeight = 48;

// The tab's button: its text, underlined in the accent colour while its page shows.
class TTabButton final : public TControl {
public:
    TTabButton(QWidget* parent, TQKTabItem* item) : TControl(parent), FItem(item) {}

protected:
    void Paint(QPainter& canvas) override {
        const bool active = FItem->TabControl()->ActiveTab() == FItem;
        const QColor accent = property("accent").value<QColor>();
        canvas.setPen(active ? accent : QColor(0x55, 0x55, 0x55));
        QFont base = font();
        base.setBold(active);
        const TTextFont font(base, 15);
        // The elided width of Width() - 8 matches the margins of 4 on each side; the 4 left free
        // below hold the accent bar.
        font.Draw(canvas, LocalRect().adjusted(4, 0, -4, -4), Qt::AlignCenter, font.Elided(FItem->Text(), Qt::ElideRight, Width() - 8));
        if (active)
            canvas.fillRect(QRectF(8, Height() - 4, Width() - 16, 4), accent);
    }

private:
    TQKTabItem* FItem;
};

} // namespace

// The page goes under the page area and its button under the strip. FTab has to exist before
// SetText, which repaints it.
TQKTabItem::TQKTabItem(TQKTabControl* owner, TControl* page, TControl* strip) : TLayout(page), FOwner(owner) {
    SetAlign(TAlignLayout::Client);
    auto* tab = new TTabButton(strip, this);
    tab->setProperty("accent", owner->FAccent);
    tab->SetOnClick([this](QObject*) { FOwner->TabTapped(this); });
    FTab = tab;
}

void TQKTabItem::SetText(const QString& value) {
    FText = value;
    FTab->update();
}

TQKTabControl::TQKTabControl(QWidget* parent) : TLayout(parent) {
    FStrip = new TRectangle(this);
    FStrip->setObjectName("tabStrip");
    FStrip->SetAlign(TAlignLayout::Bottom);
    FStrip->SetHeight(StripHeight);
    FStrip->Fill()->SetColor(QColor(0xF5, 0xF5, 0xF5));
    FStrip->Stroke()->SetColor(QColor(0xD0, 0xD0, 0xD0));
    FStrip->SetSides(Ui::Top);
    // Button widths are shares of the strip's width, so they are worked out again when it changes.
    FStrip->SetOnResize([this](QObject*) { Show(); });
    FPages = new TLayout(this);
    FPages->SetAlign(TAlignLayout::Client);
}

TQKTabItem* TQKTabControl::AddTab(const QString& text) {
    auto* item = new TQKTabItem(this, FPages, FStrip);
    item->SetText(text);
    FTabs.append(item);
    // The first tab becomes active without firing OnChange.
    if (FTabIndex < 0)
        FTabIndex = 0;
    Show();
    return item;
}

void TQKTabControl::SetActiveTab(TQKTabItem* tab) {
    // A tab of another control, or nullptr, gives index -1, which SetTabIndex ignores.
    SetTabIndex(int(FTabs.indexOf(tab)));
}

void TQKTabControl::SetTabIndex(int index) {
    if (index < 0 || index >= FTabs.size() || index == FTabIndex)
        return;
    FTabIndex = index;
    Show();
    if (FOnChange)
        FOnChange(this);
}

void TQKTabControl::SetTabsAtBottom(bool value) {
    FStrip->SetAlign(value ? TAlignLayout::Bottom : TAlignLayout::Top);
    FStrip->SetSides(value ? Ui::Top : Ui::Bottom);
}

void TQKTabControl::SetAccentColor(const QColor& value) {
    FAccent = value;
    for (TQKTabItem* tab : FTabs)
        tab->FTab->setProperty("accent", value);
    Show();
}

void TQKTabControl::TabTapped(TQKTabItem* tab) {
    SetActiveTab(tab);
    // Fires even when the tapped tab was already active, a case in which OnChange stays silent.
    if (tab->OnClick())
        tab->OnClick()(tab);
}

void TQKTabControl::Show() {
    // A strip 360 wide with three tabs gives buttons of 120 at 0, 120 and 240, starting 1 below
    // the strip's top edge.
    const float width = FTabs.isEmpty() ? 0 : FStrip->Width() / float(FTabs.size());
    for (int i = 0; i < FTabs.size(); ++i) {
        FTabs[i]->SetVisible(i == FTabIndex);
        FTabs[i]->FTab->SetBounds(width * float(i), 1, width, StripHeight - 1);
        FTabs[i]->FTab->update();
    }
}
