/*
 * Checks how the application's data folder is chosen and opened. The default path is worked out
 * from an environment lookup passed in as a function, so those cases run on plain maps and leave
 * the process environment alone. The other tests open a folder in a temporary one, resolve names
 * and make subfolders through the opened object, and confirm the effect on disk with Files and
 * stat.
 */
#include "platform/files/DataFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "support/TempFolder.h"
#include "platform/files/Files.h"

namespace mirel {
namespace fs = std::filesystem;

struct DefaultCase {
  // A variable missing from the map is unset, which the lookup reports differently from one set to
  // an empty string.
  std::map<std::string, std::string> env;
  std::string expected;  // empty: no default
};

TEST(DataFolderDefaultPath, FollowsTheXdgRules) {
  const DefaultCase cases[] = {
      {{{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/home/u"}}, "/x/data/mirel"},
      {{{"HOME", "/home/u"}}, "/home/u/.local/share/mirel"},
      {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/u"}}, "/home/u/.local/share/mirel"},
      {{{"XDG_DATA_HOME", "relative/data"}, {"HOME", "/home/u"}}, "/home/u/.local/share/mirel"},
      {{{"HOME", "relative"}}, ""},
      {{}, ""},
  };
  for (const auto& c : cases) {
    auto env = [&](const char* name) -> std::optional<std::string> {
      auto it = c.env.find(name);
      if (it == c.env.end()) return std::nullopt;
      return it->second;
    };
    auto r = DataFolder::DefaultPath(env);
    if (c.expected.empty()) {
      // The streamed operand is evaluated only when the expectation fails, that is when a path
      // came back, so Value() is not asked of an error.
      EXPECT_FALSE(r.Ok()) << r.Value();
    } else {
      ASSERT_TRUE(r.Ok()) << r.Error();
      EXPECT_EQ(r.Value(), fs::path(c.expected));
    }
  }
}

TEST(DataFolder, OpenCreatesTheFolderPrivateToTheUser) {
  TempFolder tmp;
  auto folder = DataFolder::Open(tmp.Path() / "share" / "mirel");
  ASSERT_TRUE(folder.Ok()) << folder.Error();
  struct stat st {};
  ASSERT_EQ(stat((tmp.Path() / "share" / "mirel").c_str(), &st), 0);
  // st_mode also holds the file type bits; the mask leaves just the permissions.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(folder.Value().Root(), tmp.Path() / "share" / "mirel");
}

TEST(DataFolder, OpenRefusesAPathThatIsAFile) {
  TempFolder tmp;
  ASSERT_TRUE(Files::WriteFileAtomic(tmp.Path() / "mirel", "x").Ok());
  auto folder = DataFolder::Open(tmp.Path() / "mirel");
  ASSERT_FALSE(folder.Ok());
  EXPECT_NE(folder.Error().find("not a folder"), std::string::npos) << folder.Error();
}

TEST(DataFolder, ResolvesNamesInsideAndRefusesEscapes) {
  TempFolder tmp;
  auto folder = DataFolder::Open(tmp.Path()).Value();
  EXPECT_EQ(folder.Resolve("File/歌.lrc").Value(), tmp.Path() / "File" / "歌.lrc");
  EXPECT_FALSE(folder.Resolve("../outside").Ok());
  EXPECT_FALSE(folder.Resolve("/etc/passwd").Ok());
  EXPECT_FALSE(folder.Subfolder("../ImageCache").Ok());
  // The refused call must also have no side effect, so nothing may appear beside the temporary
  // folder.
  EXPECT_FALSE(Files::Exists(tmp.Path().parent_path() / "ImageCache"));
}

TEST(DataFolder, SubfolderIsCreatedOnceAndReused) {
  TempFolder tmp;
  auto folder = DataFolder::Open(tmp.Path()).Value();
  auto cache = folder.Subfolder("ImageCache");
  ASSERT_TRUE(cache.Ok()) << cache.Error();
  EXPECT_TRUE(Files::IsDirectory(tmp.Path() / "ImageCache"));
  // This file is a marker: finding it through the second result shows that the repeated call gave
  // the same folder and kept its content.
  ASSERT_TRUE(Files::WriteFileAtomic(cache.Value() / "p.png", "png").Ok());
  auto again = folder.Subfolder("ImageCache");
  ASSERT_TRUE(again.Ok());
  EXPECT_TRUE(Files::Exists(again.Value() / "p.png"));
}

}  // namespace mirel
