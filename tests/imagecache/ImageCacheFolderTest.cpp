/*
 * Tests the disk side of the picture cache against real files in a temporary folder that each test
 * makes for itself. An address becomes a path through FileName or PathFor, Store writes the bytes
 * there, and the folder then removes old files until its byte budget holds again. Order of use
 * decides what goes: Touch renews a file within a run, and the files' write times carry the order
 * over to the next run. SaveFile is tested apart from any folder object, since it takes a plain
 * path and keeps no budget.
 */
#include "imagecache/ImageCacheFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>

#include "support/TempFolder.h"
#include "platform/crypto/Digest.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"

namespace mirel {
namespace {
namespace fs = std::filesystem;

TEST(ImageCacheFolderTest, EachAddressHasAFileOfItsOwnNamedByTheDigestOfTheWholeAddress) {
  // Pairs that a name made of the address without its reserved characters ran together.
  const std::pair<const char*, const char*> pairs[] = {
      {"http://h/a/b.png", "http://h/ab.png"},
      {"http://h/p.jpg?w=2", "http://h/p.jpgw=2"},
      {"http://h:80/x", "http://h80/x"},
      {"http://h/a,b", "http://h/ab"},
  };
  for (const auto& [a, b] : pairs) {
    EXPECT_NE(ImageCacheFolder::FileName(a), ImageCacheFolder::FileName(b)) << a << " / " << b;
    // Comparing with the digest itself pins the naming scheme. A different scheme would leave
    // files stored by earlier runs unfound.
    EXPECT_EQ(ImageCacheFolder::FileName(a), Sha256Hex(a) + ".png");
  }
  // Long, odd and Chinese addresses alike: 64 hexadecimal characters and ".png".
  for (const std::string& url : {std::string("http://h/") + std::string(400, 'x'), std::string("http://h/海报 1.png"),
                                std::string(""), std::string("..")}) {
    const std::string name = ImageCacheFolder::FileName(url);
    EXPECT_EQ(name.size(), 68u) << url;
    // The first character outside the hexadecimal set has to be the dot of ".png" at index 64, so
    // the 64 characters before it are lower-case digits: 64 + 4 = 68.
    EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), 64u) << url;
  }
}

TEST(ImageCacheFolderTest, EveryPathStaysDirectlyInsideTheFolder) {
  TempFolder temp;
  ImageCacheFolder folder(temp.Path() / "ImageCache", 1 << 20);
  for (const char* url : {"../../x.png", "/..", "..", "", "a/../../b", "\\..\\..\\c", "http://h/../../d"}) {
    // The address is hashed before it becomes a path, so separators and dots in it never reach the
    // file system.
    fs::path path = folder.PathFor(url);
    EXPECT_EQ(path.parent_path(), temp.Path() / "ImageCache") << url;
    EXPECT_NE(path.filename(), "..") << url;
    EXPECT_NE(path.filename(), ".") << url;
  }
}

TEST(ImageCacheFolderTest, MakesTheFolderWhenMissing) {
  TempFolder temp;
  ImageCacheFolder folder(temp.Path() / "ImageCache", 1 << 20);
  EXPECT_TRUE(Files::IsDirectory(temp.Path() / "ImageCache"));
}

TEST(ImageCacheFolderTest, StoringPastTheBudgetRemovesTheLeastRecentlyUsedFiles) {
  TempFolder temp;
  ImageCacheFolder folder(temp.Path() / "ImageCache", 25);
  // With a budget of 25, a and b make 20 and fit. Storing c makes 30, so one file must go.
  // Touch(a) has left b as the oldest, and removing it brings the total back to 20.
  fs::path a = folder.PathFor("a"), b = folder.PathFor("b"), c = folder.PathFor("c");
  ASSERT_TRUE(folder.Store(a, std::string(10, 'a')));
  ASSERT_TRUE(folder.Store(b, std::string(10, 'b')));
  folder.Touch(a);  // a is now used more recently than b
  ASSERT_TRUE(folder.Store(c, std::string(10, 'c')));
  EXPECT_TRUE(Files::IsFile(a));
  EXPECT_FALSE(Files::IsFile(b));
  EXPECT_TRUE(Files::IsFile(c));
  EXPECT_EQ(folder.Count(), 2u);
  EXPECT_EQ(folder.BytesHeld(), 20u);
}

TEST(ImageCacheFolderTest, AFileLargerThanTheBudgetIsKeptAloneAfterItIsStored) {
  TempFolder temp;
  ImageCacheFolder folder(temp.Path() / "ImageCache", 15);
  ASSERT_TRUE(folder.Store(folder.PathFor("a"), std::string(10, 'a')));
  // Storing 40 bytes against a budget of 15 removes "a", but the file just stored is exempt.
  // Otherwise a large picture would vanish as soon as it was written.
  ASSERT_TRUE(folder.Store(folder.PathFor("big"), std::string(40, 'b')));
  EXPECT_FALSE(Files::IsFile(folder.PathFor("a")));
  EXPECT_TRUE(Files::IsFile(folder.PathFor("big")));
  EXPECT_EQ(folder.Count(), 1u);
}

TEST(ImageCacheFolderTest, ARestartKnowsTheFilesTheirOrderOfUseAndRemovesUnfinishedWrites) {
  TempFolder temp;
  fs::path dir = temp.Path() / "ImageCache";
  ASSERT_TRUE(Files::CreateDirectories(dir));
  auto now = fs::file_time_type::clock::now();
  // "old" was used an hour before "new"; a crashed write left a temporary file behind.
  ASSERT_TRUE(Files::WriteFileAtomic(dir / "old", std::string(10, 'o')));
  ASSERT_TRUE(Files::WriteFileAtomic(dir / "new", std::string(10, 'n')));
  // Both files were written moments apart, so their times are set by hand. The folder has no other
  // record of which was used first.
  fs::last_write_time(dir / "old", now - std::chrono::hours(2));
  fs::last_write_time(dir / "new", now - std::chrono::hours(1));
  ASSERT_TRUE(Files::WriteFileAtomic(dir / "half.tmp-123-0", "xx"));

  ImageCacheFolder folder(dir, 25);
  EXPECT_EQ(folder.Count(), 2u);
  EXPECT_EQ(folder.BytesHeld(), 20u);
  EXPECT_FALSE(Files::Exists(dir / "half.tmp-123-0"));

  // 20 bytes found at the start plus 10 make 30, past the budget of 25, so the file with the older
  // write time goes.
  ASSERT_TRUE(folder.Store(dir / "third", std::string(10, 't')));
  EXPECT_FALSE(Files::IsFile(dir / "old"));
  EXPECT_TRUE(Files::IsFile(dir / "new"));
}

TEST(ImageCacheFolderTest, ALowerBudgetAtStartTrimsTheFolder) {
  TempFolder temp;
  fs::path dir = temp.Path() / "ImageCache";
  {
    // The inner scope ends the first folder object before the second one reads the same directory,
    // as a restart would.
    ImageCacheFolder folder(dir, 1000);
    for (const char* name : {"a", "b", "c"}) ASSERT_TRUE(folder.Store(dir / name, std::string(10, 'x')));
  }
  // Three files of 10 bytes meet a budget of 10, so two are removed during construction, before
  // any Store. Which one stays is left open, as the write times may be equal.
  ImageCacheFolder smaller(dir, 10);
  EXPECT_EQ(smaller.Count(), 1u);
  EXPECT_EQ(smaller.BytesHeld(), 10u);
}

TEST(ImageCacheFolderTest, SaveFileMakesTheFolderTakesBackslashesAndRefusesAnEmptyPath) {
  TempFolder temp;
  EXPECT_FALSE(ImageCacheFolder::SaveFile("", "x"));
  // The backslashes are added to the string and not through fs::path, so they reach SaveFile
  // unchanged on any platform.
  std::string path = (temp.Path() / "a").string() + "\\b\\c.png";
  ASSERT_TRUE(ImageCacheFolder::SaveFile(path, "png"));
  EXPECT_EQ(Files::ReadFile(temp.Path() / "a" / "b" / "c.png").ValueOr(""), "png");
  ASSERT_TRUE(ImageCacheFolder::SaveFile(path, "second"));
  EXPECT_EQ(Files::ReadFile(temp.Path() / "a" / "b" / "c.png").ValueOr(""), "second");
}

TEST(ImageCacheFolderTest, SaveFileLogsAFailureAndReturnsFalse) {
  TempFolder temp;
  ASSERT_TRUE(Files::WriteFileAtomic(temp.Path() / "plain", "file"));
  LogCapture log;
  // The folder part is a file: nothing can be created below it.
  EXPECT_FALSE(ImageCacheFolder::SaveFile((temp.Path() / "plain" / "x.png").string(), "png"));
  // Exactly one line is expected, so a failure must not be logged again on its way up.
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "plain"));
}

}  // namespace
}  // namespace mirel
