/*
 * Lays out small control trees and compares the resulting rectangles with hand-worked numbers. A
 * parent's size, padding and child order decide where aligned children go, and changes of size,
 * visibility or height take effect at once, with no event loop in between. Logical positions are
 * fractional while the widget geometry beneath holds whole pixels, so the two are checked
 * separately.
 */
#include "platform/ui/Layout.h"
#include "platform/ui/Rectangle.h"

#include <QMetaProperty>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

QRectF Bounds(const TControl* c) {
    return c->BoundsRect();
}

// The size goes in before the alignment, since an edge child keeps only one dimension of its own:
// a Top child keeps h and takes its width from the parent. The Qt parent owns the returned
// control.
TLayout* Child(TControl* parent, TAlignLayout align, float w, float h) {
    auto* c = new TLayout(parent);
    c->SetSize(w, h);
    c->SetAlign(align);
    return c;
}

} // namespace

TEST(Align, EdgesStackInChildOrderWithMarginsAndPaddingAndClientTakesTheRest) {
    auto root = std::make_unique<TLayout>();
    root->SetSize(800, 600);
    root->Padding()->SetAll(10);
    auto* top = Child(root.get(), TAlignLayout::Top, 50, 44);
    top->Margins()->Set(2, 3, 4, 5);
    auto* top2 = Child(root.get(), TAlignLayout::Top, 50, 20);
    auto* bottom = Child(root.get(), TAlignLayout::Bottom, 50, 30);
    auto* left = Child(root.get(), TAlignLayout::Left, 100, 10);
    auto* right = Child(root.get(), TAlignLayout::Right, 60.5f, 10);
    auto* client = Child(root.get(), TAlignLayout::Client, 1, 1);
    client->Margins()->SetAll(1);
    // Created last, yet placed before every other edge.
    auto* mostTop = Child(root.get(), TAlignLayout::MostTop, 50, 7);

    // The padding leaves 10 to 790 across and 10 to 590 down. mostTop ends at 17, top starts at 17
    // + 3 = 20 and ends with its margin at 20 + 44 + 5 = 69, and top2 ends at 89. bottom starts at
    // 590 - 30 = 560, which leaves left and right 560 - 89 = 471 high.
    EXPECT_EQ(Bounds(mostTop), QRectF(10, 10, 780, 7));
    EXPECT_EQ(Bounds(top), QRectF(12, 20, 774, 44));
    EXPECT_EQ(Bounds(top2), QRectF(10, 69, 780, 20));
    EXPECT_EQ(Bounds(bottom), QRectF(10, 560, 780, 30));
    EXPECT_EQ(Bounds(left), QRectF(10, 89, 100, 471));
    EXPECT_EQ(Bounds(right), QRectF(729.5, 89, 60.5, 471));
    EXPECT_EQ(Bounds(client), QRectF(111, 90, 617.5, 469));

    // The parent grows: everything follows; a hidden child gives its room away.
    root->SetSize(1000, 700);
    EXPECT_EQ(Bounds(bottom), QRectF(10, 660, 980, 30));
    top2->SetVisible(false);
    EXPECT_EQ(Bounds(left), QRectF(10, 69, 100, 591));
    // Changing an aligned child's height restacks its neighbours.
    top->SetHeight(64);
    // 20 + 64 + 5 = 89: the margin of top still counts, and the hidden top2 does not.
    EXPECT_EQ(left->Y(), 89);
}

TEST(Align, CentreFamilyAndContents) {
    auto root = std::make_unique<TLayout>();
    root->SetSize(400, 300);
    root->Padding()->SetAll(10);
    auto* centre = Child(root.get(), TAlignLayout::Center, 100, 50);
    auto* vert = Child(root.get(), TAlignLayout::VertCenter, 100, 50);
    auto* horz = Child(root.get(), TAlignLayout::HorzCenter, 100, 50);
    auto* contents = Child(root.get(), TAlignLayout::Contents, 1, 1);
    auto* fit = Child(root.get(), TAlignLayout::None, 200, 100);
    fit->SetAlign(TAlignLayout::Fit);

    EXPECT_EQ(Bounds(centre), QRectF(150, 125, 100, 50));
    EXPECT_EQ(Bounds(vert), QRectF(10, 125, 380, 50));
    EXPECT_EQ(Bounds(horz), QRectF(150, 10, 100, 280));
    // Contents covers the whole parent and ignores the padding.
    EXPECT_EQ(Bounds(contents), QRectF(0, 0, 400, 300));
    EXPECT_EQ(Bounds(fit), QRectF(10, 55, 380, 190)); // keeps 2:1 inside 380 x 280
}

TEST(Align, AnchorsKeepDistancesToTheChosenEdges) {
    auto root = std::make_unique<TLayout>();
    root->SetSize(400, 300);
    struct Case {
        TAnchors anchors;
        QRectF after;
    };
    // The parent grows by 100 and 50. Left and top anchors hold the child still, right and bottom
    // ones move it by the full growth, opposite pairs stretch it, and no anchors at all move it by
    // half: 10 + 50 = 60 and 20 + 25 = 45.
    const Case cases[] = {
        {Ui::akLeft | Ui::akTop, {10, 20, 50, 40}},
        {Ui::akRight | Ui::akBottom, {110, 70, 50, 40}},
        {Ui::AnchorAll, {10, 20, 150, 90}},
        {TAnchors(), {60, 45, 50, 40}},
    };
    for (const Case& c : cases) {
        // Back to the starting size before the child exists, so its distances are taken from a 400
        // x 300 parent in each case.
        root->SetSize(400, 300);
        auto* child = new TLayout(root.get());
        child->SetBounds(10, 20, 50, 40);
        child->SetAnchors(c.anchors);
        root->SetSize(500, 350);
        EXPECT_EQ(Bounds(child), c.after) << int(c.anchors);
        delete child;
    }
}

TEST(Align, FractionalGeometryStaysTheTruthAndNeighboursShareThePixelWhereTheyMeet) {
    auto root = std::make_unique<TLayout>();
    root->SetSize(1097, 32);
    QList<TLayout*> cells;
    for (int i = 0; i < 4; ++i)
        cells.append(Child(root.get(), TAlignLayout::Left, 274.25f, 32));
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(cells[i]->X(), 274.25f * i);
        EXPECT_FLOAT_EQ(cells[i]->Width(), 274.25f);
        // Each cell's pixels enclose its rectangle: 0-275, 274-549, 548-823, 822-1097.
        EXPECT_EQ(cells[i]->geometry().left(), int(std::floor(274.25 * i)));
        // QRect::right() names the last pixel inside, so one is added to get the edge.
        EXPECT_EQ(cells[i]->geometry().right() + 1, int(std::ceil(274.25 * (i + 1))));
    }
    EXPECT_EQ(cells[3]->geometry().right() + 1, 1097);
}

TEST(Align, AbsoluteCoordinatesAddFractionalPositions) {
    auto root = std::make_unique<TLayout>();
    root->SetSize(500, 500);
    auto* a = new TLayout(root.get());
    a->SetBounds(10.25f, 20.5f, 200, 200);
    auto* b = new TLayout(a);
    b->SetBounds(0.5f, 0.25f, 10, 10);
    EXPECT_EQ(b->LocalToAbsolute({1, 1}), QPointF(11.75, 21.75));
    EXPECT_EQ(b->AbsoluteToLocal({11.75, 21.75}), QPointF(1, 1));
    EXPECT_EQ(b->AbsoluteRect(), QRectF(10.75, 20.75, 10, 10));
}

TEST(Control, PropertiesAreReachableByTheirNames) {
    TRectangle r;
    EXPECT_TRUE(r.setProperty("Align", QVariant::fromValue(TAlignLayout::Client)));
    EXPECT_TRUE(r.setProperty("Width", 12.5f));
    EXPECT_EQ(r.Align(), TAlignLayout::Client);
    EXPECT_FLOAT_EQ(r.Width(), 12.5f);
    auto* position = r.property("Position").value<QObject*>();
    ASSERT_NE(position, nullptr);
    // Position is an object of its own, and writing X on it moves the control.
    position->setProperty("X", 1068.0f);
    EXPECT_FLOAT_EQ(r.X(), 1068);
    const QMetaObject* meta = r.metaObject();
    const QMetaEnum anchors = meta->property(meta->indexOfProperty("Anchors")).enumerator();
    EXPECT_EQ(QString::fromLatin1(anchors.valueToKeys(int(Ui::AnchorAll))), "akLeft|akTop|akRight|akBottom");
}
