#pragma once
// Points SARVELINKO_HOME at a fresh temporary folder for each test, so no test ever
// touches a real data folder or sees another test's files. Main thread only.

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// Gives each test its own data folder; installed for every test by the test main.
class TempHomeListener : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override;
    void OnTestEnd(const ::testing::TestInfo&) override;

private:
    std::unique_ptr<QTemporaryDir> FDir;
};

// The current test's data folder, with a trailing "/".
QString TestHome();
