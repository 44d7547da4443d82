/*
 * Tests a key-value store kept in an SQLite file, through what a program sees: the status of Open,
 * the typed getters and setters, and the files on disk. Each test works in its own TempFolder, and
 * several close the store and open the same path again, because a second Open shows what reached
 * the file. One test forks a child and kills it while it writes; others put junk or a blocking
 * file in the way and check that Open still returns a usable store.
 */
#include "platform/prefs/PreferenceStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <limits>

#include "support/TempFolder.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"

namespace mirel {
namespace fs = std::filesystem;

// "k17"; built by append because GCC 12 at -O3 warns falsely about adding a literal to a temporary.
std::string Key(int i) { return std::string("k").append(std::to_string(i)); }

// For tests that are not about the status: it reports a store held only in memory as a failure but
// accepts Created, Opened and Recovered alike.
std::unique_ptr<PreferenceStore> OpenAt(const fs::path& path) {
  auto r = PreferenceStore::Open(path);
  EXPECT_NE(r.status, PreferenceOpenStatus::MemoryOnly) << r.message;
  return std::move(r.store);
}

TEST(PreferenceStore, ValuesOfEachTypeSurviveClosingAndReopening) {
  TempFolder dir;
  const fs::path path = dir.Path() / "prefs.db";
  // The explicit length keeps the zero byte; without it the string would end after "a". The byte
  // 0xff is not valid UTF-8, so the value must be stored as raw bytes.
  const std::string binary("a\0b\xff", 4);
  {
    auto r = PreferenceStore::Open(path);
    EXPECT_EQ(r.status, PreferenceOpenStatus::Created);
    auto& s = *r.store;
    EXPECT_TRUE(s.SetString("MirelUser_yp", "tok-123"));
    EXPECT_TRUE(s.SetString("READKEY", "{\"书\":3}"));
    EXPECT_TRUE(s.SetString("binary", binary));
    EXPECT_TRUE(s.SetString("", "empty key"));
    EXPECT_TRUE(s.SetInt("min", std::numeric_limits<int>::min()));
    EXPECT_TRUE(s.SetInt("max", std::numeric_limits<int>::max()));
    EXPECT_TRUE(s.SetFloat("volume", 0.1f));
    EXPECT_TRUE(s.SetFloat("tiny", -1.5e-30f));
  }
  auto r = PreferenceStore::Open(path);
  EXPECT_EQ(r.status, PreferenceOpenStatus::Opened);
  auto& s = *r.store;
  EXPECT_EQ(s.GetString("MirelUser_yp"), "tok-123");
  EXPECT_EQ(s.GetString("READKEY"), "{\"书\":3}");
  EXPECT_EQ(s.GetString("binary"), binary);
  EXPECT_EQ(s.GetString(""), "empty key");
  EXPECT_EQ(s.GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(s.GetInt("max"), std::numeric_limits<int>::max());
  EXPECT_EQ(s.GetFloat("volume"), 0.1f) << "a float comes back bit for bit";
  EXPECT_EQ(s.GetFloat("tiny"), -1.5e-30f);
}

TEST(PreferenceStore, AKeyHoldsOneTypeAndOtherTypesReadAsTheDefault) {
  TempFolder dir;
  auto s = OpenAt(dir.Path() / "prefs.db");
  s->SetString("s", "42");
  s->SetInt("i", 42);
  s->SetFloat("f", 4.2f);
  // -1, -1.0f and "dflt" are the defaults asked for, so seeing one means the key holds no value of
  // that type. The string "42" is not converted to the number 42.
  struct Case {
    const char* key;
    PreferenceType type;
    std::string asString;
    int asInt;
    float asFloat;
  } const cases[] = {
      {"s", PreferenceType::String, "42", -1, -1.0f},
      {"i", PreferenceType::Int, "dflt", 42, -1.0f},
      {"f", PreferenceType::Float, "dflt", -1, 4.2f},
      {"absent", PreferenceType::None, "dflt", -1, -1.0f},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(s->TypeOf(c.key), c.type) << c.key;
    EXPECT_EQ(s->GetString(c.key, "dflt"), c.asString) << c.key;
    EXPECT_EQ(s->GetInt(c.key, -1), c.asInt) << c.key;
    EXPECT_EQ(s->GetFloat(c.key, -1.0f), c.asFloat) << c.key;
  }
  // Setting with another type replaces both the value and its type.
  s->SetInt("s", 7);
  EXPECT_EQ(s->TypeOf("s"), PreferenceType::Int);
  EXPECT_EQ(s->GetInt("s"), 7);
  EXPECT_EQ(s->GetString("s", "gone"), "gone");
}

TEST(PreferenceStore, AnEmptyValueIsPresentAndDeletingMakesItAbsent) {
  TempFolder dir;
  auto s = OpenAt(dir.Path() / "prefs.db");
  s->SetString("MirelUser_yp", "");
  EXPECT_TRUE(s->HasKey("MirelUser_yp")) << "an empty token is still a stored token";
  EXPECT_EQ(s->GetString("MirelUser_yp", "none"), "");
  EXPECT_TRUE(s->DeleteKey("MirelUser_yp"));
  EXPECT_FALSE(s->HasKey("MirelUser_yp"));
  EXPECT_EQ(s->GetString("MirelUser_yp", "none"), "none");
  EXPECT_TRUE(s->DeleteKey("never-set")) << "deleting an absent key is not an error";
}

TEST(PreferenceStore, DeleteAllEmptiesTheStoreForGood) {
  TempFolder dir;
  const fs::path path = dir.Path() / "prefs.db";
  {
    auto s = OpenAt(path);
    s->SetString("FilmHistory", "[]");
    s->SetInt("n", 1);
    EXPECT_TRUE(s->DeleteAll());
    EXPECT_FALSE(s->HasKey("FilmHistory"));
    // Written after the wipe to show that the store stays usable and that the reopened file holds
    // this value.
    s->SetInt("after", 2);
  }
  auto s = OpenAt(path);
  EXPECT_FALSE(s->HasKey("FilmHistory"));
  EXPECT_FALSE(s->HasKey("n"));
  EXPECT_EQ(s->GetInt("after"), 2);
}

TEST(PreferenceStore, KeysAndValuesAreDataNeverSql) {
  TempFolder dir;
  auto s = OpenAt(dir.Path() / "prefs.db");
  // Pasted into a statement, this text would close the quoted value and drop the table; as both
  // key and value it must come back unchanged.
  const std::string hostile = "x'); DROP TABLE preferences; --";
  EXPECT_TRUE(s->SetString(hostile, hostile));
  EXPECT_TRUE(s->SetInt("still-works", 1));
  EXPECT_EQ(s->GetString(hostile), hostile);
  EXPECT_EQ(s->GetInt("still-works"), 1);
}

TEST(PreferenceStore, FilesArePrivateToTheUser) {
  TempFolder dir;
  const fs::path folder = dir.Path() / "data";
  // With no mask, the modes checked below come from the store itself. The mask belongs to the
  // whole process, so it is put back.
  const mode_t old = umask(0);
  auto s = OpenAt(folder / "prefs.db");
  s->SetString("MirelUser_yp", "secret-token");  // makes the journal files exist
  umask(old);
  auto mode = [](const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 0777;
  };
  EXPECT_EQ(mode(folder), 0700u);
  EXPECT_EQ(mode(folder / "prefs.db"), 0600u);
  // SQLite removes the -wal and -shm files when the last connection closes, so s must still be
  // open here.
  EXPECT_EQ(mode(folder / "prefs.db-wal"), 0600u);
  EXPECT_EQ(mode(folder / "prefs.db-shm"), 0600u);
}

TEST(PreferenceStore, SaveMovesEveryCommittedValueIntoTheMainFile) {
  TempFolder dir;
  const fs::path path = dir.Path() / "prefs.db";
  auto s = OpenAt(path);
  s->SetString("FilmHistory", "[{\"id\":\"9\"}]");
  s->SetInt("n", 5);
  // s stays open while the copy is made: closing it could move the values as well and would hide a
  // Save that does nothing.
  ASSERT_TRUE(s->Save());
  // A copy of the main file alone, without its journal, must already hold the values.
  const fs::path copy = dir.Path() / "copy.db";
  ASSERT_TRUE(Files::WriteFileAtomic(copy, Files::ReadFile(path).Value()).Ok());
  auto c = OpenAt(copy);
  EXPECT_EQ(c->GetString("FilmHistory"), "[{\"id\":\"9\"}]");
  EXPECT_EQ(c->GetInt("n"), 5);
}

TEST(PreferenceStore, AChildKilledMidBurstLosesNoCommittedWrite) {
  TempFolder dir;
  const fs::path path = dir.Path() / "prefs.db";
  // The temporary store closes at the end of this statement, before the fork, because an SQLite
  // connection must not be carried into a child process.
  OpenAt(path)->SetString("before", "kept");
  int progress[2];
  ASSERT_EQ(pipe(progress), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(progress[0]);
    auto r = PreferenceStore::Open(path);
    for (int i = 0; i < 1000000; ++i) {
      // _exit ends the child without running the exit handlers it inherited from the test process.
      if (!r.store->SetInt(Key(i), i)) _exit(2);
      // Reported only after the set returned: this write is committed.
      if (write(progress[1], &i, sizeof i) != sizeof i) _exit(3);
    }
    _exit(0);
  }
  // The parent's copy of the write end must go, or the reads below would not see the end of the
  // pipe after the child dies and would wait for ever.
  close(progress[1]);
  int last = -1;
  int value = 0;
  while (last < 300 && read(progress[0], &value, sizeof value) == sizeof value) last = value;
  kill(child, SIGKILL);
  // Reports written before the kill are still in the pipe; the last one counts.
  while (read(progress[0], &value, sizeof value) == sizeof value) last = value;
  close(progress[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child finished its burst before the kill";
  ASSERT_GE(last, 300);

  LogCapture log;
  auto r = PreferenceStore::Open(path);
  ASSERT_EQ(r.status, PreferenceOpenStatus::Opened) << r.message;
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  EXPECT_EQ(r.store->GetString("before"), "kept");
  int missing = 0;
  // Checks numbers 0 to last, at least 301 keys. Later writes may have been committed but were not
  // reported, so they are left out. An absent key reads as -1, which no i equals.
  for (int i = 0; i <= last; ++i) {
    if (r.store->GetInt(Key(i), -1) != i) ++missing;
  }
  EXPECT_EQ(missing, 0) << "of " << last + 1 << " committed writes";
  EXPECT_TRUE(r.store->SetInt("after-kill", 1)) << "the store takes writes again";
}

TEST(PreferenceStore, AnUnreadableFileIsKeptAsideAndAnEmptyStoreStarts) {
  TempFolder dir;
  const fs::path path = dir.Path() / "prefs.db";
  const std::string garbage = "this is not a database file, just some bytes that happen to be here";
  // The second content starts with SQLite's real 16-byte header, its zero byte kept by the
  // explicit length, so a look at the header is not enough to find it broken.
  struct Case {
    const char* name;
    std::string content;
  } const cases[] = {
      {"text", garbage + std::string(4096, 'z')},
      {"a database header over junk pages", std::string("SQLite format 3\0", 16) + std::string(8192, '\x7f')},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Files::WriteFileAtomic(path, c.content).Ok());
    LogCapture log;
    auto r = PreferenceStore::Open(path);
    EXPECT_EQ(r.status, PreferenceOpenStatus::Recovered) << c.name << ": " << r.message;
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << c.name;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "unreadable")) << c.name;
    ASSERT_FALSE(r.brokenFile.empty()) << c.name;
    EXPECT_EQ(Files::ReadFile(r.brokenFile).ValueOr(""), c.content) << c.name << ": the broken file is kept unchanged";
    EXPECT_FALSE(r.store->HasKey("anything"));
    EXPECT_TRUE(r.store->SetString("MirelUser_yp", "new"));
    // Closes the new store first, so that Opened below shows its file can be read back and is not
    // set aside again.
    r.store.reset();
    EXPECT_EQ(PreferenceStore::Open(path).status, PreferenceOpenStatus::Opened) << c.name;
    Files::Remove(r.brokenFile);
  }
}

TEST(PreferenceStore, AFileThatCannotBeMadeGivesAStoreForThisRunOnly) {
  TempFolder dir;
  // A regular file used as a folder makes creation fail even for root, which a read-only folder
  // would not.
  ASSERT_TRUE(Files::WriteFileAtomic(dir.Path() / "blocker", "x").Ok());
  LogCapture log;
  auto r = PreferenceStore::Open(dir.Path() / "blocker" / "prefs.db");
  EXPECT_EQ(r.status, PreferenceOpenStatus::MemoryOnly);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "this run only"));
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  ASSERT_NE(r.store, nullptr);
  EXPECT_TRUE(r.store->InMemory());
  EXPECT_TRUE(r.store->SetString("k", "v"));
  EXPECT_EQ(r.store->GetString("k"), "v");
  EXPECT_FALSE(r.store->Save()) << "nothing can be made durable";
  EXPECT_EQ(Files::ReadFile(dir.Path() / "blocker").Value(), "x") << "the blocking file is untouched";
}

}  // namespace mirel
