/*
 * Checks the file output of Log in a temporary folder: levels, permissions, rotation, appending
 * and a failed open. The log settings are shared by the whole process, so the fixture changes them
 * for each test and puts them back afterwards. Most tests read the file back as text, while the
 * failure test listens through LogCapture.
 */
#include "platform/log/Log.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace mirel {
namespace fs = std::filesystem;

class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "mirel-log-XXXXXX").string();
    // mkdtemp fills in the six X characters in place, so it needs a writable buffer, and pattern
    // holds the real folder name afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    Log::SetConsole(false);
  }
  void TearDown() override {
    // Done before the folder is deleted, so that the log no longer points at a file inside it and
    // later tests start with the console on.
    Log::SetFile("");
    Log::SetConsole(true);
    // With an error code, remove_all reports a failure there instead of throwing out of the
    // teardown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir_;
};

TEST_F(LogFileTest, WritesEveryLevelToAPrivateFileInTheFolder) {
  const fs::path file = dir_ / "portal.log";
  ASSERT_TRUE(Log::SetFile(file.string()));
  Log::Debug("debug {}", 1);
  Log::Info("信息 {}", "two");
  Log::Error("error {}", 3);
  // The file is read while it is still the log's target, so each line must have reached it by the
  // time the log call returns.
  const std::string text = Read(file);
  EXPECT_NE(text.find("[debug] debug 1"), std::string::npos) << text;
  EXPECT_NE(text.find("[info] 信息 two"), std::string::npos) << text;
  EXPECT_NE(text.find("[error] error 3"), std::string::npos) << text;
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  // The mask drops the file type bits; what is left must be read and write for the owner and
  // nothing for others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(LogFileTest, RotatesAtTheSizeCapAndKeepsTheNewestFiles) {
  const fs::path file = dir_ / "portal.log";
  // The cap is 2048 bytes per file with 2 older files kept. The 200 lines of over 100 bytes each
  // make more than 20000 bytes, while three files hold at most 6144, so the oldest lines must be
  // dropped.
  ASSERT_TRUE(Log::SetFile(file.string(), LogFileLimits{2048, 2}));
  const std::string filler(100, 'x');
  for (int i = 0; i < 200; ++i) Log::Info("line {:03} {}", i, filler);
  Log::SetFile("");
  EXPECT_TRUE(fs::exists(file));
  EXPECT_TRUE(fs::exists(dir_ / "portal.log.1"));
  EXPECT_TRUE(fs::exists(dir_ / "portal.log.2"));
  EXPECT_FALSE(fs::exists(dir_ / "portal.log.3"));
  for (const char* name : {"portal.log", "portal.log.1", "portal.log.2"}) {
    EXPECT_LE(fs::file_size(dir_ / name), 2048u) << name;
  }
  EXPECT_NE(Read(file).find("line 199"), std::string::npos) << "the newest line is in the current file";
  EXPECT_EQ(Read(dir_ / "portal.log.2").find("line 000"), std::string::npos) << "the oldest lines are gone";
}

TEST_F(LogFileTest, AppendsToAnExistingFileAcrossRuns) {
  const fs::path file = dir_ / "portal.log";
  ASSERT_TRUE(Log::SetFile(file.string()));
  Log::Info("first run");
  // Setting the same file again stands in for a second run and must not truncate it.
  ASSERT_TRUE(Log::SetFile(file.string()));
  Log::Info("second run");
  const std::string text = Read(file);
  EXPECT_NE(text.find("first run"), std::string::npos);
  EXPECT_NE(text.find("second run"), std::string::npos);
}

TEST_F(LogFileTest, AFileThatCannotBeOpenedIsReportedOnceAndLoggingGoesOn) {
  LogCapture capture;
  // The parent folder doesn't exist and isn't created, so opening fails; the call returns false
  // and logs one error containing the path.
  EXPECT_FALSE(Log::SetFile((dir_ / "no-such-folder" / "portal.log").string()));
  EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "no-such-folder"));
  Log::Info("still logging");
  EXPECT_TRUE(capture.Contains(LogLevel::Info, "still logging"));
}

}  // namespace mirel
