/*
 * Puts fake device services in place of the desktop ones and checks that forms, listeners and
 * callers reach whichever is installed. The services are reached through static calls, so what one
 * test installs would carry over to the next unless the fixture resets it. The last test installs
 * nothing and looks at the clipboard that the desktop share fills.
 */
#include "platform/ui/DeviceServicesFake.h"
#include "platform/ui/Form.h"
#include "tests/support/TempHome.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

namespace {
// Puts the desktop services back whatever a test installed.
struct DeviceServicesTest : ::testing::Test {
    // googletest destroys the fixture after a failed ASSERT too, so the reset does not depend on
    // the test reaching its end.
    ~DeviceServicesTest() override {
        DeviceServices::SetKeyboard(nullptr);
        DeviceServices::SetOrientation(nullptr);
        DeviceServices::SetShell(nullptr);
        DeviceServices::SetShare(nullptr);
    }
};
} // namespace

TEST_F(DeviceServicesTest, FormsHearTheKeyboardOfWhicheverServiceIsInstalled) {
    auto fake = std::make_unique<TFakeVirtualKeyboard>();
    // Ownership moves to DeviceServices, so a plain pointer is kept to drive the fake; it is used
    // only while that service stays installed.
    TFakeVirtualKeyboard* keyboard = fake.get();
    DeviceServices::SetKeyboard(std::move(fake));
    TForm form;
    QRectF shownAt;
    bool hidden = false;
    form.SetOnVirtualKeyboardShown([&](QObject*, bool visible, const QRectF& bounds) {
        EXPECT_TRUE(visible);
        shownAt = bounds;
    });
    form.SetOnVirtualKeyboardHidden([&](QObject*, bool visible, const QRectF&) { hidden = !visible; });

    DeviceServices::Keyboard().ShowVirtualKeyboard(&form);
    EXPECT_EQ(keyboard->ShowRequests(), 1);
    // Appear and Disappear play the part of the system, and the form's handlers hear them.
    keyboard->Appear({0, 500, 1280, 300});
    EXPECT_EQ(shownAt, QRectF(0, 500, 1280, 300));
    EXPECT_TRUE(DeviceServices::Keyboard().IsVisible());
    keyboard->Disappear();
    EXPECT_TRUE(hidden);
}

TEST_F(DeviceServicesTest, OrientationShellAndShareGoThroughTheInstalledServices) {
    auto orientation = std::make_unique<TFakeOrientation>();
    TFakeOrientation* device = orientation.get();
    DeviceServices::SetOrientation(std::move(orientation));
    Qt::ScreenOrientation heard = Qt::PrimaryOrientation;
    QObject::connect(&DeviceServices::Events(), &TDeviceEvents::OrientationChanged,
                     [&](Qt::ScreenOrientation o) { heard = o; });
    device->Turn(Qt::PortraitOrientation);
    EXPECT_EQ(heard, Qt::PortraitOrientation);
    EXPECT_EQ(DeviceServices::Orientation().Orientation(), Qt::PortraitOrientation);

    auto shell = std::make_unique<TFakeShell>();
    TFakeShell* opened = shell.get();
    DeviceServices::SetShell(std::move(shell));
    const QString arquivo = TestHome() + "Reports/Pedido 12.pdf";
    EXPECT_TRUE(DeviceServices::Shell().OpenFile(arquivo));
    ASSERT_EQ(opened->Opened.size(), 1);
    // The fake records a URL, so toLocalFile() is needed to compare it with the path, whose space
    // must survive the conversion.
    EXPECT_EQ(opened->Opened[0].toLocalFile(), arquivo);
}

TEST_F(DeviceServicesTest, DesktopShareHandsPictureAndTextToTheClipboard) {
    QImage picture(4, 3, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    DeviceServices::Share().Share(picture, "Referência 1020");
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), "Referência 1020");
    EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).size(), QSize(4, 3));
}
