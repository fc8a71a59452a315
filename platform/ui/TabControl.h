#pragma once
// A page control: pages stacked in one area, one shown at a time, and a bar of tabs (one per
// page, sharing the bar's width equally) at the top or the bottom that switches between them;
// a tap on a tab shows its page, fires OnChange when the page changed, then the page's OnClick.
// User-interface thread only.

#include "platform/ui/Control.h"

#include <QColor>

class TTabControl;

// One page: a plain container for the page's controls, with the text its tab shows. Its OnClick
// fires when its tab is tapped (after the page became the active one), not for taps on the page.
class TTabItem final : public TControl {
    Q_OBJECT

public:
    explicit TTabItem(TTabControl* owner);

    const QString& Text() const { return FText; }
    void SetText(const QString& Value);
    int Index() const;

protected:
    void Click() override {}

private:
    TTabControl* FOwner;
    QString FText;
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

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent h) { FOnChange = std::move(h); }

private:
    friend class TTabItem;
    friend class TTabBar;
    void ShowActive();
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
