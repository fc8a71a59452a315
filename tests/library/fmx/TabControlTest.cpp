/*
 * Checks how tabs divide the strip, which page shows, and when a change is reported, on a control
 * 600 x 400 without a form. Hiding a tab keeps the indexes of the others.
 */
#include "library/fmx/TabControl.h"

#include "tests/support/Fingers.h"

#include <QPixmap>
#include <gtest/gtest.h>

namespace {

struct Abas {
    TQKTabControl tabs;
    TQKTabItem *a, *b, *c;
    int mudancas = 0;
    Abas() {
        tabs.SetSize(600, 400);
        a = tabs.Add("TabA", "PEDIDOS", QPixmap());
        b = tabs.Add("TabB", "RANKING DE VENDAS", QPixmap());
        c = tabs.Add("TabC", "CONTA CORRENTE", QPixmap());
        // Attached after the tabs are added, so that adding them is not counted as a change.
        tabs.SetOnChange([this](QObject*) { ++mudancas; });
    }
};

} // namespace

TEST(TabControl, TabsShareTheStripAndAHiddenTabGivesItsPlaceAway) {
    Abas t;
    EXPECT_EQ(t.tabs.TabIndex(), 0);
    EXPECT_FLOAT_EQ(t.tabs.Strip()->Height(), 49);
    EXPECT_EQ(t.tabs.TabRect(1), QRectF(200, 0, 200, 49));
    t.tabs.setTabVisible(t.b, false);
    EXPECT_TRUE(t.tabs.TabRect(1).isEmpty());
    // The two tabs left share 600, so 300 for each; the third keeps index 2.
    EXPECT_EQ(t.tabs.TabRect(2), QRectF(300, 0, 300, 49));
    // A hidden tab cannot be chosen.
    t.tabs.setTabIndex(1);
    EXPECT_EQ(t.tabs.TabIndex(), 0);
    EXPECT_EQ(t.mudancas, 0);
}

TEST(TabControl, ChoosingATabShowsOnlyItsPageAndHidingTheShownOneMovesToTheFirst) {
    Abas t;
    t.tabs.setActiveTab(t.c);
    EXPECT_EQ(t.mudancas, 1);
    EXPECT_TRUE(t.c->Visible());
    EXPECT_FALSE(t.a->Visible());
    // The third tab is already active, so choosing it again reports nothing.
    t.tabs.setTabIndex(2);
    EXPECT_EQ(t.mudancas, 1);
    t.tabs.setTabVisible(t.c, false);
    EXPECT_EQ(t.tabs.ActiveTab(), t.a);
    EXPECT_TRUE(t.a->Visible());
    EXPECT_FALSE(t.c->Visible());
}

TEST(TabControl, ATapOnTheStripChoosesTheTabUnderTheFinger) {
    Abas t;
    t.tabs.show();
    // The strip lies at the bottom, from y = 400 - 49 = 351, and x = 450 falls in the third tab,
    // 400 to 600.
    Tap(t.tabs, QPoint(450, 351 + 20));
    EXPECT_EQ(t.tabs.TabIndex(), 2);
}
