#pragma once
// A page control: pages stacked in one area, one shown at a time, and a bar of tabs (one per
// shown page, sharing the bar's width equally) at the top or the bottom that switches between them;
// a tap on a tab shows its page, fires OnChange when the page changed, then the page's OnClick.
// A tab may carry an icon, drawn above its text, and may be left out of the bar with its page.
// User-interface thread only.

#include "platform/ui/Control.h"

#include <QColor>
#include <QPixmap>

class TTabControl;

// One page: a plain container for the page's controls, with the text its tab shows. Its OnClick
// fires when its tab is tapped (after the page became the active one), not for taps on the page.
class TTabItem final : public TControl {
    Q_OBJECT

public:
    explicit TTabItem(TTabControl* owner);

    const QString& Text() const { return FText; }
    void SetText(const QString& Value);
    // Drawn 24 units square above the text; a null picture leaves the text alone, centred.
    const QPixmap& Icon() const { return FIcon; }
    void SetIcon(const QPixmap& Value);
    int Index() const;
    // Whether the tab is offered in the bar (a left-out tab is never shown).
    bool TabVisible() const { return FTabVisible; }

protected:
    void Click() override {}

private:
    friend class TTabControl;
    TTabControl* FOwner;
    QString FText;
    QPixmap FIcon;
    bool FTabVisible = true;
};

enum class TTabPosition { Top, Bottom, None };

class TTabControl : public TControl {
    Q_OBJECT

public:
    explicit TTabControl(QWidget* parent = nullptr);

    // A new page at the end, named by its tab's text; the first page added becomes the active one.
    TTabItem* AddTab(const QString& Text);
    int TabCount() const { return int(FTabs.size()); }
    TTabItem* Tab(int Index) const { return FTabs.value(Index); }

    // The page shown; -1 without pages. Changing it fires OnChange; an index out of range is ignored.
    int TabIndex() const { return FTabIndex; }
    void SetTabIndex(int Value);
    TTabItem* ActiveTab() const { return Tab(FTabIndex); }
    void SetActiveTab(TTabItem* Value);
    // Leaves a tab out of the bar or offers it again; leaving out the shown one shows the first
    // tab still offered. Choosing a left-out tab does nothing.
    void SetTabVisible(TTabItem* Tab, bool Visible);

    // Where the bar stands; None hides it and the page takes the whole control.
    TTabPosition TabPosition() const { return FTabPosition; }
    void SetTabPosition(TTabPosition Value);
    float TabHeight() const { return FTabHeight; }
    void SetTabHeight(float Value);
    // The bar: the fill of the active tab and of the others, the text colours and size.
    void SetTabColors(const QColor& Active, const QColor& Inactive, const QColor& ActiveText,
                      const QColor& InactiveText);
    const QColor& ActiveColor() const { return FActive; }
    void SetTabFontSize(float Value);
    float TabFontSize() const { return FFontSize; }
    // The control that draws the tabs (tests tap it).
    TControl* TabBar() const { return FBar; }
    // The tab under a point of the bar; -1 when none.
    int TabAt(float X) const;
    // The bar's rectangle of an offered tab; empty for a left-out one.
    QRectF TabRect(int Index) const;

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent h) { FOnChange = std::move(h); }

private:
    friend class TTabItem;
    friend class TTabBar;
    void ShowActive();
    QList<TTabItem*> VisibleTabs() const;
    void PaintBar(QPainter& canvas, const QRectF& area) const;

    QList<TTabItem*> FTabs;
    TControl* FBar;
    int FTabIndex = -1;
    TTabPosition FTabPosition = TTabPosition::Top;
    float FTabHeight = 49;
    float FFontSize = 16;
    QColor FActive = QColor::fromRgba(0xFFFFFFFF);
    QColor FInactive = QColor::fromRgba(0xFFE6E6E6);
    QColor FActiveText = QColor::fromRgba(0xFF202020);
    QColor FInactiveText = QColor::fromRgba(0xFF707070);
    TNotifyEvent FOnChange;
};
