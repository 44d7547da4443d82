// Files by address and the play-address redirect, on a real server over a small media folder.

#include <gtest/gtest.h>

#include <fstream>

#include "ServerFixture.h"
#include "server/MediaFiles.h"
#include "server/MediaRoutes.h"

namespace mirel {
namespace {

// Makes the missing parent folders and replaces a file that is already there. Binary mode keeps
// the bytes as given, and the temporary stream closes before the return, so a request made right
// after sees the whole file.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// 256 distinct bytes, so a range shows exactly which bytes came back.
std::string Bytes() {
  std::string out;
  for (int i = 0; i < 256; ++i) out.push_back(static_cast<char>(i));
  return out;
}

class MediaFilesTest : public ServerFixture {
 protected:
  // The base SetUp runs first because Context() and DataDir() are used right after it. The files
  // then cover the plain cases, and the links lead either to a place inside the media folder or
  // out of it.
  void SetUp() override {
    ServerFixture::SetUp();
    const auto media = Context().MediaDir();
    WriteFile(media / "clips/film_001_01.mp4", Bytes());
    WriteFile(media / "posters/film_001.jpg", "\xff\xd8\xff poster");
    WriteFile(media / "icons/app.PNG", "\x89PNG icon");
    WriteFile(media / "lrc/song_001.lrc", "[00:00.00]夏日微风\n");
    WriteFile(media / "chapters/book 1/第一章.txt", "第一章 正文\n");
    // Lies in the data folder, outside the media folder; its text must not appear in a reply.
    WriteFile(DataDir() / "mirel-secret.txt", "SECRET-CONTENT");
    // With an error code, a link that cannot be made does not throw in the middle of SetUp.
    std::error_code ec;
    std::filesystem::create_symlink(DataDir() / "mirel-secret.txt", media / "escape.txt", ec);
    std::filesystem::create_directory_symlink(DataDir(), media / "up", ec);
    std::filesystem::create_symlink(media / "posters/film_001.jpg", media / "alias.jpg", ec);
    // A folder whose name merely starts with the media folder's name is still outside it.
    WriteFile(DataDir() / "media-other/x.txt", "SECRET-CONTENT");
    std::filesystem::create_symlink(DataDir() / "media-other/x.txt", media / "sibling.txt", ec);
  }

  httplib::Result Fetch(const std::string& path, const httplib::Headers& headers = {}) {
    return Client().Get(path.c_str(), headers);
  }
};

TEST_F(MediaFilesTest, FilesAreServedWithTheirTypeOrRefused) {
  struct Case {
    const char* path;
    int status;
    const char* type;  // expected Content-Type on 200
    const char* body;  // expected body on 200 (nullptr: not checked)
  };
  // 400 is for a path that is wrong by itself, 403 for one that a link leads out of the folder,
  // 404 for one with no file behind it. The escapes spell such paths in another way: %2e is a dot,
  // %2F a slash, %5C a backslash and %00 a null byte. So /files/%2E%2E%2Fmirel-secret.txt means
  // ../mirel-secret.txt and has to be refused like the plain form.
  const Case cases[] = {
      {"/files/posters/film_001.jpg", 200, "image/jpeg", "\xff\xd8\xff poster"},
      {"/files/icons/app.PNG", 200, "image/png", "\x89PNG icon"},
      {"/files/lrc/song_001.lrc", 200, "text/plain; charset=utf-8", "[00:00.00]夏日微风\n"},
      {"/files/chapters/book%201/%E7%AC%AC%E4%B8%80%E7%AB%A0.txt", 200, "text/plain; charset=utf-8",
       "第一章 正文\n"},
      {"/files/clips/film_001_01.mp4", 200, "video/mp4", nullptr},
      {"/files/alias.jpg", 200, "image/jpeg", "\xff\xd8\xff poster"},  // a link that stays inside
      {"/files/posters/none.jpg", 404, nullptr, nullptr},
      {"/files/posters", 404, nullptr, nullptr},  // a folder is not a file
      {"/files/", 400, nullptr, nullptr},
      {"/files/../mirel-secret.txt", 400, nullptr, nullptr},
      {"/files/posters/../../mirel-secret.txt", 400, nullptr, nullptr},
      {"/files/%2e%2e/mirel-secret.txt", 400, nullptr, nullptr},
      {"/files/%2E%2E%2Fmirel-secret.txt", 400, nullptr, nullptr},
      {"/files//etc/passwd", 400, nullptr, nullptr},
      {"/files/%2Fetc%2Fpasswd", 400, nullptr, nullptr},
      {"/files/posters/film_001.jpg%00.txt", 400, nullptr, nullptr},
      {"/files/posters%5C..%5C..%5Cmirel-secret.txt", 400, nullptr, nullptr},
      {"/files/./posters/film_001.jpg", 400, nullptr, nullptr},
      {"/files/escape.txt", 403, nullptr, nullptr},           // a link to a file outside
      {"/files/up/mirel-secret.txt", 403, nullptr, nullptr},  // a link to a folder outside
      {"/files/sibling.txt", 403, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    auto res = Fetch(c.path);
    ASSERT_TRUE(res) << c.path;
    EXPECT_EQ(res->status, c.status) << c.path;
    if (c.status == 200) {
      EXPECT_EQ(res->get_header_value("Content-Type"), c.type) << c.path;
      if (c.body) {
        EXPECT_EQ(res->body, c.body) << c.path;
      }
    } else {
      EXPECT_EQ(res->body.find("SECRET-CONTENT"), std::string::npos) << c.path;
      // Parsing without exceptions gives a discarded value for bad input, so this checks that a
      // refusal has a JSON body.
      EXPECT_FALSE(Json::parse(res->body, nullptr, false).is_discarded()) << c.path;
    }
  }
}

TEST_F(MediaFilesTest, ByteRangesAnswer206WithExactlyTheAskedBytes) {
  struct Case {
    const char* range;
    size_t first;
    size_t count;
    const char* contentRange;
  };
  // Both ends are included, so 100-199 is 100 bytes. An open end runs to byte 255, giving 256 -
  // 250 = 6 bytes; -16 means the last 16, from 256 - 16 = 240; an end past the file is cut, so
  // 200-999 gives 56.
  const Case cases[] = {
      {"bytes=0-9", 0, 10, "bytes 0-9/256"},
      {"bytes=100-199", 100, 100, "bytes 100-199/256"},
      {"bytes=250-", 250, 6, "bytes 250-255/256"},
      {"bytes=-16", 240, 16, "bytes 240-255/256"},
      {"bytes=200-999", 200, 56, "bytes 200-255/256"},
  };
  const std::string all = Bytes();
  for (const auto& c : cases) {
    auto res = Fetch("/files/clips/film_001_01.mp4", {{"Range", c.range}});
    ASSERT_TRUE(res) << c.range;
    EXPECT_EQ(res->status, 206) << c.range;
    EXPECT_EQ(res->get_header_value("Content-Range"), c.contentRange) << c.range;
    EXPECT_EQ(res->body, all.substr(c.first, c.count)) << c.range;
  }
  auto whole = Fetch("/files/clips/film_001_01.mp4");
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->status, 200);
  EXPECT_EQ(whole->body, all);
  EXPECT_EQ(whole->get_header_value("Accept-Ranges"), "bytes");
}

TEST_F(MediaFilesTest, ARangeBeyondTheEndIsNotSatisfiable) {
  auto res = Fetch("/files/clips/film_001_01.mp4", {{"Range", "bytes=300-400"}});
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 416);
  // No range can be named here, so a star takes its place and the size tells the client what it
  // could ask for.
  EXPECT_EQ(res->get_header_value("Content-Range"), "bytes */256");
}

TEST(MediaFilesRangeTest, OnlyASingleSatisfiableRangeIsPartial) {
  using Kind = MediaFiles::ByteRange::Kind;
  struct Case {
    const char* header;
    uint64_t size;
    Kind kind;
    uint64_t offset;
    uint64_t length;
  };
  // A header that cannot be used is ignored and the whole file is meant: reversed ends, several
  // ranges, another unit, no digits, or a number too large for 64 bits. Unsatisfiable is kept for
  // well-formed ranges with no byte to send, such as 100- of 100 bytes. A suffix longer than the
  // file, -200 of 100, covers all of it but is still Partial.
  const Case cases[] = {
      {"", 100, Kind::Whole, 0, 100},
      {"bytes=0-0", 100, Kind::Partial, 0, 1},
      {"bytes=99-", 100, Kind::Partial, 99, 1},
      {"bytes=-200", 100, Kind::Partial, 0, 100},
      {"bytes=100-", 100, Kind::Unsatisfiable, 0, 0},
      {"bytes=-0", 100, Kind::Unsatisfiable, 0, 0},
      {"bytes=0-", 0, Kind::Unsatisfiable, 0, 0},
      {"bytes=5-2", 100, Kind::Whole, 0, 100},
      {"bytes=0-1,5-6", 100, Kind::Whole, 0, 100},
      {"items=0-1", 100, Kind::Whole, 0, 100},
      {"bytes=a-b", 100, Kind::Whole, 0, 100},
      {"bytes=99999999999999999999-", 100, Kind::Whole, 0, 100},
  };
  for (const auto& c : cases) {
    auto r = MediaFiles::ParseRange(c.header, c.size);
    EXPECT_EQ(r.kind, c.kind) << c.header;
    if (c.kind != Kind::Unsatisfiable) {
      EXPECT_EQ(r.offset, c.offset) << c.header;
      EXPECT_EQ(r.length, c.length) << c.header;
    }
  }
}

TEST_F(MediaFilesTest, PlayAddressesRedirectToTheStream) {
  struct Case {
    std::string query;
    int status;
    std::string location;  // relative to the files base on 302
  };
  const std::string base = Context().PublicBase();
  // A name may be relative, start with /files/, or be a full address under the public base; all
  // three redirect to an address under that base. Names that leave the folder get 404 here, not
  // the 400 or 403 of the files route.
  const std::vector<Case> cases = {
      {"fileName=clips/film_001_01.mp4", 302, "clips/film_001_01.mp4"},
      {"fileName=%2Ffiles%2Fclips%2Ffilm_001_01.mp4&serial=1", 302, "clips/film_001_01.mp4"},
      {"fileName=" + httplib::detail::encode_query_param(base + "/files/lrc/song_001.lrc"), 302,
       "lrc/song_001.lrc"},
      // The header travels percent-encoded; httplib's client hands it back decoded.
      {"fileName=chapters/book%201/%E7%AC%AC%E4%B8%80%E7%AB%A0.txt", 302, "chapters/book 1/第一章.txt"},
      {"fileName=clips/none.mp4", 404, ""},
      {"fileName=../mirel-secret.txt", 404, ""},
      {"fileName=escape.txt", 404, ""},
      {"fileName=http%3A%2F%2Fexample.com%2Fx.mp4", 404, ""},  // never a redirect elsewhere
      {"fileName=999999&serial=1", 404, ""},
      {"fileName=999999&serial=x", 404, ""},
      {"serial=1", 404, ""},
  };
  for (const auto& c : cases) {
    const std::string path = std::string(kPlayPath) + "?" + c.query;
    auto res = Fetch(path);
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, c.status) << path;
    if (c.status == 302) {
      EXPECT_EQ(res->get_header_value("Location"), base + "/files/" + c.location) << path;
    } else {
      // A client that follows Location without looking at the status must not find one here.
      EXPECT_FALSE(res->has_header("Location")) << path;
    }
  }
}

TEST_F(MediaFilesTest, AFilmIdAndEpisodeNumberRedirectToThatEpisode) {
  auto& store = Context().Data();
  // Takes the film with the lowest id and, by sort, its first episode, which is what serial=1 has
  // to lead to.
  auto films = store.Query("SELECT f.id, e.positive_url FROM films f JOIN episodes e ON e.teleplay_code = "
                           "f.teleplay_code ORDER BY f.id, e.sort LIMIT 1");
  if (films.empty()) GTEST_SKIP() << "the demo catalogue has no films with episodes";
  const std::string film = films.front().Text(0);
  const std::string file = films.front().Text(1);
  // The file has to exist: as with clips/none.mp4 above, a missing one gives 404 instead of a
  // redirect.
  WriteFile(Context().MediaDir() / file, "episode");
  auto res = Fetch(std::string(kPlayPath) + "?fileName=" + film + "&serial=1");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 302);
  EXPECT_EQ(res->get_header_value("Location"), Context().FileUrl(EncodePathForUrl(file)));
  auto beyond = Fetch(std::string(kPlayPath) + "?fileName=" + film + "&serial=1000");
  ASSERT_TRUE(beyond);
  EXPECT_EQ(beyond->status, 404);
}

TEST(MediaFilesTypesTest, ContentTypesFollowTheExtension) {
  struct Case {
    const char* file;
    const char* type;
  };
  // The name alone decides, so no such files are needed. Unknown or absent extensions fall back to
  // application/octet-stream.
  const Case cases[] = {
      {"a.jpg", "image/jpeg"},      {"a.JPEG", "image/jpeg"}, {"a.png", "image/png"},
      {"a.txt", "text/plain; charset=utf-8"}, {"a.lrc", "text/plain; charset=utf-8"},
      {"a.mp4", "video/mp4"},       {"a.m3u8", "application/vnd.apple.mpegurl"},
      {"Avatar.lk", "application/octet-stream"}, {"noextension", "application/octet-stream"},
  };
  for (const auto& c : cases) EXPECT_EQ(MediaFiles::ContentTypeFor(c.file), c.type) << c.file;
}

TEST(MediaFilesTypesTest, EncodePathForUrlKeepsSlashesAndEscapesTheRest) {
  EXPECT_EQ(EncodePathForUrl("clips/film_001-01.mp4"), "clips/film_001-01.mp4");
  // The character is three bytes in UTF-8, E7 AC AC, and each is escaped by itself.
  EXPECT_EQ(EncodePathForUrl("a b/第.txt"), "a%20b/%E7%AC%AC.txt");
  // Left as they are, ? and # would end the path part of the address.
  EXPECT_EQ(EncodePathForUrl("x?y#z&"), "x%3Fy%23z%26");
}

// The media in a place of their own and replies pointing at another host (a cache or an object
// store in front of the files).
class MediaPlaceTest : public ServerFixture {
 protected:
  void Configure(ServerSettings& settings) override {
    // Built from dataDir, so the media still lie in the test's own folder but under another name
    // than usual.
    settings.mediaDir = settings.dataDir / "shared-media";
    settings.mediaBase = "https://cdn.example/mirel";
  }
};

TEST_F(MediaPlaceTest, RepliesNameTheMediaBaseWhileFilesAreServedFromTheMediaPlace) {
  EXPECT_EQ(Context().MediaDir(), DataDir() / "shared-media");
  EXPECT_FALSE(std::filesystem::exists(DataDir() / "media"));
  Json home = PostJson("/api/open/portal/v1/homeRecommend/getHomeRecommendVoPaged",
                       R"({"condition":{"":""},"pageNo":1,"pageSize":5})");
  ASSERT_EQ(home["code"], 0);
  const std::string img = home["data"]["data"][0]["imgUrl"];
  // rfind from position 0 can match at the start alone, so this is a prefix test.
  EXPECT_EQ(img.rfind("https://cdn.example/mirel/posters/", 0), 0u) << img;

  WriteFile(Context().MediaDir() / "clips" / "film_001_01.mp4", Bytes());
  // The same file by its relative name and by its full address under the media base, escaped for
  // the query; both must lead to the media base.
  for (const std::string& name : {std::string("clips/film_001_01.mp4"),
                                  std::string("https%3A%2F%2Fcdn.example%2Fmirel%2Fclips%2Ffilm_001_01.mp4")}) {
    auto play = Client().Get((std::string(kPlayPath) + "?fileName=" + name).c_str());
    ASSERT_TRUE(play);
    EXPECT_EQ(play->status, 302) << name;
    EXPECT_EQ(play->get_header_value("Location"), "https://cdn.example/mirel/clips/film_001_01.mp4") << name;
  }
  // The origin still answers ranges for the cache in front of it.
  auto part = Client().Get("/files/clips/film_001_01.mp4", {{"Range", "bytes=16-31"}});
  ASSERT_TRUE(part);
  EXPECT_EQ(part->status, 206);
  // Byte n of the file has the value n, so the reply must be the values 16 to 31.
  EXPECT_EQ(part->body, Bytes().substr(16, 16));
  EXPECT_EQ(part->get_header_value("Content-Range"), "bytes 16-31/256");
}

}  // namespace
}  // namespace mirel
