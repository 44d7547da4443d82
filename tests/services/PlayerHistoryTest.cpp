// The reading positions kept on the device: load on first use, store and replace, save, and a
// stored text that cannot be read.

#include "services/PlayerHistory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/log/Log.h"
#include "platform/prefs/PreferenceStore.h"

namespace mirel {
namespace {
namespace fs = std::filesystem;

// Works on static state of PlayerHistory: the attached store, the loaded map and currentRead. The
// constructor and destructor therefore set up and clear that state around each test, so no
// position leaks into the next one.
class PlayerHistoryTest : public ::testing::Test {
 protected:
  PlayerHistoryTest() {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Reopen();
  }
  ~PlayerHistoryTest() override {
    // Detached before the store is destroyed, so the static side holds no pointer to a store that
    // is gone.
    PlayerHistory::Attach(nullptr);
    // An empty id with chapter -1 stands for nothing being read.
    PlayerHistory::currentRead = {"", -1};
    prefs_.reset();
    fs::remove_all(dir_);
  }
  // A new run: the store opened again and the map not loaded yet.
  void Reopen() {
    // Detaching first, then closing, then opening: the file is released before it is opened again,
    // and only the new store gets attached.
    PlayerHistory::Attach(nullptr);
    prefs_.reset();
    prefs_ = std::move(PreferenceStore::Open(dir_ / "prefs.db").store);
    PlayerHistory::Attach(prefs_.get());
  }

  // Process id and test name make the folder unique, so parallel runs of this binary do not delete
  // each other's files.
  const fs::path dir_ = fs::temp_directory_path() /
                        ("mirel-read-" + std::to_string(::getpid()) + "-" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::unique_ptr<PreferenceStore> prefs_;
};

TEST_F(PlayerHistoryTest, ThePositionOfTheFictionBeingReadIsStoredReplacedAndKeptForTheNextRun) {
  // -1 is the answer for a fiction without an entry; chapter 0 is a real position, as the check of
  // "2" after the restart shows.
  EXPECT_EQ(PlayerHistory::GetReadHistory("7"), -1);
  PlayerHistory::currentRead = {"7", 3};
  PlayerHistory::SetReadHistory();
  PlayerHistory::currentRead = {"2", 0};
  PlayerHistory::SetReadHistory();
  PlayerHistory::currentRead = {"7", 5};
  PlayerHistory::SetReadHistory();  // replaces, keeps the place of the first
  PlayerHistory::SaveReadHistory();
  // 7 was stored first and replaced last, yet it still precedes 2 in the text.
  EXPECT_EQ(prefs_->GetString(PlayerHistory::READKEY), R"({"7":5,"2":0})");
  Reopen();
  EXPECT_EQ(PlayerHistory::GetReadHistory("7"), 5);
  EXPECT_EQ(PlayerHistory::GetReadHistory("2"), 0);
}

TEST_F(PlayerHistoryTest, OnlyAnExistingEntryIsReplacedByChapter_AndAnEmptyMapIsNeverSaved) {
  LogCapture log;
  PlayerHistory::SaveReadHistory();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "DictReadHistory未有数据!"));
  EXPECT_FALSE(prefs_->HasKey(PlayerHistory::READKEY));
  // The two-argument form only updates: for an unknown id it logs an error and adds nothing.
  PlayerHistory::SetReadHistory("9", 4);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "未找到当前ID>9"));
  EXPECT_EQ(PlayerHistory::GetReadHistory("9"), -1);
  PlayerHistory::currentRead = {"9", 1};
  PlayerHistory::SetReadHistory();
  // The one-argument form takes the id from currentRead, here "9", whose entry the line before has
  // created.
  PlayerHistory::SetReadHistory(6);
  EXPECT_EQ(PlayerHistory::GetReadHistory("9"), 6);
}

TEST_F(PlayerHistoryTest, AStoredTextThatCannotBeReadCountsAsEmpty) {
  // In turn: no JSON, an array instead of an object, a chapter as text, a fraction, and a number
  // beyond 32 bits.
  const char* texts[] = {"not json", "[1,2]", R"({"7":"3"})", R"({"7":1.5})", R"({"7":99999999999})"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(prefs_->SetString(PlayerHistory::READKEY, text));
    Reopen();
    EXPECT_EQ(PlayerHistory::GetReadHistory("7"), -1);
    EXPECT_TRUE(PlayerHistory::DictReadHistory().empty());
  }
  // An empty map and an empty text correspond to each other in both directions.
  EXPECT_EQ(PlayerHistory::SerializeDictionaryToJsonString({}), "");
  EXPECT_TRUE(PlayerHistory::DeserializeStringToDictionary("").empty());
}

TEST_F(PlayerHistoryTest, AnUnreadableStoredTextIsKeptAsideBeforeTheNextSaveWritesOverIt) {
  ASSERT_TRUE(prefs_->SetString(PlayerHistory::READKEY, R"({"7":"three"})"));
  Reopen();
  LogCapture log;
  PlayerHistory::currentRead = {"5", 2};
  PlayerHistory::SetReadHistory();
  PlayerHistory::SaveReadHistory();
  // The log names the key under which the old text is kept, so it can be found again.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "READKEY.unreadable"));
  EXPECT_EQ(prefs_->GetString("READKEY.unreadable"), R"({"7":"three"})");
  EXPECT_EQ(prefs_->GetString(PlayerHistory::READKEY), R"({"5":2})");
}

}  // namespace
}  // namespace mirel
