/*
 * Renders forms to images and measures pixels to check that controls at fractional positions are
 * drawn whole, then checks which control a tap reaches and that fractional font sizes hold. Card
 * and Background build the scene, RenderAt gives the image and InkAcross adds up border colour
 * down a column. The display scale of the form and the ratio of the image get the same value, so
 * one unit spans ratio device pixels.
 */
#include "platform/ui/Form.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/Text.h"
#include "tests/support/Fingers.h"
#include "tests/support/Shots.h"

#include <gtest/gtest.h>

namespace {

const QColor Paper = AlphaColor(0xFFFFFFFF);
const QColor Border = AlphaColor(0xFFCFD8DC);

// A card as the screens draw them: white, with a one-unit grey border and round corners.
TRectangle* Card(TControl* parent, const QRectF& bounds) {
    auto* card = new TRectangle(parent);
    card->SetBounds(bounds);
    card->Fill()->SetColor(Paper);
    card->Stroke()->SetColor(Border);
    card->SetXRadius(6);
    card->SetYRadius(6);
    return card;
}

TRectangle* Background(TControl* parent) {
    return Ground(parent, Paper);
}

// How much of the border colour lies over white in a pixel, 0 to 1.
qreal Ink(const QImage& shot, int x, int y) {
    // Green falls from 255 on white to 216 (0xD8) on the full border, a span of 39, so a pixel at
    // 242 gives 13 / 39 = 0.33.
    return (255.0 - shot.pixelColor(x, y).green()) / (255.0 - Border.green());
}

// The border a line of pixels crosses, in units of one device pixel of full border colour.
qreal InkAcross(const QImage& shot, int x, int fromY, int toY) {
    // A border that falls between two rows leaves part of its ink in both, such as 0.5 + 0.5, so
    // the sum does not depend on where it lies.
    qreal ink = 0;
    for (int y = fromY; y <= toY; ++y)
        ink += Ink(shot, x, y);
    return ink;
}

// A control whose drawing reaches three units past its rectangle on every side.
class THaloRectangle final : public TRectangle {
public:
    using TRectangle::TRectangle;

protected:
    // Only the drawing grows: a tap at (58, 180), inside the halo but outside the rectangle, goes
    // to the background in the tap test.
    QRectF PaintBounds() const override { return LocalRect().adjusted(-3, -3, 3, 3); }
};

// A control drawn 10 units wide whose taps reach 10 units past it on every side.
class TFingertipTarget final : public TRectangle {
public:
    using TRectangle::TRectangle;
    QRectF TouchBounds() const override { return LocalRect().adjusted(-10, -10, 10, 10); }
};

} // namespace

// The original platform draws every control on one canvas: a control at a fractional
// position is drawn whole, its edges shared with what lies next to it.
TEST(FractionalDrawing, ACardAtAHalfUnitHasTopAndBottomBordersOfOneStrength) {
    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        TForm form;
        form.SetDisplayScale(ratio);
        form.SetClientSize(240, 200);
        Background(&form);
        Card(&form, {20, 88.5, 200, 60});
        form.show();
        const QImage shot = RenderAt(form, ratio);
        EXPECT_TRUE(KeepShot(shot, QString("card-at-half-%1x.png").arg(ratio)));
        // Top edge at 88.5, bottom edge at 148.5: every row near one mirrors a row near the other.
        const int x = int(120 * ratio);
        // The edges add up to 88.5 + 148.5 = 237 units. Row y covers y to y + 1, so its mirror
        // image is row 237 * ratio - 1 - y: at ratio 1, row 88 pairs with row 148.
        const int mirrorSum = int(237 * ratio) - 1;
        for (int y = int(88.5 * ratio) - 2; y <= int(88.5 * ratio) + 3; ++y)
            EXPECT_TRUE(NearColor(shot.pixelColor(x, y), shot.pixelColor(x, mirrorSum - y), 2))
                << "row " << y << " against " << mirrorSum - y;
        // A one-unit border is ratio device pixels thick, so its ink adds up to 1 at ratio 1 and
        // to 2 at ratio 2.
        EXPECT_NEAR(InkAcross(shot, x, int(86 * ratio), int(92 * ratio)), ratio, 0.05);
        EXPECT_NEAR(InkAcross(shot, x, int(145 * ratio), int(151 * ratio)), ratio, 0.05);
        if (ratio == 2) { // the border lies on whole device pixels
            EXPECT_TRUE(NearColor(shot.pixelColor(x, 177), Border, 2));
        }
    }
}

TEST(FractionalDrawing, ListOfCardsWithFractionalHeightsDrawsEveryBorderWhole) {
    // With 7.25 units between cards the tops fall at 10.25, 147, 228.5, 336.5 and 404.25, so
    // whole, half and quarter positions all occur. The last card ends at 452.5, inside the 480 of
    // the form, so the list fits without scrolling.
    const float heights[] = {129.5f, 74.25f, 100.75f, 60.5f, 48.25f};
    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        TForm form;
        form.SetDisplayScale(ratio);
        form.SetClientSize(320.5f, 480);
        Background(&form);
        auto* list = new TVertScrollBox(&form);
        list->SetAlign(TAlignLayout::Client);
        list->Margins()->SetTop(10.25f);
        QList<TRectangle*> cards;
        for (int i = 0; i < 5; ++i) {
            TRectangle* card = Card(list, {0, 0, 100, heights[i]});
            card->SetAlign(TAlignLayout::Top);
            card->Margins()->Set(8.5f, 0, 8.5f, 7.25f);
            auto* title = new TLabel(card);
            title->SetAlign(TAlignLayout::Top);
            title->Margins()->Set(12, 10, 12, 0);
            title->SetFontSize(14.5f);
            title->SetFontBold(true);
            title->SetHeight(20.5f);
            title->SetText(QString("Cliente %1 — Calçados Ltda.").arg(i + 1));
            auto* detail = new TLabel(card);
            detail->SetAlign(TAlignLayout::Top);
            detail->Margins()->Set(12, 2, 12, 0);
            detail->SetFontSize(12.5f);
            detail->SetFontColor(AlphaColor(0xFF607D8B));
            detail->SetText(QString("Altura %1").arg(heights[i]));
            cards.append(card);
        }
        form.show();
        const QImage shot = RenderAt(form, ratio);
        EXPECT_TRUE(KeepShot(shot, QString("card-list-%1x.png").arg(ratio)));
        // Column 300 lies past the labels, which end at 320.5 - 8.5 - 12 = 300, and before the
        // round corner that starts at 306, so it meets no text or curve.
        const int x = int(300 * ratio);
        for (const TRectangle* card : cards) {
            const QRectF r = card->AbsoluteRect();
            // Three units each way take in one border only, since the gap between cards is 7.25.
            EXPECT_NEAR(InkAcross(shot, x, int((r.top() - 3) * ratio), int((r.top() + 3) * ratio)), ratio,
                        0.05)
                << "top of the card at " << r.top();
            EXPECT_NEAR(InkAcross(shot, x, int((r.bottom() - 3) * ratio), int((r.bottom() + 3) * ratio)),
                        ratio, 0.05)
                << "bottom of the card at " << r.top();
        }
    }
}

TEST(FractionalDrawing, TapsBelongToTheControlWhoseRectangleHoldsThePoint) {
    TForm form;
    form.SetDisplayScale(1);
    form.SetClientSize(240, 240);
    TRectangle* back = Background(&form);
    TRectangle* upper = Card(&form, {20, 0, 200, 88.5});
    TRectangle* lower = Card(&form, {20, 88.5, 200, 60});
    auto* halo = new THaloRectangle(&form);
    halo->SetBounds(60, 170, 40, 30);
    auto* fingertip = new TFingertipTarget(&form);
    fingertip->SetBounds(150, 170, 10, 10);
    form.show();
    QMap<TControl*, int> clicks;
    for (TControl* control : QList<TControl*>{back, upper, lower, halo, fingertip})
        control->SetOnClick([&clicks, control](QObject*) { ++clicks[control]; });

    struct Case {
        QPoint at;
        TControl* expected;
    };
    // halo spans 60 to 100 across with its right edge outside, so 99 hits and 100 does not.
    // fingertip spans 150 to 160 but takes taps from 140 to 170, so 141 and 169 hit while 139 and
    // 175 miss.
    const Case cases[] = {
        {{100, 87}, upper}, {{100, 88}, upper}, // the pixel both cards share: 88.0 is the upper's
        {{100, 89}, lower}, {{100, 148}, lower}, {{100, 149}, back}, {{58, 180}, back},
        {{60, 180}, halo},  {{99, 199}, halo},   {{100, 185}, back}, {{80, 201}, back},
        {{141, 161}, fingertip}, {{169, 189}, fingertip}, {{139, 175}, back}, {{175, 175}, back},
    };
    for (const Case& c : cases) {
        clicks.clear();
        Tap(form, c.at);
        // value() adds no entry for a missing key, so the size of the map counts just the controls
        // that got a click.
        EXPECT_EQ(clicks.value(c.expected), 1) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(clicks.size(), 1) << c.at.x() << "," << c.at.y();
    }
}

TEST(FractionalDrawing, FontSizesKeepTheirFractions) {
    TForm form;
    form.SetDisplayScale(1);
    form.SetClientSize(300, 90);
    Background(&form);
    QList<TLabel*> labels;
    const float sizes[] = {12, 12.5f, 13};
    for (int i = 0; i < 3; ++i) {
        auto* label = new TLabel(&form);
        label->SetBounds(4, 4 + 28 * i, 290, 24);
        label->SetFontSize(sizes[i]);
        label->SetText("Pedidos e Clientes");
        labels.append(label);
    }
    EXPECT_EQ(labels[1]->TextFont().Size(), 12.5);
    const qreal w12 = labels[0]->MeasureText("Pedidos e Clientes").width();
    const qreal w125 = labels[1]->MeasureText("Pedidos e Clientes").width();
    const qreal w13 = labels[2]->MeasureText("Pedidos e Clientes").width();
    EXPECT_LT(w12, w125);
    EXPECT_LT(w125, w13);
    // Rounding 12.5 to 12 or 13 would put the width half the gap away from the middle; the limit
    // of a quarter catches both.
    EXPECT_NEAR(w125, (w12 + w13) / 2, (w13 - w12) / 4);

    form.show();
    const QImage shot = RenderAt(form, 1);
    EXPECT_TRUE(KeepShot(shot, "font-sizes.png"));
    // The drawn text ends further right at every larger size.
    const auto inkEnd = [&](int top) {
        // The labels start 28 apart and are 24 high, so the tops 4, 32 and 60 each take in one
        // label.
        int end = 0;
        for (int y = top; y < top + 24; ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixelColor(x, y).green() < 160)
                    end = std::max(end, x);
        return end;
    };
    EXPECT_LT(inkEnd(4), inkEnd(32));
    EXPECT_LT(inkEnd(32), inkEnd(60));
}
