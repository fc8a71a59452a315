/*
 * Checks a marker that sits on a product picture and opens an information box when tapped. A base
 * picture is tinted with the marker's colour, and the zoom factor converts between picture and
 * screen measures, which decides the marker's size and place and where its box opens. Some tests
 * read the properties directly, others render a form at display ratios 1 and 2 and sample pixels.
 * Both kinds draw their own base picture, so they need no image files.
 */
#include "library/uInformativo.h"
#include "library/fmx/Image.h"
#include "platform/ui/Form.h"
#include "tests/support/Fingers.h"
#include "tests/support/Shots.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// A marker picture of our own: a white disc with a soft edge and a darker ring, on nothing.
QImage MarkerBase(int side) {
    // For a side of 42 the ellipse runs from 5.25 to 36.75 and the 5.25 wide pen reaches out to
    // 2.625, so the stroke is not cut off at the border. The see-through pen and the smoothing
    // supply the partly transparent pixels that the tinting test needs.
    QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter canvas(&picture);
    canvas.setRenderHint(QPainter::Antialiasing);
    canvas.setPen(QPen(QColor(255, 255, 255, 120), side / 8.0));
    canvas.setBrush(Qt::white);
    canvas.drawEllipse(QRectF(side / 8.0, side / 8.0, side * 0.75, side * 0.75));
    return picture;
}

} // namespace

TEST(QKInformativo, TintingKeepsEveryPixelsOwnAlphaAndTintsTheBaseInPlace) {
    TQKInformativo marker;
    // Both pictures are compared without premultiplied alpha, so the colour channels can be read
    // apart from the alpha. Pure red has channels of 0 or 255, which survive that conversion even
    // on faint edge pixels and allow an exact comparison.
    const QImage base = MarkerBase(42).convertToFormat(QImage::Format_ARGB32);
    marker.setMarcadorBase(base);
    marker.setColor(QColor(Qt::red));
    const QImage tinted = marker.Marcador().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(tinted.size(), base.size());
    int inked = 0;
    for (int y = 0; y < base.height(); ++y)
        for (int x = 0; x < base.width(); ++x) {
            const QColor before = base.pixelColor(x, y), after = tinted.pixelColor(x, y);
            EXPECT_EQ(after.alpha(), before.alpha()) << x << "," << y;
            // Fully transparent pixels have no meaningful colour, so just their alpha is compared.
            if (before.alpha() > 0) {
                ++inked;
                // QColor::rgb() reports an opaque value, so this compares the colour channels
                // alone.
                EXPECT_EQ(after.rgb(), QColor(Qt::red).rgb()) << x << "," << y;
            }
        }
    // Guards against an empty picture, for which the colour check above would pass without looking
    // at a single pixel.
    EXPECT_GT(inked, 500);
    marker.setColor(QColor(Qt::blue)); // the base itself was tinted: it is tinted again
    EXPECT_EQ(marker.MarcadorBase().pixelColor(21, 21).rgb(), QColor(Qt::blue).rgb());
    const QImage handed = MarkerBase(10);
    // A picture handed in directly takes the place of the tinted one and keeps its own size, 10
    // rather than 42.
    marker.setMarcador(handed);
    EXPECT_EQ(marker.Marcador().size(), QSize(10, 10));
}

TEST(QKInformativo, SizeAndPlaceFollowThePicturesZoomFactor) {
    TQKInformativo marker;
    EXPECT_EQ(marker.Information(), "Texto a ser exibido.");
    marker.setZoomFactor(2);
    // The default side of 21 is divided by the zoom factor: 21 / 2 = 10.5.
    EXPECT_FLOAT_EQ(marker.Width(), 10.5f);
    EXPECT_FLOAT_EQ(marker.Height(), 10.5f);
    // As the detail screen sets it up: a stored position of (300, 120) on a picture at (20, 35).
    marker.setImagePosX(300 / 2.0f);
    marker.setImagePosY(120 / 2.0f);
    // Despite its name this receives the picture's top left corner. The marker lands at 20 + 150 =
    // 170 and 35 + 60 = 95.
    marker.setImageSize({20, 35});
    EXPECT_EQ(marker.Position()->Point(), QPointF(170, 95));
    // The setter takes screen units and the getter returns picture units, 150 * 2 = 300. Feeding
    // the getter's result back into the setter would therefore move the marker.
    EXPECT_FLOAT_EQ(marker.ImagePosX(), 300);
}

TEST(QKInformativo, PicturesOfMarkersOverAProductPictureAtRatiosOneAndTwo) {
    for (const qreal ratio : {1.0, 2.0}) {
        TForm form;
        form.SetDisplayScale(ratio);
        form.SetClientSize(320, 200);
        Ground(&form, QColor(0xEC, 0xEF, 0xF1));
        auto* image = new TQKImage(&form);
        image->SetAlign(TAlignLayout::Client);
        QImage product(640, 360, QImage::Format_ARGB32_Premultiplied);
        product.fill(QColor(0x8D, 0x6E, 0x63));
        {
            // The block ends the painter before the picture is handed to the image control.
            QPainter canvas(&product);
            canvas.setRenderHint(QPainter::Antialiasing);
            canvas.setBrush(QColor(0x5D, 0x40, 0x37));
            canvas.setPen(Qt::NoPen);
            canvas.drawRoundedRect(QRectF(120, 140, 400, 120), 60, 60); // a shoe of sorts
        }
        image->setBitmap(product);
        image->UpdateBitmap();
        // Picture pixels per screen unit. If the picture is drawn 320 wide the factor is 2, and
        // the place (160, 170) becomes (80, 85).
        const double zoom = 640.0 / image->ImageRect().width();
        const QColor colours[] = {Qt::red, QColor(0x29, 0xB6, 0xF6), QColor(0xFF, 0xC1, 0x07)};
        const QPointF places[] = {{160, 170}, {320, 150}, {480, 230}};
        for (int i = 0; i < 3; ++i) {
            auto* marker = new TQKInformativo(image);
            marker->setMarcadorBase(MarkerBase(42));
            marker->setSize(42);
            marker->setZoomFactor(zoom);
            marker->setImagePosX(float(places[i].x() / zoom));
            marker->setImagePosY(float(places[i].y() / zoom));
            marker->setImageSize(image->ImageRect().topLeft());
            marker->setColor(colours[i]);
        }
        form.show();
        const QImage shot = RenderAt(form, ratio);
        EXPECT_TRUE(KeepShot(shot, QString("markers-%1x.png").arg(ratio)));
        // A place is the marker's top left corner, so half of its side of 42 is added, scaled like
        // the place itself.
        const QPointF centre = (image->ImageRect().topLeft() + places[0] / zoom) + QPointF(21, 21) / zoom;
        EXPECT_TRUE(
            NearColor(shot.pixelColor(int(centre.x() * ratio), int(centre.y() * ratio)), Qt::red, 30));
    }
}

namespace {

// A marker of size 21 at (100, 150) on a 400 x 300 form, its picture zoomed by the factor.
struct MarkerOnAForm {
    // The factor shrinks the marker but not its place: the position is passed in screen units, so
    // it stays at (100, 150) for whichever zoom a test picks.
    explicit MarkerOnAForm(double zoom, qreal ratio = 1) {
        form.SetDisplayScale(ratio);
        form.SetClientSize(400, 300);
        Ground(&form, QColor(0x8D, 0x6E, 0x63));
        marker = new TQKInformativo(&form);
        marker->setMarcadorBase(MarkerBase(42));
        marker->setZoomFactor(zoom);
        marker->setImagePosX(100);
        marker->setImagePosY(150);
        marker->setColor(QColor(0xFF, 0xC1, 0x07));
        marker->setInformation("Solado em borracha natural, costurado à mão.");
        form.show();
    }
    TForm form;
    // Created with the form as its parent and not deleted here, so it must not be used once the
    // form is gone.
    TQKInformativo* marker;
};

} // namespace

TEST(QKInformativo, TheBoxOpensBesideTheMarkerAtTheZoomFactorAndATapOutsideClosesIt) {
    MarkerOnAForm on(2);
    EXPECT_FLOAT_EQ(on.marker->Width(), 10.5f);
    struct Case {
        int alinhamento;
        QPointF at;
    };
    // P = (100, 150), marker 10.5, box 125 x 39.
    const Case cases[] = {{0, {100 - 125 + 5.25, 150 - 39 + 22}},
                          {1, {105.25, 150 - 39 + 22}},
                          {2, {100 - 125 + 5.25, 39 + 150 + 10.5 - 25 - 5}},
                          {3, {105.25, 39 + 150 + 10.5 - 25 - 5}},
                          {7, {105.25, 39 + 150 + 10.5 - 25 - 5}}}; // out of range: where it was
    // Even values put the box's right edge at the marker's centre, 105.25, and odd ones its left
    // edge; 0 and 1 give the upper position, 2 and 3 the lower. In the first row x is -19.75, so
    // the box is not pushed back inside the form. The last row expects the position left by the
    // row before it, so their order matters.
    for (const Case& c : cases) {
        on.marker->setAlinhamento(c.alinhamento);
        on.marker->ShowInformation();
        TQKPopupInformacao* box = on.marker->Popup();
        ASSERT_TRUE(box->isOpen());
        EXPECT_FLOAT_EQ(box->Width(), 125);
        EXPECT_FLOAT_EQ(box->Height(), 39);
        EXPECT_EQ(box->Position()->Point(), c.at) << c.alinhamento;
        on.marker->ShowInformation(); // open already: nothing
        EXPECT_EQ(box->Position()->Point(), c.at);
        // The boxes reach no further right than 230.25 and no higher than 133, so this point
        // misses them. Closing the box also lets the next ShowInformation open it afresh, since a
        // call on an open box does nothing.
        Tap(on.form, {380, 20});
        EXPECT_FALSE(box->isOpen()) << c.alinhamento;
    }
}

TEST(QKInformativo, PicturesOfAnOpenBoxAtRatiosOneAndTwo) {
    for (const qreal ratio : {1.0, 2.0}) {
        MarkerOnAForm on(1, ratio);
        on.marker->setAlinhamento(1);
        on.marker->setBoxWidth(220);
        on.marker->setBoxHeight(40);
        // The marker covers 100 to 121 across and 150 to 171 down, so this tap hits it and opens
        // the box without calling ShowInformation.
        Tap(on.form, {110, 160});
        ASSERT_TRUE(on.marker->Popup()->isOpen());
        // The box is 90 high here and starts at x 110.5 and y 82. The point sampled below, (200,
        // 102), lies 20 under its top edge.
        const QImage shot = RenderAt(on.form, ratio);
        EXPECT_TRUE(KeepShot(shot, QString("marker-box-%1x.png").arg(ratio)));
        // The box's fill lies above the marker, and the joining line runs down to it.
        EXPECT_TRUE(NearColor(shot.pixelColor(int(200 * ratio), int((150 - 90 + 22 + 20) * ratio)),
                              QColor(0x52, 0x5D, 0x5F), 30));
    }
}
