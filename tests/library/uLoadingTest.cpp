/*
 * Checks the splash screen: a white cover fades away over the pictures while a timer runs towards
 * opening the log-in through a registered hook. One test runs a real event loop to follow that
 * sequence, and the others set size and opacity by hand and inspect geometry or rendered pixels.
 * The delay and the hook are shared by the whole process, so the fixture sets the delay before
 * each test and puts both back afterwards.
 */
#include "library/uLoading.h"

#include "library/StandInPicture.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Rectangle.h"
#include "tests/support/Shots.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPropertyAnimation>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Shortens the log-in delay to 30 ms so that a test need not wait three seconds. The hook is
// cleared at the end because the opener captures a local variable of the test and must not be
// called after it.
class SplashTest : public ::testing::Test {
protected:
    SplashTest() { TfrmLoading::LoginDelay = 30; }
    ~SplashTest() override {
        TfrmLoading::LoginDelay = 3000;
        RegisterLoginOpener({});
    }
};

} // namespace

TEST_F(SplashTest, FadesInThenOpensTheLogInThroughTheHookAndCloses) {
    int logins = 0;
    RegisterLoginOpener([&] { ++logins; });
    TfrmLoading splash;
    EXPECT_EQ(splash.rectOpacity()->Opacity(), 1.0f);
    EXPECT_EQ(splash.Caption(), "Form1");
    splash.show();
    // The fade lasts 1000 ms, far longer than the delay used here, so the log-in opens without
    // waiting for the fade to finish.
    QPropertyAnimation* fade = Ui::RunningAnimation(splash.rectOpacity(), "Opacity");
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->duration(), 1000);
    EXPECT_EQ(fade->endValue().toFloat(), 0.0f);
    EXPECT_TRUE(splash.timerLogin()->isActive());
    EXPECT_EQ(logins, 0);

    QEventLoop loop;
    // An upper limit: if the timer never fires, the loop still ends and the checks below fail
    // instead of the test hanging.
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    // The queued connection posts the quit, so the splash's own handling of the same timeout
    // finishes before the loop ends, whichever was connected first.
    QObject::connect(splash.timerLogin(), &QTimer::timeout, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    loop.exec();
    EXPECT_EQ(logins, 1);
    EXPECT_FALSE(splash.timerLogin()->isActive());
    EXPECT_FALSE(splash.isVisible());
}

TEST_F(SplashTest, PlacesItsPicturesInProportionToItsSize) {
    TfrmLoading splash;
    splash.SetClientSize(1000, 500);
    // The width is 44% of 1000 and centred: (1000 - 440) / 2 = 280.
    EXPECT_EQ(splash.imgZundor()->BoundsRect(), QRectF(280, 33.5, 440, 418.1f));
    EXPECT_EQ(splash.imgLogoZundor()->BoundsRect(), QRectF(13.1f, 460.85f, 200, 31.4f));
    // This picture is held against the bottom right corner, ending exactly at (1000, 500).
    EXPECT_EQ(splash.imgBottom()->BoundsRect(), QRectF(1000 - 776.8f, 500 - 344.55f, 776.8f, 344.55f));

    // Square and portrait: the mark's drawn picture is centred on the height.
    for (const QSizeF size : {QSizeF(600, 600), QSizeF(500, 900)}) {
        splash.SetClientSize(float(size.width()), float(size.height()));
        // The drawn picture can be lower than its control, so its own height is used, read after
        // the resize that changes it.
        const float drawn = float(splash.imgZundor()->ImageRect().height());
        EXPECT_FLOAT_EQ(splash.imgZundor()->Y(), (float(size.height()) - drawn) / 2);
    }
}

TEST_F(SplashTest, PicturesAtBothRatios) {
    TfrmLoading splash;
    splash.SetDisplayScale(1);
    splash.SetClientSize(1281, 721);
    // The cover starts fully opaque and would hide the pictures.
    splash.rectOpacity()->SetOpacity(0);
    for (qreal ratio : {1.0, 2.0}) {
        const QImage shot = RenderAt(splash, ratio);
        EXPECT_TRUE(KeepShot(shot, QString("splash@%1.png").arg(ratio)));
        EXPECT_EQ(shot.size(), QSize(int(1281 * ratio), int(721 * ratio)));
    }
}

// Half way through the fade the white cover veils every picture evenly: each pixel is the picture
// blended half with white, with no box where the cover or a picture's ground shows harder.
TEST_F(SplashTest, TheFadeVeilsThePicturesEvenly) {
    TfrmLoading splash;
    splash.SetDisplayScale(1);
    splash.SetClientSize(1281, 721);
    for (qreal ratio : {1.0, 2.0}) {
        splash.rectOpacity()->SetOpacity(0);
        const QImage claro = RenderAt(splash, ratio);
        splash.rectOpacity()->SetOpacity(0.5f);
        const QImage meio = RenderAt(splash, ratio);
        EXPECT_TRUE(KeepShot(meio, QString("splash-fade@%1.png").arg(ratio)));
        int diferentes = 0;
        QPoint primeiro;
        // Sampling one pixel in three both ways looks at about a ninth of them, which keeps the
        // check quick at ratio 2.
        for (int y = 0; y < meio.height(); y += 3)
            for (int x = 0; x < meio.width(); x += 3) {
                const QColor c = claro.pixelColor(x, y);
                // For example, a channel of 100 must become (100 + 255) / 2 = 177; the tolerance
                // of 8 absorbs rounding in the blend.
                const QColor esperado((c.red() + 255) / 2, (c.green() + 255) / 2, (c.blue() + 255) / 2);
                // The counter rises just for mismatches, and its old value of 0 marks the first
                // one, whose place goes into the failure message.
                if (!NearColor(meio.pixelColor(x, y), esperado, 8) && diferentes++ == 0)
                    primeiro = QPoint(x, y);
            }
        EXPECT_EQ(diferentes, 0) << "ratio " << ratio << ", first at " << primeiro.x() << "," << primeiro.y();
    }
}
