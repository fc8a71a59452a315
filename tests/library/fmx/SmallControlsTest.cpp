/*
 * Checks an image list, a check box made of two pictures, a speed button and a label, mostly by
 * tapping them on a form and recording which handlers run. The image list comes first in the flow:
 * check boxes name two of its pictures as their states and show the one that fits. The last test
 * puts the controls together and keeps a picture at two ratios, with one pixel checked by code.
 */
#include "library/MaterialIcons.h"
#include "library/fmx/CheckImage.h"
#include "library/fmx/ImageList.h"
#include "library/fmx/QKLabel.h"
#include "library/fmx/SpeedButton.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Form.h"
#include "platform/ui/Rectangle.h"
#include "tests/support/Fingers.h"
#include "tests/support/Shots.h"

#include <gtest/gtest.h>

namespace {

// The check box pictures as the global image list holds them.
void AddCheckPictures(TQKImageList& list) {
    // The order counts: "check" takes position 0 and "uncheck" position 1, and the tests look
    // pictures up by position as well as by name.
    list.AddIcon("check", "check_box", QColor(0x46, 0x82, 0xB4), 24);
    list.AddIcon("uncheck", "check_box_outline_blank", QColor(0x78, 0x90, 0x9C), 24);
}

} // namespace

TEST(QKImageList, HandsOutPicturesByNameAndPosition) {
    TQKImageList list;
    AddCheckPictures(list);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.SourceImage("CHECK").size(), QSize(48, 48)); // an icon of 24 at ratio 2
    // Equal cache keys mean that both lookups give the same shared image data, not merely pictures
    // that look alike.
    EXPECT_EQ(list.SourceImage(1).cacheKey(), list.SourceImage("uncheck").cacheKey());
    // Two lookups that must throw: an unknown name, and position 2, the first one past the end.
    // Wrapping them as functions lets one loop check both.
    for (const auto& lookUp : {std::function<void()>([&] { list.SourceImage("nao_existe"); }),
                               std::function<void()>([&] { list.SourceImage(2); })}) {
        try {
            lookUp();
            ADD_FAILURE();
        } catch (const Exception& e) {
            EXPECT_FALSE(e.Message().isEmpty());
        }
    }
}

TEST(QKCheckImage, TapsToggleUnlessRefusedOrReadOnly) {
    TForm form;
    form.SetDisplayScale(1);
    TQKImageList list;
    AddCheckPictures(list);
    auto* box = new TQKCheckImage(&form);
    box->SetBounds(10, 10, 24, 24);
    box->SetImageList(&list);
    box->SetStateChecked("check");
    box->SetStateUnchecked("uncheck");
    form.show();
    int changes = 0;
    bool refuse = false;
    QList<std::pair<bool, bool>> asked;
    box->SetOnChange([&](QObject*) { ++changes; });
    // Asked before the state changes, with the old and new values. Clearing canCheck keeps the old
    // state and also suppresses OnChange, as the second tap shows.
    box->SetOnCheck([&](QObject*, bool oldValue, bool newValue, bool& canCheck) {
        asked.append({oldValue, newValue});
        canCheck = !refuse;
    });
    Tap(form, {20, 20});
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(asked.last(), std::make_pair(false, true));

    refuse = true;
    Tap(form, {20, 20});
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(changes, 1);

    box->SetReadOnly(true);
    // Refusal is switched off again so that read-only alone can hold back the next tap.
    refuse = false;
    Tap(form, {20, 20});
    EXPECT_TRUE(box->Checked());
    // Read-only stops the finger but not the code: SetChecked still changes the state and fires
    // OnChange. Setting the value it already has fires nothing, so the count stays at 2.
    box->SetChecked(false);
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(changes, 2);
    box->SetChecked(false);
    EXPECT_EQ(changes, 2);
}

TEST(QKSpeedButton, AnActionRunsOncePerLiftAfterTheEarlierMouseUpHandler) {
    TForm form;
    form.SetDisplayScale(1);
    auto* button = new TQKSpeedButton(&form);
    button->SetBounds(10, 10, 44, 44);
    form.show();
    QStringList order;
    button->SetOnMouseUp(
        [&](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, float, float) { order << "up"; });
    button->SetOnClick([&](QObject*) { order << "click"; });
    TAction action;
    action.SetOnExecute([&](QObject* sender) {
        EXPECT_EQ(sender, button);
        order << "action";
    });
    // Binding the action replaces the click handler but keeps the mouse-up handler, which runs
    // before the action. That is why "click" is missing from the expected order.
    button->SetAction(&action);
    Tap(form, {30, 30});
    EXPECT_EQ(order, QStringList({"up", "action"}));
    button->SetEnabled(false);
    Tap(form, {30, 30});
    EXPECT_EQ(order.size(), 2);
    button->SetEnabled(true);
    button->SetAction(nullptr);
    Tap(form, {30, 30});
    EXPECT_EQ(order.size(), 2); // unbound: no mouse-up handler, and the click handler was cleared
}

TEST(QKLabel, ShowsAmpersandsAsTyped) {
    TQKLabel label;
    label.SetText("Pedidos && Clientes");
    // If the ampersand were taken as a shortcut mark it would add no width, and both texts would
    // measure the same.
    EXPECT_GT(label.MeasureText("P&D").width(), label.MeasureText("PD").width());
}

TEST(SmallControls, PicturesOfAToolbarAndCheckBoxesAtRatiosOneAndTwo) {
    // Declared outside the loop, so one list serves both rounds and outlives the forms whose check
    // boxes point to it.
    TQKImageList list;
    AddCheckPictures(list);
    for (const qreal ratio : {1.0, 2.0}) {
        TForm form;
        form.SetDisplayScale(ratio);
        form.SetClientSize(360, 110);
        auto* bar = new TRectangle(&form);
        bar->SetAlign(TAlignLayout::Top);
        bar->SetHeight(60);
        bar->Fill()->SetColor(QColor(0x37, 0x47, 0x4F));
        bar->Stroke()->SetKind(TBrushKind::None);
        const QStringList icons{"add_shopping_cart", "person_add", "sync", "print", "close"};
        const QStringList captions{"Pedido", "Cliente", "Sincronizar", "Imprimir", "Fechar"};
        for (int i = 0; i < icons.size(); ++i) {
            auto* button = new TQKSpeedButton(bar);
            // Buttons 64 wide at steps of 68.5 leave gaps of 4.5; the fifth ends at 8 + 274 + 64 =
            // 346, inside the form's 360.
            button->SetBounds(8 + 68.5f * i, 4, 64, 52);
            button->SetImage(MaterialIcons::Pixmap(icons[i], Qt::white, 26, ratio).toImage());
            button->SetText(captions[i]);
            button->SetFontSize(10.5f);
            button->SetFontColor(Qt::white);
            // The fourth button is disabled so that the picture shows this look beside the enabled
            // ones.
            button->SetEnabled(i != 3);
        }
        for (int i = 0; i < 2; ++i) {
            auto* box = new TQKCheckImage(&form);
            box->SetBounds(12 + 150 * i, 72, 24, 24);
            box->SetImageList(&list);
            box->SetStateChecked("check");
            box->SetStateUnchecked("uncheck");
            box->SetChecked(i == 0);
            auto* label = new TQKLabel(&form);
            label->SetBounds(42 + 150 * i, 74, 110, 20);
            label->SetText(i == 0 ? "Pronta & entrega" : "Catálogo");
        }
        form.show();
        const QImage shot = RenderAt(form, ratio);
        EXPECT_TRUE(KeepShot(shot, QString("small-controls-%1x.png").arg(ratio)));
        // The point is 6 units right and 19 down in the first check box, which starts at (12,72).
        // It must show the blue of the checked picture; the tolerance allows for antialiasing.
        EXPECT_TRUE(
            NearColor(shot.pixelColor(int(18 * ratio), int(91 * ratio)), QColor(0x46, 0x82, 0xB4), 40));
    }
}
