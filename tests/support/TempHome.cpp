/*
 * Makes a temporary folder before each test, publishes its path in a variable and in the
 * environment, and deletes the folder afterwards.
 */
#include "tests/support/TempHome.h"

#include <QDir>

namespace {
QString CurrentHome;
}

void TempHomeListener::OnTestStart(const ::testing::TestInfo&) {
    FDir = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/sarvelinko-test-XXXXXX");
    CurrentHome = FDir->path() + "/";
    qputenv("SARVELINKO_HOME", CurrentHome.toUtf8());
}

void TempHomeListener::OnTestEnd(const ::testing::TestInfo&) {
    FDir.reset();
    CurrentHome.clear();
}

QString TestHome() { return CurrentHome; }
