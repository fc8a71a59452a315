#pragma once
// Pages with a strip of tabs along the bottom: each tab an icon over its caption, 49 high by
// default, the tabs sharing the strip's width equally; a tab may be hidden (its page with it),
// and the change event runs after the shown page changed. User-interface thread only.

#include "platform/ui/Layout.h"

#include <QColor>
#include <QPixmap>

class TQKTabControl;

// One page of the control; its children are the page's content.
class TQKTabItem final : public TLayout {
    Q_OBJECT

public:
    TQKTabItem(TQKTabControl* owner, const QString& caption, const QPixmap& icon);

    const QString& Caption() const { return FCaption; }
    const QPixmap& Icon() const { return FIcon; }
    // Whether the tab is offered in the strip (a hidden tab is never shown).
    bool TabVisible() const { return FTabVisible; }

private:
    friend class TQKTabControl;
    QString FCaption;
    QPixmap FIcon;
    bool FTabVisible = true;
};

class TQKTabControl final : public TControl {
    Q_OBJECT

public:
    explicit TQKTabControl(QWidget* parent = nullptr);

    // A new page at the end; the icon is drawn 24 units square above the caption.
    TQKTabItem* Add(const QString& name, const QString& caption, const QPixmap& icon);
    int Count() const { return int(FTabs.size()); }
    TQKTabItem* Tab(int index) const { return FTabs.value(index); }
    int IndexOf(const TQKTabItem* tab) const { return int(FTabs.indexOf(const_cast<TQKTabItem*>(tab))); }

    // The shown page; -1 without one. Setting a hidden or unknown tab does nothing.
    int TabIndex() const { return FTabIndex; }
    void setTabIndex(int index);
    TQKTabItem* ActiveTab() const { return Tab(FTabIndex); }
    void setActiveTab(TQKTabItem* tab) { setTabIndex(IndexOf(tab)); }
    // Hides or shows a tab; hiding the shown one shows the first visible tab.
    void setTabVisible(TQKTabItem* tab, bool visible);

    float TabHeight() const { return FTabHeight; }
    void setTabHeight(float value);
    void setActiveColor(const QColor& value);
    // The tab strip, a child of the control.
    TControl* Strip() const { return FStrip; }
    // The strip's rectangle of a visible tab, empty for a hidden one.
    QRectF TabRect(int index) const;

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent h) { FOnChange = std::move(h); }

private:
    friend class TQKTabStrip;
    QList<TQKTabItem*> VisibleTabs() const;
    void ShowActive();

    QList<TQKTabItem*> FTabs;
    TControl* FStrip;
    TLayout* FPages;
    int FTabIndex = -1;
    float FTabHeight = 49;
    QColor FActiveColor = QColor(0x15, 0x65, 0xC0);
    TNotifyEvent FOnChange;
};
