/*
 * Builds small forms from the platform's controls, draws them off screen with RenderAt and checks
 * both the computed rectangles and single pixels of the picture. Geometry is read only after
 * form.show(). The colour checks use the picture at ratio 1, where a pixel coordinate equals a
 * form unit, and the picture at ratio 2 is only kept as a shot.
 */
#include "platform/ui/Form.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/Text.h"
#include "tests/support/Shots.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

TRectangle* Bar(TControl* parent, TAlignLayout align, float height, quint32 color) {
    auto* bar = new TRectangle(parent);
    bar->SetHeight(height);
    bar->SetAlign(align);
    bar->Fill()->SetColor(AlphaColor(color));
    bar->Stroke()->SetKind(TBrushKind::None);
    return bar;
}

} // namespace

// A small screen built from the controls, drawn off screen: every part lies where its
// fractional geometry says.
TEST(Screenshot, TopClientAndBottomBarsLieWhereTheirGeometrySays) {
    TForm form;
    form.SetDisplayScale(1);
    form.SetClientSize(400.5f, 300);
    auto* top = Bar(&form, TAlignLayout::Top, 44, 0xFF4682B4);
    auto* bottom = Bar(&form, TAlignLayout::Bottom, 30.5f, 0xFF2E8B57);
    bottom->Margins()->Set(10, 0, 10, 8);
    // The height of 0 is only a start value: the Client alignment stretches the bar over what the
    // two other bars leave free.
    auto* client = Bar(&form, TAlignLayout::Client, 0, 0xFFF5DEB3);
    client->Margins()->SetAll(6);
    client->SetXRadius(12);
    client->SetYRadius(12);
    client->Stroke()->SetKind(TBrushKind::Solid);
    client->Stroke()->SetThickness(2);
    auto* title = new TLabel(top);
    title->SetAlign(TAlignLayout::Client);
    title->Margins()->SetLeft(9);
    title->SetText("Pedidos & Clientes");
    title->SetFontSize(18);
    title->SetFontColor(Qt::white);
    form.show();

    // The bar sits 8 above the form's bottom: 300 - 8 - 30.5 = 261.5. Its side margins take 20 off
    // the width: 400.5 - 20 = 380.5.
    EXPECT_EQ(bottom->BoundsRect(), QRectF(10, 261.5, 380.5, 30.5));
    // The free area runs from 44 to 261.5, and a margin of 6 on each side leaves 217.5 - 12 =
    // 205.5 in height.
    EXPECT_EQ(client->BoundsRect(), QRectF(6, 50, 388.5, 205.5));

    const QImage shot = RenderAt(form, 1);
    ASSERT_TRUE(KeepShot(shot, "screen.png"));
    EXPECT_TRUE(KeepShot(RenderAt(form, 2), "screen-2x.png"));
    EXPECT_EQ(shot.pixelColor(200, 20), AlphaColor(0xFF4682B4));
    EXPECT_EQ(shot.pixelColor(200, 150), AlphaColor(0xFFF5DEB3));
    EXPECT_EQ(shot.pixelColor(200, 275), AlphaColor(0xFF2E8B57));
    EXPECT_EQ(shot.pixelColor(5, 275), shot.pixelColor(5, 150)); // bottom margin: form background
    // The bar ends at 261.5 + 30.5 = 292, so row 296 already lies in its bottom margin.
    EXPECT_EQ(shot.pixelColor(200, 296), shot.pixelColor(5, 150));
}

TEST(Screenshot, ListRowsStackAndScrollWithTheirBar) {
    TForm form;
    form.SetDisplayScale(1);
    form.SetClientSize(240, 200);
    auto* list = new TListBox(&form);
    list->SetAlign(TAlignLayout::Client);
    list->SetShowCheckboxes(true);
    for (int i = 0; i < 8; ++i) {
        auto* item = new TListBoxItem;
        item->SetText(QString("Tabela de preço %1").arg(i + 1));
        list->AddItem(item);
    }
    list->ListItems(1)->SetIsChecked(true);
    list->SetItemIndex(2);
    list->SetViewportPosition({0, 22});
    form.show();
    // Row 2 starts at 2 × 44 = 88 in the content, and scrolling by 22 brings it to 66.
    EXPECT_EQ(list->ListItems(2)->AbsoluteRect(), QRectF(0, 66, 240, 44));
    // Eight rows of 44 need 352 units and the list has 200.
    EXPECT_TRUE(list->VScrollBarVisible());

    const QImage shot = RenderAt(form, 1);
    EXPECT_TRUE(KeepShot(shot, "list.png"));
    EXPECT_TRUE(KeepShot(RenderAt(form, 2), "list-2x.png"));
    // Row 2 covers 66 to 110 and holds y = 80. The unselected row 3 follows it and holds y = 130.
    EXPECT_NE(shot.pixelColor(150, 80), shot.pixelColor(150, 130)); // the selected row is tinted
}
