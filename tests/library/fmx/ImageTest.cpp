/*
 * Drives an image control through its public calls and compares the rectangles it computes with
 * ones worked out by hand. A picture is set, UpdateBitmap or a rendering of the form brings the
 * rectangles up to date, and only then are ImageRect and ZoomRect read. Gestures are fed step by
 * step as synthetic events, so zoom and pan values depend on the steps before them. The last test
 * renders a form at two ratios and samples its pixels.
 */
#include "library/fmx/Image.h"
#include "library/fmx/ImageList.h"
#include "platform/ui/Form.h"
#include "platform/ui/Rectangle.h"
#include "tests/support/Fingers.h"
#include "tests/support/Shots.h"

#include <QBuffer>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// A picture of our own: a sky over a field with a sun, w x h pixels.
QImage Landscape(int w, int h) {
    // A new QImage has undefined pixels; the two fills below cover all of it. The field takes h -
    // h * 2 / 3 rows so that integer division leaves no gap: for h = 50, 33 rows of sky and 17 of
    // field.
    QImage picture(w, h, QImage::Format_ARGB32_Premultiplied);
    QPainter canvas(&picture);
    canvas.fillRect(0, 0, w, h * 2 / 3, QColor(0x87, 0xCE, 0xEB));
    canvas.fillRect(0, h * 2 / 3, w, h - h * 2 / 3, QColor(0x55, 0x8B, 0x2F));
    canvas.setRenderHint(QPainter::Antialiasing);
    canvas.setBrush(QColor(0xFF, 0xC1, 0x07));
    canvas.setPen(Qt::NoPen);
    canvas.drawEllipse(QPointF(w * 0.75, h * 0.3), h * 0.15, h * 0.15);
    return picture;
}

} // namespace

TEST(QKImage, PlacesThePictureByItsAlignmentAndShrinksOnlyWhatDoesNotFit) {
    using A = TQKImageAlignment;
    struct Case {
        QSize picture;
        A alignment;
        QRectF expected;
    };
    // In a 200 x 200 control a 100 x 50 picture is centred at ((200 - 100) / 2, (200 - 50) / 2) =
    // (50, 75). One of 400 x 100 is halved to 200 x 50 before it is aligned. For 101 x 51 the
    // centre would be (49.5, 74.5), and whole pixels give (49, 74).
    const Case cases[] = {
        {{100, 50}, A::iaCenter, {50, 75, 100, 50}},       {{100, 50}, A::iaBottomRight, {100, 150, 100, 50}},
        {{100, 50}, A::iaTopLeft, {0, 0, 100, 50}},        {{100, 50}, A::iaLeft, {0, 75, 100, 50}},
        {{100, 50}, A::iaRight, {100, 75, 100, 50}},       {{100, 50}, A::iaBottomLeft, {0, 150, 100, 50}},
        {{100, 50}, A::iaTopRight, {100, 0, 100, 50}},     {{400, 100}, A::iaCenter, {0, 75, 200, 50}},
        {{400, 100}, A::iaBottomRight, {0, 150, 200, 50}}, {{100, 400}, A::iaCenter, {75, 0, 50, 200}},
        {{101, 51}, A::iaCenter, {49, 74, 101, 51}}, // whole pixels when it fits
    };
    for (const Case& c : cases) {
        TQKImage image;
        image.SetSize(200, 200);
        image.SetAlignment(c.alignment);
        image.setBitmap(Landscape(c.picture.width(), c.picture.height()));
        image.UpdateBitmap();
        EXPECT_EQ(image.ImageRect(), c.expected) << int(c.alignment) << " " << c.picture.width();
    }
}

TEST(QKImage, ChangesOfThePictureAndOfItsRectangleFireOnChange) {
    TQKImage image;
    image.SetSize(200, 200);
    int changes = 0;
    image.SetOnChange([&](QObject*) { ++changes; });
    const QImage picture = Landscape(100, 50);
    image.setBitmap(picture);
    EXPECT_EQ(changes, 1);
    image.UpdateBitmap(); // the rectangle moves from the whole control to the picture
    EXPECT_EQ(changes, 2);
    image.setBitmap(picture);
    image.UpdateBitmap();
    // Only setBitmap adds to the count here; UpdateBitmap finds the rectangle unchanged and stays
    // silent.
    EXPECT_EQ(changes, 3); // the picture again, at the same rectangle
}

TEST(QKImage, AControlWithoutAreaDrawsNothingAndKeepsItsRectangles) {
    TForm form;
    form.SetDisplayScale(1);
    auto* image = new TQKImage(&form);
    // A width of zero with a real height: one empty side is enough for the control to have no
    // area.
    image->SetBounds(10, 10, 0, 200);
    image->setBitmap(Landscape(100, 50));
    const QRectF before = image->ImageRect();
    image->UpdateBitmap();
    form.show();
    RenderAt(form, 1);
    EXPECT_EQ(image->ImageRect(), before);
    EXPECT_EQ(image->ZoomRect(), QRectF());
}

TEST(QKImage, PinchStopsAtTheLargestZoomAndDoubleTapsToggleIt) {
    TQKImage image;
    image.SetSize(200, 200);
    image.setBitmap(Landscape(100, 50));
    image.SetInteractiveGestures(Ui::igLongTap);
    image.setCanZoom(true);
    // Allowing zoom adds its three gestures to those already set and keeps the long tap.
    EXPECT_EQ(image.InteractiveGestures(), Ui::igLongTap | Ui::igZoom | Ui::igPan | Ui::igDoubleTap);
    image.SetMaxZoom(500);
    image.CMGesture(GestureStep(igiZoom, gfBegin, {100, 100}, 1000));
    image.CMGesture(GestureStep(igiZoom, 0, {100, 100}, 1300));
    image.CMGesture(GestureStep(igiZoom, 0, {100, 100}, 1700));
    image.CMGesture(GestureStep(igiZoom, gfEnd, {100, 100}, 1700));
    // Zoom grows by the change in finger distance: 300 and then 400 make 700. The limit of 500 is
    // not applied during the gesture but by the UpdateBitmap that follows.
    EXPECT_EQ(image.ZoomValue(), 700);
    image.UpdateBitmap();
    EXPECT_EQ(image.ZoomValue(), 500);

    // A double tap on a zoomed picture returns it to 0; the next one, from 0, goes straight to
    // MaxZoom.
    image.CMGesture(GestureStep(igiDoubleTap, 0, {50, 50}));
    EXPECT_EQ(image.ZoomValue(), 0);
    image.CMGesture(GestureStep(igiDoubleTap, 0, {50, 50}));
    EXPECT_EQ(image.ZoomValue(), 500);

    // Turning zoom off takes away zoom, pan and double tap, and leaves the long tap that was set
    // separately.
    image.setCanZoom(false);
    EXPECT_EQ(image.InteractiveGestures(), TInteractiveGestures(Ui::igLongTap));
    // A negative limit is held at 0.
    image.SetMaxZoom(-3);
    EXPECT_EQ(image.MaxZoom(), 0);
}

TEST(QKImage, AZoomedPictureFollowsTheFingerOnlyWhileItsEdgeIsBeyondTheControl) {
    TForm form;
    form.SetDisplayScale(1);
    form.SetClientSize(200, 200);
    auto* image = new TQKImage(&form);
    image->SetAlign(TAlignLayout::Client);
    image->setBitmap(Landscape(100, 50));
    image->setCanZoom(true);
    image->CMGesture(GestureStep(igiZoom, gfBegin, {100, 100}, 100));
    image->CMGesture(GestureStep(igiZoom, 0, {100, 100}, 200));
    form.show();
    RenderAt(form, 1);
    // The distance grew by 100, so the centred rectangle (50, 75, 100, 50) gains 100 on each side:
    // left 50 - 100 = -50, top 75 - 100 = -25, width 100 + 200 = 300, height 50 + 200 = 250.
    EXPECT_EQ(image->ZoomRect(), QRectF(-50, -25, 300, 250));
    // The pan that follows a pinch is ignored once; then the picture moves with the finger.
    image->CMGesture(GestureStep(igiPan, gfBegin, {100, 100}));
    image->CMGesture(GestureStep(igiPan, 0, {100, 100}));
    image->CMGesture(GestureStep(igiPan, 0, {130, 110}));
    // The offset is the finger's movement with its sign reversed: 30 right and 10 down give (-30,
    // -10). At the next rendering the rectangle moves the other way, from (-50, -25) to (-20,
    // -15).
    EXPECT_EQ(image->PanOffset(), QPointF(-30, -10));
    RenderAt(form, 1);
    EXPECT_EQ(image->ZoomRect(), QRectF(-20, -15, 300, 250));
    image->CMGesture(GestureStep(igiPan, 0, {200, 110})); // the left edge is in: no further right
    EXPECT_EQ(image->PanOffset(), QPointF(-100, -10));
    // Rendering brings the rectangle up to date before the next step. Its left edge is now -50 +
    // 100 = 50, inside the control, so the move to x 260 must leave the offset alone.
    RenderAt(form, 1);
    image->CMGesture(GestureStep(igiPan, 0, {260, 110}));
    EXPECT_EQ(image->PanOffset(), QPointF(-100, -10));
}

TEST(QKImage, AnImageListEntryIsShownInsteadOfTheOwnPicture) {
    // Declared before the image that is given its address, so the list is destroyed after it.
    TQKImageList list;
    list.Add("logo", Landscape(40, 40));
    TQKImage image;
    image.SetSize(200, 200);
    image.setBitmap(Landscape(100, 50));
    image.SetImageList(&list);
    image.SetImageValue("logo");
    image.UpdateBitmap();
    EXPECT_EQ(image.ImageRect(), QRectF(80, 80, 40, 40));
    // A name the list doesn't hold brings back the control's own picture, centred at (50, 75),
    // rather than an empty control.
    image.SetImageValue("nao_existe");
    image.UpdateBitmap();
    EXPECT_EQ(image.ImageRect(), QRectF(50, 75, 100, 50));
}

TEST(QKImage, ReadsPicturesFromStreamsAndClearsToOneWhitePixel) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    Landscape(30, 20).save(&buffer, "PNG");
    buffer.close();
    // Reopening puts the buffer back at its start; without it the image would be read from the end
    // of what was just written.
    buffer.open(QIODevice::ReadOnly);
    TQKImage image;
    image.LoadFromStream(buffer);
    EXPECT_EQ(image.Bitmap().size(), QSize(30, 20));
    image.Clear();
    EXPECT_EQ(image.Bitmap().size(), QSize(1, 1));
    EXPECT_EQ(image.Bitmap().pixelColor(0, 0), QColor(Qt::white));
}

TEST(QKImage, PicturesAtRatiosOneAndTwo) {
    for (const qreal ratio : {1.0, 2.0}) {
        TForm form;
        form.SetDisplayScale(ratio);
        form.SetClientSize(430, 150);
        Ground(&form, QColor(0xEC, 0xEF, 0xF1));
        const TQKImageAlignment alignments[] = {TQKImageAlignment::iaTopLeft, TQKImageAlignment::iaCenter,
                                                TQKImageAlignment::iaBottomRight};
        for (int i = 0; i < 3; ++i) {
            auto* frame = new TRectangle(&form);
            frame->SetBounds(10 + 140 * i, 10, 130, 130);
            frame->Fill()->SetColor(Qt::white);
            auto* image = new TQKImage(frame);
            image->SetBounds(0.5f, 0.5f, 129, 129);
            image->SetAlignment(alignments[i]);
            // The middle picture, 300 x 200, is larger than its control and shrinks to 129 x 86;
            // the 80 x 60 ones keep their size.
            image->setBitmap(Landscape(i == 1 ? 300 : 80, i == 1 ? 200 : 60));
        }
        form.show();
        const QImage shot = RenderAt(form, ratio);
        EXPECT_TRUE(KeepShot(shot, QString("image-%1x.png").arg(ratio)));
        EXPECT_TRUE(NearColor(shot.pixelColor(int(20 * ratio), int(20 * ratio)), QColor(0x87, 0xCE, 0xEB)));
        // The middle frame starts at (150, 10) and its picture about 22 below that, so y = 20 is
        // still the white of the frame. The point (20, 20) above lies in the first picture's sky.
        EXPECT_TRUE(NearColor(shot.pixelColor(int(160 * ratio), int(20 * ratio)), QColor(Qt::white)));
    }
}
