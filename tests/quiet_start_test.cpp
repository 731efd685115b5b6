// Tests for the quiet start: the toolkit's notices stay off the terminal, real problems do not.
#include "app/quiet_start.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

#include "tests/case_name.h"

namespace {

// One warning and the whole of what standard error must then hold: nothing if it is dropped, else
// the message and a line feed.
struct MessageCase {
  const char* name;
  const char* message;
  std::string shown;
};

class Messages : public testing::TestWithParam<MessageCase> {};

TEST_P(Messages, OnlyRealProblemsReachStandardError) {
  QuietStart quiet;
  testing::internal::CaptureStderr();
  qWarning("%s", GetParam().message);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), GetParam().shown);
}

// The first and third messages share a phrase, but only the first starts with it after two spaces:
// containing the phrase is not enough to be dropped.
INSTANTIATE_TEST_SUITE_P(
    Warnings, Messages,
    testing::Values(
        MessageCase{"FontSearch", "  OpenType support missing for \"DejaVu Sans\", script 11", ""},
        MessageCase{"RealProblem", "could not connect to display", "could not connect to display\n"},
        MessageCase{"FontSearchQuoted", "the OpenType support missing for", "the OpenType support missing for\n"}),
    CaseName());

TEST(RuntimeFolder, APrivateOneIsGivenWhenTheSessionNamesNone) {
  unsetenv("XDG_RUNTIME_DIR");
  QString folder;
  {
    // Declared before the application, so it is destroyed after it; the folder must last until
    // then and be gone after the block.
    QuietStart quiet;
    int argc = 1;
    char name[] = "quiet_start_test";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    // Qt warns here if the variable is unset or the folder's permissions are wrong, so silence
    // shows that it accepted the folder.
    testing::internal::CaptureStderr();
    folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(folder, qEnvironmentVariable("XDG_RUNTIME_DIR"));
    EXPECT_EQ(std::filesystem::status(folder.toStdString()).permissions(), std::filesystem::perms::owner_all);
  }
  EXPECT_FALSE(QFileInfo::exists(folder));
}

}  // namespace
