// Downloads into the data folder's "File" and reading them back: the name a server gives is
// reduced to a safe name inside the folder, a completed download replaces the file whole, and a
// failed or broken one stores nothing and calls nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/files/Files.h"
#include "platform/http/CurlTransport.h"
#include "platform/log/Log.h"
#include "LoopbackPump.h"
#include "server/ServerFixture.h"
#include "services/FileTools.h"
#include "services/LoadWebFile.h"

namespace mirel {
namespace {

namespace fs = std::filesystem;

// True when `file` is `folder` itself or lies below it, after resolving "." and "..".
bool Inside(const fs::path& folder, const fs::path& file) {
  const fs::path f = fs::weakly_canonical(folder), p = fs::weakly_canonical(file);
  auto [end, unused] = std::mismatch(f.begin(), f.end(), p.begin(), p.end());
  (void)unused;
  return end == f.end() && p != f;
}

TEST(FileTools, EveryNameBecomesOneSafeComponentInsideTheFolder) {
  const fs::path folder = "/data/mirel/File";
  const std::string longName(300, 'a');
  struct Row {
    std::string name;
    std::string expected;  // "" when only the shape is checked below
  } rows[] = {
      {"夏日微风.lrc", "夏日微风.lrc"},
      {"Song (Live) - v1.2.txt", "Song (Live) - v1.2.txt"},
      {"a/b.lrc", "a_b.lrc"},
      {"../../etc/passwd", "_.._etc_passwd"},
      {"..", ""},
      {".lrc", ""},
      {"", ""},
      {"/", ""},
      {std::string("a\0b.lrc", 7), "a_b.lrc"},
      {"tab\there\r\n.lrc", "tab_here__.lrc"},
      {"C:\\x*?.lrc", "C__x__.lrc"},
      {"\xff\xfe bad.lrc", "__ bad.lrc"},
      {".hidden.txt", "hidden.txt"},
      {longName + ".lrc", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string safe = FileTools::SafeFileName(row.name);
    if (!row.expected.empty()) {
      EXPECT_EQ(safe, row.expected);
    }
    EXPECT_FALSE(safe.empty());
    EXPECT_LE(safe.size(), FileTools::kMaxNameBytes);
    EXPECT_EQ(safe.find('/'), std::string::npos);
    EXPECT_EQ(safe.find('\0'), std::string::npos);
    EXPECT_NE(safe, "..");
    EXPECT_NE(safe.front(), '.');
    EXPECT_TRUE(Inside(folder, FileTools::PathOf(folder, row.name))) << FileTools::PathOf(folder, row.name);
  }
  // Names with nothing safe left are told apart by their digest, and keep a plain extension.
  EXPECT_NE(FileTools::SafeFileName(".."), FileTools::SafeFileName("/"));
  EXPECT_TRUE(FileTools::SafeFileName(longName + ".lrc").ends_with(".lrc"));
  EXPECT_NE(FileTools::SafeFileName(longName + ".lrc"), FileTools::SafeFileName(longName + "b.lrc"));
}

class LoadWebFileTest : public ServerFixture {
 protected:
  void Configure(ServerSettings& settings) override { settings.testFaults = TestFaults::On; }
  void SetUp() override {
    ServerFixture::SetUp();
    portalData_ = DataDir() / "portal";
    fs::create_directories(portalData_);
    loader_ = std::make_unique<LoadWebFile>(transport_, portalData_);
  }
  void TearDown() override {
    loader_.reset();
    ServerFixture::TearDown();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(Port()) + path; }
  void Drain() { PumpUntilIdle(transport_); }
  void Fault(const std::string& path, const std::string& fault) { AddFault(Client(), path, fault); }
  // The names of every file below the portal's data folder.
  std::vector<std::string> Stored() const {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(portalData_))
      if (e.is_regular_file()) names.push_back(fs::relative(e.path(), portalData_).string());
    return names;
  }

  LogCapture log_;
  CurlTransport transport_;
  fs::path portalData_;
  std::unique_ptr<LoadWebFile> loader_;
  TaskOwnerPtr owner_ = std::make_shared<TaskOwner>();  // what the downloads are for
};

TEST_F(LoadWebFileTest, ADownloadIsStoredUnderItsSafeNameAndReadBackAndReplacesAnEarlierFile) {
  const std::string lyric = "/files/lrc/song_001.lrc";
  std::optional<fs::path> stored;
  for (int round = 0; round < 2; ++round) {
    if (round == 1) {
      ASSERT_TRUE(Files::WriteFileAtomic(loader_->FileFor("夏日微风.lrc"), "old text"));
    }
    stored.reset();
    loader_->LoadAssetsForServer(owner_, Url(lyric), "夏日微风.lrc", [&](const fs::path& file) { stored = file; });
    Drain();
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, portalData_ / "File" / "夏日微风.lrc");
    const std::string text = FileTools::LoadFile(loader_->Folder(), "夏日微风.lrc");
    EXPECT_NE(text.find("[00:01.00]"), std::string::npos) << text;
    EXPECT_TRUE(FileTools::CheckFile(loader_->Folder(), "夏日微风.lrc"));
  }
  // A hostile name lands inside the folder, under the name the reader finds it by.
  stored.reset();
  loader_->LoadAssetsForServer(owner_, Url(lyric), "../../escape.lrc", [&](const fs::path& file) { stored = file; });
  Drain();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->parent_path(), portalData_ / "File");
  EXPECT_FALSE(FileTools::LoadFile(loader_->Folder(), "../../escape.lrc").empty());
  EXPECT_FALSE(fs::exists(DataDir() / "escape.lrc"));
}

TEST_F(LoadWebFileTest, AFailedOrBrokenDownloadStoresNothingAndCallsNothing) {
  Fault("/files/lrc/song_002.lrc", "drop");
  int called = 0;
  loader_->LoadAssetsForServer(owner_, Url("/files/lrc/no-such.lrc"), "missing.lrc", [&](const fs::path&) { ++called; });
  loader_->LoadAssetsForServer(owner_, Url("/files/lrc/song_002.lrc"), "broken.lrc", [&](const fs::path&) { ++called; });
  loader_->LoadAssetsForServer(owner_, "http://127.0.0.1:1/nothing.lrc", "refused.lrc", [&](const fs::path&) { ++called; });
  Drain();
  EXPECT_EQ(called, 0);
  EXPECT_TRUE(Stored().empty()) << Stored().front();
  EXPECT_TRUE(log_.Contains("Download Error:"));
  // Reading what is not there is "" and logged.
  EXPECT_EQ(FileTools::LoadFile(loader_->Folder(), "missing.lrc"), "");
  EXPECT_FALSE(FileTools::CheckFile(loader_->Folder(), "missing.lrc"));
}

}  // namespace
}  // namespace mirel
