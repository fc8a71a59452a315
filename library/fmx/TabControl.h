#pragma once
// Pages with a strip of tabs along the bottom (or the top): one page shows at a time; a tap on
// a tab makes its page the active one and fires OnChange, then the tab's own OnClick.
// User-interface thread only.

#include "platform/ui/Layout.h"

#include <QColor>
#include <QList>

class TRectangle;
class TQKTabControl;

// One page of a tab control; children added to it show while it is active.
class TQKTabItem final : public TLayout {
    Q_OBJECT

public:
    const QString& Text() const { return FText; }
    void SetText(const QString& value);
    TQKTabControl* TabControl() const { return FOwner; }
    // The tab's button in the strip.
    TControl* Tab() const { return FTab; }

private:
    friend class TQKTabControl;
    TQKTabItem(TQKTabControl* owner, TControl* page, TControl* strip);

    TQKTabControl* FOwner;
    TControl* FTab;
    QString FText;
};

class TQKTabControl final : public TLayout {
    Q_OBJECT

public:
    explicit TQKTabControl(QWidget* parent = nullptr);

    TQKTabItem* AddTab(const QString& text);
    int TabCount() const { return int(FTabs.size()); }
    TQKTabItem* Tabs(int index) const { return FTabs.value(index); }
    TQKTabItem* ActiveTab() const { return Tabs(FTabIndex); }
    void SetActiveTab(TQKTabItem* tab);
    int TabIndex() const { return FTabIndex; }
    void SetTabIndex(int index);
    // The strip along the bottom (true) or the top.
    void SetTabsAtBottom(bool value);
    void SetAccentColor(const QColor& value);
    // Fires after the active tab changed.
    void SetOnChange(TNotifyEvent h) { FOnChange = std::move(h); }

private:
    friend class TQKTabItem;
    void TabTapped(TQKTabItem* tab);
    void Show();

    TRectangle* FStrip;
    TLayout* FPages;
    QList<TQKTabItem*> FTabs;
    int FTabIndex = -1;
    QColor FAccent{0x15, 0x65, 0xC0};
    TNotifyEvent FOnChange;
};
