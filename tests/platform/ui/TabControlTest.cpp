#include "platform/ui/TabControl.h"

#include <QStringList>
#include <gtest/gtest.h>

// Pages share the area left by the bar; a tap on the bar shows its page and reports the change.
TEST(TabControl, ShowsOnePageAtATimeAndSwitchesOnATapOfTheBar) {
    TTabControl abas;
    abas.SetSize(400, 300);
    abas.SetTabPosition(TTabPosition::Bottom);
    abas.SetTabHeight(49);
    TTabItem* grade = abas.AddTab("Grade");
    TTabItem* personalizacao = abas.AddTab("Personalização");
    int mudancas = 0;
    abas.SetOnChange([&](QObject*) { ++mudancas; });
    EXPECT_EQ(abas.ActiveTab(), grade);
    EXPECT_EQ(personalizacao->Index(), 1);
    EXPECT_TRUE(grade->Visible());
    EXPECT_FALSE(personalizacao->Visible());
    EXPECT_EQ(grade->BoundsRect(), QRectF(0, 0, 400, 251));
    EXPECT_EQ(abas.TabBar()->BoundsRect(), QRectF(0, 251, 400, 49));

    EXPECT_EQ(abas.TabAt(250), 1);
    EXPECT_EQ(abas.TabAt(-1), -1);
    abas.TabBar()->MouseDown(Qt::LeftButton, {}, 250, 20);
    abas.TabBar()->MouseUp(Qt::LeftButton, {}, 250, 20);
    EXPECT_EQ(abas.TabIndex(), 1);
    EXPECT_TRUE(personalizacao->Visible());
    EXPECT_FALSE(grade->Visible());
    abas.SetTabIndex(1); // already shown
    abas.SetTabIndex(7); // no such page
    EXPECT_EQ(mudancas, 1);

    // Without the bar the page takes the whole control; on top, the bar leads.
    abas.SetTabPosition(TTabPosition::None);
    EXPECT_EQ(personalizacao->BoundsRect(), QRectF(0, 0, 400, 300));
    abas.SetTabPosition(TTabPosition::Top);
    EXPECT_EQ(personalizacao->BoundsRect(), QRectF(0, 49, 400, 251));
}

// A tap on a tab runs its page's OnClick after the page shows, also when it was already shown
// (a page reloads on a tap of its own tab); a tap on the page itself does not.
TEST(TabControl, ATapOnATabRunsItsPagesOnClickAndATapOnThePageDoesNot) {
    TTabControl abas;
    abas.SetSize(400, 300);
    abas.SetTabPosition(TTabPosition::Bottom);
    abas.AddTab("Dados");
    TTabItem* mapa = abas.AddTab("Mapa");
    QStringList ordem;
    abas.SetOnChange([&](QObject*) { ordem << "change"; });
    mapa->SetOnClick([&](QObject*) { ordem << QString("click %1").arg(abas.TabIndex()); });
    const auto tocar = [](TControl* c, float x, float y) {
        c->MouseDown(Qt::LeftButton, {}, x, y);
        c->MouseUp(Qt::LeftButton, {}, x, y);
    };
    tocar(abas.TabBar(), 300, 20);
    tocar(abas.TabBar(), 300, 20);
    tocar(mapa, 100, 100);
    EXPECT_EQ(ordem, QStringList({"change", "click 1", "click 1"}));
}

// A left-out tab gives its place in the bar away, cannot be chosen, and leaving out the shown
// one shows the first tab still offered.
TEST(TabControl, ALeftOutTabGivesItsPlaceAwayAndCannotBeShown) {
    TTabControl abas;
    abas.SetSize(600, 400);
    TTabItem* a = abas.AddTab("PEDIDOS");
    TTabItem* b = abas.AddTab("RANKING DE VENDAS");
    TTabItem* c = abas.AddTab("CONTA CORRENTE");
    int mudancas = 0;
    abas.SetOnChange([&](QObject*) { ++mudancas; });
    EXPECT_EQ(abas.TabRect(1), QRectF(200, 0, 200, 49));
    abas.SetTabVisible(b, false);
    EXPECT_TRUE(abas.TabRect(1).isEmpty());
    EXPECT_EQ(abas.TabRect(2), QRectF(300, 0, 300, 49));
    EXPECT_EQ(abas.TabAt(450), 2);
    abas.SetTabIndex(1);
    EXPECT_EQ(abas.TabIndex(), 0);
    EXPECT_EQ(mudancas, 0);

    abas.SetActiveTab(c);
    abas.SetTabVisible(c, false);
    EXPECT_EQ(abas.ActiveTab(), a);
    EXPECT_TRUE(a->Visible());
    EXPECT_FALSE(c->Visible());
    EXPECT_EQ(mudancas, 2);
    abas.SetTabVisible(b, true);
    EXPECT_EQ(abas.TabAt(450), 1);
}
