/*
 * Checks shapes drawn from script lines, first by the geometry a script yields and then by the
 * pixels of the painted result. The geometry tests use a bare shape without a form; the painting
 * tests put a 200 x 100 shape on a 240 x 140 form, render it at a given ratio and sample the
 * picture, so a sampled coordinate is the shape's offset plus a place inside the shape. The two
 * scripts below are shared, with points written in terms of WIDTH and HEIGHT.
 */
#include "library/fmx/Path.h"
#include "library/fmx/PathList.h"
#include "library/fmx/PathScript.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Form.h"
#include "platform/ui/Rectangle.h"
#include "tests/support/Shots.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// A closed rectangle along the shape's own edges. At 200 x 100 it runs through (200,0), (200,100)
// and (0,100) back to the start, so its bounding box equals the shape's size.
const QStringList Outline{"MOVE 0,0", "LINE WIDTH,0;WIDTH,HEIGHT;0,HEIGHT;0,0"};
// A house: a roof over a body, with a round window cut out of the body.
const QStringList House{"VAR M = WIDTH/2", "MOVE 0,HEIGHT*0.4", "LINE M,0;WIDTH,HEIGHT*0.4;0,HEIGHT*0.4",
                        "RECT WIDTH*0.1,HEIGHT*0.4,WIDTH*0.9,HEIGHT;8;8;BOTTOMLEFT,BOTTOMRIGHT",
                        "CIRCLE M-15,HEIGHT*0.55,M+15,HEIGHT*0.85"};
const QColor Steel = AlphaColor(0xFF4682B4);
const QColor Brick = AlphaColor(0xFFB22222);

// A 240 x 140 form at the ratio with a white ground, and a 200 x 100 shape at (20, 20).
struct ShapeOnAForm {
    explicit ShapeOnAForm(qreal ratio) {
        form.SetDisplayScale(ratio);
        form.SetClientSize(240, 140);
        Ground(&form, Qt::white);
        shape = new TQKPath(&form);
        shape->SetBounds(20, 20, 200, 100);
        form.show();
    }
    TForm form;
    TQKPath* shape;
};

// How much black a pixel over white holds, 0 to 1.
qreal Ink(const QImage& shot, int x, int y) {
    // One channel is enough because the strokes measured are black on white: red 255 gives 0, red
    // 0 gives 1, and a half-covered pixel gives about 0.5.
    return (255.0 - shot.pixelColor(x, y).red()) / 255.0;
}

// A form at display scale 1, so that layout units are the pixels of its pictures.
class PathShapesOnAForm : public ::testing::Test {
protected:
    PathShapesOnAForm() {
        form.SetDisplayScale(1);
        form.SetClientSize(240, 140);
    }

    // A 200 x 100 shape at (x, y) on the form.
    template <typename Shape> Shape* Place(float x, float y) {
        auto* shape = new Shape(&form);
        shape->SetBounds(x, y, 200, 100);
        return shape;
    }

    QImage Shot(const QString& name) {
        form.show();
        const QImage shot = RenderAt(form, 1);
        EXPECT_TRUE(KeepShot(shot, name));
        return shot;
    }

    TForm form;
};

} // namespace

TEST(PathShapes, ThePathFollowsTheShapesSize) {
    TQKPath shape;
    shape.SetSize(200, 100);
    shape.setPath(Outline);
    EXPECT_EQ(shape.PathData().boundingRect(), QRectF(0, 0, 200, 100));
    // There is no second setPath: the resize alone has to evaluate the script again with the new
    // WIDTH and HEIGHT.
    shape.SetSize(300, 50);
    EXPECT_EQ(shape.PathData().boundingRect(), QRectF(0, 0, 300, 50));
    // Zero repeats of the CIRCLE line leave nothing to draw, and the outline set before must be
    // gone too.
    shape.setPath({"REPEAT I 0", "CIRCLE 0,0,WIDTH,HEIGHT"});
    EXPECT_TRUE(shape.PathData().isEmpty());
}

TEST(PathShapes, ABadScriptIsRefusedAndTheShapeKeepsItsOwn) {
    TQKPath shape;
    shape.SetSize(200, 100);
    shape.setPath(Outline);
    const QPainterPath before = shape.PathData();
    for (const QStringList& bad :
         {QStringList{"MOVE 0,0", "CURVE 1,1"}, QStringList{"MOVE 0,0", "LINE 1,2;3"},
          QStringList{"MOVE 0,0", "LINE WIDTH/,0"}}) {
        try {
            shape.setPath(bad);
            ADD_FAILURE() << bad.join(" | ").toStdString();
        } catch (const EPathScriptError& e) {
            EXPECT_TRUE(e.Message().startsWith("Linha 2 do desenho (")) << e.Message().toStdString();
        }
    }
    EXPECT_EQ(shape.Path(), Outline);
    EXPECT_EQ(shape.PathData(), before);
}

TEST_F(PathShapesOnAForm, AShapeFillsAndStrokesItsPath) {
    auto* shape = Place<TQKPath>(20, 20);
    shape->Fill()->SetColor(Steel);
    shape->Stroke()->SetColor(Brick);
    shape->Stroke()->SetThickness(6);
    shape->setPath(House);
    // At 200 x 100 the roof runs from (0,40) over (100,0) to (200,40), the body spans x 20 to 180
    // and y 40 to 100, and the window is a circle of radius 15 around (100,70). The 6-unit bottom
    // stroke covers y 97 to 103, so row 99 is already brick.
    const QImage shot = Shot("path.png");
    EXPECT_EQ(shot.pixelColor(20 + 100, 20 + 25), Steel);                 // the roof
    EXPECT_EQ(shot.pixelColor(20 + 40, 20 + 80), Steel);                  // the body
    EXPECT_EQ(shot.pixelColor(20 + 100, 20 + 99), Brick);                 // its bottom edge
    EXPECT_EQ(shot.pixelColor(20 + 100, 20 + 70), shot.pixelColor(5, 5)); // the window lets through
    EXPECT_EQ(shot.pixelColor(20 + 5, 20 + 90), shot.pixelColor(5, 5));   // beside the body
}

// As on the original platform, nothing clips a shape to its own rectangle: an outline traced
// along the edges is drawn at its whole width, half of it outside.
TEST(PathShapes, AnOutlineIsAsWideAsItsStrokeOnEverySide) {
    for (const float thickness : {6.0f, 1.0f})
        for (const qreal ratio : {1.0, 2.0}) {
            SCOPED_TRACE(QString("%1 units at %2x").arg(thickness).arg(ratio).toStdString());
            ShapeOnAForm on(ratio);
            // A fill would add ink on the inner side of the edge and spoil the measured width.
            on.shape->Fill()->SetKind(TBrushKind::None);
            on.shape->Stroke()->SetThickness(thickness);
            on.shape->setPath(Outline);
            const QImage shot = RenderAt(on.form, ratio);
            EXPECT_TRUE(KeepShot(shot, QString("outline-%1-%2x.png").arg(thickness).arg(ratio)));
            // Sums the ink along a 10-unit line that starts 5 units before an edge. The sum is the
            // stroke's width in pixels even where antialiasing spreads it: 1 unit at ratio 1,
            // centred on x = 20, half covers two pixels, and 0.5 + 0.5 = 1.
            const auto across = [&](int x0, int y0, int dx, int dy) {
                qreal ink = 0;
                for (int step = 0; step <= 10 * ratio; ++step)
                    ink += Ink(shot, int(x0 * ratio) + dx * step, int(y0 * ratio) + dy * step);
                return ink;
            };
            const qreal expected = thickness * ratio;
            EXPECT_NEAR(across(15, 70, 1, 0), expected, 0.1) << "left";
            EXPECT_NEAR(across(215, 70, 1, 0), expected, 0.1) << "right";
            EXPECT_NEAR(across(120, 15, 0, 1), expected, 0.1) << "top";
            EXPECT_NEAR(across(120, 115, 0, 1), expected, 0.1) << "bottom";
        }
}

TEST(PathShapes, TheHousesRoofIsPointedAndItsBottomLineWhole) {
    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        ShapeOnAForm on(ratio);
        on.shape->Fill()->SetColor(Steel);
        on.shape->Stroke()->SetColor(Brick);
        on.shape->Stroke()->SetThickness(6);
        on.shape->setPath(House);
        const QImage shot = RenderAt(on.form, ratio);
        EXPECT_TRUE(KeepShot(shot, QString("house-%1x.png").arg(ratio)));
        // Walks down one column, given in form units, to the first pixel that is not nearly white,
        // and converts that row back to units.
        const auto topmostInk = [&](qreal x) {
            for (int y = 0; y < shot.height(); ++y)
                if (!NearColor(shot.pixelColor(int(x * ratio), y), Qt::white, 40))
                    return y / ratio;
            return qreal(shot.height());
        };
        // The miter at the peak reaches above the shape's top edge (y = 20).
        EXPECT_LE(topmostInk(120), 18);
        // The roof falls 40 units in 100, so 10 units to either side of the peak its edge is 4
        // units lower; the margin of 2 leaves room for pixel rounding.
        EXPECT_LT(topmostInk(120), topmostInk(110) - 2);
        EXPECT_LT(topmostInk(120), topmostInk(130) - 2);
        int bottomLine = 0;
        // Column 60 is 40 units into the shape, clear of the rounded corner that ends at 28. The
        // stroke around y = 120 covers 117 to 123: 6 rows at ratio 1, 12 at ratio 2.
        for (int y = int(110 * ratio); y < int(130 * ratio); ++y)
            bottomLine += NearColor(shot.pixelColor(int(60 * ratio), y), Brick) ? 1 : 0;
        EXPECT_EQ(bottomLine, 6 * ratio);
    }
}

TEST_F(PathShapesOnAForm, APathListPaintsItsItemsInOrderOverSharedVariables) {
    auto* list = Place<TQKPathList>(10, 10);
    // Stored as "Gap" but read as GAP by both scripts, so the lookup must not depend on case.
    list->Variables().setValue("Gap", 20);
    TQKPathItem* back = list->Paths().Add();
    back->setPath({"RECT 0,0,WIDTH-GAP,HEIGHT;0;0;"});
    back->Fill()->SetColor(AlphaColor(0xFF2E8B57));
    TQKPathItem* front = list->Paths().Add();
    front->setPath({"CIRCLE GAP,GAP,WIDTH,HEIGHT"});
    front->Fill()->SetColor(AlphaColor(0xFFFFD700));
    front->Stroke()->SetKind(TBrushKind::None);
    EXPECT_EQ(back->Fill()->Color(), AlphaColor(0xFF2E8B57));
    EXPECT_EQ(back->Stroke()->Color(), AlphaColor(0xFF000000));

    const QImage shot = Shot("pathlist.png");
    EXPECT_EQ(shot.pixelColor(10 + 110, 10 + 60), AlphaColor(0xFFFFD700)); // the second over the first
    EXPECT_EQ(shot.pixelColor(10 + 10, 10 + 50), AlphaColor(0xFF2E8B57));
    EXPECT_EQ(list->Variables().getValue("WIDTH"), 200);
    EXPECT_EQ(back->PathData().boundingRect(), QRectF(0, 0, 180, 100));

    // WIDTH and HEIGHT follow the new size while GAP stays 20: the back becomes 100 - 20 = 80
    // wide, and the front spans (20,20) to (100,50).
    list->SetSize(100, 50);
    Shot("pathlist-small.png");
    EXPECT_EQ(back->PathData().boundingRect(), QRectF(0, 0, 80, 50));
    EXPECT_EQ(front->PathData().boundingRect(), QRectF(20, 20, 80, 30));
}

TEST(PathShapes, VariableCollectionsNameNewItemsAndFindByName) {
    TQKVariableCollection variables;
    EXPECT_EQ(variables.Add()->name(), "Var1");
    EXPECT_EQ(variables.Add()->name(), "Var2");
    // Reading an unknown name gives 0 and adds no item, while setValue creates the missing one;
    // hence the count of 3 below.
    EXPECT_EQ(variables.getValue("absent"), 0);
    variables.setValue("Raio", 4.5);
    ASSERT_EQ(variables.Count(), 3);
    EXPECT_EQ(variables.Items(2)->name(), "Raio");
    variables.setValue("RAIO", 6);
    EXPECT_EQ(variables.Count(), 3);
    EXPECT_EQ(variables.getValue("raio"), 6);
    variables.SetItems(0, *variables.Items(2));
    EXPECT_EQ(variables.Items(0)->name(), "Raio");
}

TEST(PathShapes, TheShapesAreCreatedByClassName) {
    // Registration has to come before the lookups by class name. The second name is in lower case
    // to show that case does not matter.
    RegisterPathShapes();
    TForm form;
    EXPECT_NE(qobject_cast<TQKPath*>(Ui::CreateControl("TQKPath", &form)), nullptr);
    EXPECT_NE(qobject_cast<TQKPathList*>(Ui::CreateControl("tqkpathlist", &form)), nullptr);
}
