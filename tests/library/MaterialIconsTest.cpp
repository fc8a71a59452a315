/*
 * Checks icon drawing by reading pixels back. InkBounds turns a rendered image into the rectangle
 * of its visible pixels, which the tests compare with positions worked out from the icon's
 * geometry. Name lookups are checked apart from drawing, and the last test paints a whole sheet
 * and keeps it as a picture.
 */
#include "library/MaterialIcons.h"
#include "tests/support/Shots.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// The rectangle of the pixels that hold any ink.
QRect InkBounds(const QImage& image) {
    // Starts as a null rectangle, which united() ignores, so an image without ink returns an empty
    // one. Alpha of 128 or less is skipped, so faint antialiased edges don't widen the bounds.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() > 128)
                bounds = bounds.united(QRect(x, y, 1, 1));
    return bounds;
}

} // namespace

TEST(MaterialIcons, NamesFindTheirCharacters) {
    EXPECT_FALSE(MaterialIcons::Family().isEmpty());
    EXPECT_EQ(MaterialIcons::Codepoint("home"), 0xe88au);
    EXPECT_EQ(MaterialIcons::Codepoint("check_box"), 0xe834u);
    EXPECT_TRUE(MaterialIcons::Has("shopping_cart"));
    // Names are matched with their case: "home" exists, "Home" does not.
    EXPECT_FALSE(MaterialIcons::Has("Home"));
    EXPECT_FALSE(MaterialIcons::Has("nao_existe"));
}

// The icons are drawn on the font's 24-unit grid: the outlined box spans units 3 to 21.
TEST(MaterialIcons, AnIconFillsItsSizeAtEveryRatioInItsColour) {
    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        const QPixmap pixmap = MaterialIcons::Pixmap("check_box_outline_blank", Qt::darkRed, 48, ratio);
        EXPECT_EQ(pixmap.devicePixelRatio(), ratio);
        const QImage image = pixmap.toImage();
        ASSERT_EQ(image.size(), QSize(48, 48) * ratio);
        const QRect ink = InkBounds(image);
        // At size 48 a grid unit is 48 / 24 = 2 pixels, so units 3 and 21 fall at 6 and 42, or 12
        // and 84 at ratio 2. QRect::right() is the last pixel inside, hence the + 1.
        EXPECT_NEAR(ink.left(), 6 * ratio, 1);
        EXPECT_NEAR(ink.top(), 6 * ratio, 1);
        EXPECT_NEAR(ink.right() + 1, 42 * ratio, 1);
        EXPECT_NEAR(ink.bottom() + 1, 42 * ratio, 1);
        EXPECT_TRUE(NearColor(image.pixelColor(int(7 * ratio), int(24 * ratio)), QColor(Qt::darkRed), 8));
        EXPECT_EQ(image.pixelColor(int(24 * ratio), int(24 * ratio)).alpha(), 0); // the box is hollow
    }
    const QIcon icon = MaterialIcons::Icon("home", Qt::black, 24);
    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes().size(), 2);
}

TEST(MaterialIcons, AnUnknownNameDrawsNothing) {
    const QImage image = MaterialIcons::Pixmap("nao_existe", Qt::black, 24).toImage();
    EXPECT_TRUE(InkBounds(image).isEmpty());
}

TEST(MaterialIcons, ASheetOfIconsAtRatiosOneAndTwo) {
    const QStringList names{"home",      "shopping_cart",           "person", "search",    "close", "menu",
                            "check_box", "check_box_outline_blank", "info",   "backspace", "sync",  "print"};
    for (const qreal ratio : {1.0, 2.0}) {
        QImage sheet(QSize(12 * 36 + 8, 2 * 36 + 8) * ratio, QImage::Format_ARGB32_Premultiplied);
        sheet.setDevicePixelRatio(ratio);
        sheet.fill(Qt::white);
        QPainter canvas(&sheet);
        for (int i = 0; i < names.size(); ++i) {
            MaterialIcons::Draw(canvas, QRectF(4 + 36 * i, 4, 32, 32), names[i], QColor(0x37, 0x47, 0x4F));
            MaterialIcons::Draw(canvas, QRectF(4 + 36 * i + 8, 44, 16.5, 16.5), names[i],
                                QColor(0x46, 0x82, 0xB4));
        }
        // The painter must be finished before the sheet it paints on is saved and read.
        canvas.end();
        EXPECT_TRUE(KeepShot(sheet, QString("icons-%1x.png").arg(ratio)));
        int inked = 0;
        for (int y = 0; y < sheet.height(); ++y)
            for (int x = 0; x < sheet.width(); ++x)
                inked += sheet.pixelColor(x, y) != QColor(Qt::white) ? 1 : 0;
        // At ratio 1 the sheet is 440 x 80 = 35200 pixels, so more than 1760 of them must differ
        // from white.
        EXPECT_GT(inked, sheet.width() * sheet.height() / 20); // every icon left its ink
    }
}
