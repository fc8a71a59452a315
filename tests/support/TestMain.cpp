// Shared main of every test suite: widgets need a QApplication, and they run offscreen.

#include "platform/sys/SoftAssert.h"
#include "tests/support/TempHome.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // A broken rule of the program fails the test that broke it, whichever thread found it.
    SoftAssert::SetObserver([](const char* file, int line, const QString& message) {
        ADD_FAILURE_AT(file, line) << message.toStdString();
    });
    // Every test starts with its own empty data folder.
    ::testing::UnitTest::GetInstance()->listeners().Append(new TempHomeListener);
    return RUN_ALL_TESTS();
}
