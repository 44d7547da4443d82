// The films' resume points on the device: one record per film at the place of its first storing,
// deleting one or all, the stored form, and a stored text that cannot be read kept aside.

#include "services/UserRecordCtrl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "services/StoredTextAside.h"
#include "support/TempFolder.h"

namespace mirel {
namespace {

// The records live in static members of UserRecordCtrl, a list for the order and a map for the
// lookup, so every test begins by loading them anew from an empty folder.
class UserRecordCtrlTest : public ::testing::Test {
 protected:
  UserRecordCtrlTest() { Reopen(); }
  ~UserRecordCtrlTest() override {
    // Detached while the store still exists, so no pointer to a closed store remains.
    UserRecordCtrl::Attach(nullptr);
    prefs_.reset();
  }
  // A new run: the store opened again and the records loaded from it.
  void Reopen() {
    // The old store is let go before the file is opened again. Attach alone does not fill the
    // records here; LoadLocalRecords follows it.
    UserRecordCtrl::Attach(nullptr);
    prefs_.reset();
    prefs_ = PreferenceStore::Open(dir_.Path() / "prefs.db").store;
    UserRecordCtrl::Attach(prefs_.get());
    UserRecordCtrl::LoadLocalRecords();
  }
  // The ids in list order, which is also the order of the stored text.
  static std::vector<std::string> Ids() {
    std::vector<std::string> ids;
    for (const auto& r : UserRecordCtrl::dataList) ids.push_back(r->id);
    return ids;
  }

  // Declared before prefs_, so the store is closed before the folder goes away.
  TempFolder dir_;
  std::unique_ptr<PreferenceStore> prefs_;
};

TEST_F(UserRecordCtrlTest, StoringAFilmAgainKeepsOneRecordWithTheNewValuesAtThePlaceOfTheFirst) {
  UserRecordCtrl::SetFilmRecord("7", 0, "第1集", 0.25f);
  UserRecordCtrl::SetFilmRecord("3", 2, "第3集", 1.0f);
  UserRecordCtrl::SetFilmRecord("7", 4, "第5集", 0.5f);
  // Film 7 was stored first and last; the update changed its values but not its place before 3.
  EXPECT_EQ(Ids(), (std::vector<std::string>{"7", "3"}));
  EXPECT_EQ(UserRecordCtrl::localFilmRecord.size(), 2u);
  EXPECT_EQ(UserRecordCtrl::GetRecordById("7"), UserRecordCtrl::dataList[0]) << "the map and the list share the record";
  // SetFilmRecord writes through to the store, with no separate save. The fraction is stored as
  // text: 0.5f as "0.5" and 1.0f as "1".
  EXPECT_EQ(prefs_->GetString("FilmHistory"),
            R"([{"id":"7","contentIndex":4,"contentName":"第5集","process":"0.5"},)"
            R"({"id":"3","contentIndex":2,"contentName":"第3集","process":"1"}])");
  Reopen();
  ASSERT_NE(UserRecordCtrl::GetRecordById("7"), nullptr);
  EXPECT_EQ(UserRecordCtrl::GetRecordById("7")->contentIndex, 4);
  EXPECT_EQ(UserRecordCtrl::GetRecordById("7")->process, "0.5");
  EXPECT_EQ(Ids(), (std::vector<std::string>{"7", "3"}));
  // An unknown id gives null, not an empty record.
  EXPECT_EQ(UserRecordCtrl::GetRecordById("99"), nullptr);
}

TEST_F(UserRecordCtrlTest, APlayedFractionIsWrittenInTheGeneralNumberFormat) {
  // The shortest usual form without trailing zeros: 1.0f is "1", and 0.3f is "0.3" although the
  // float is not exactly that.
  const std::pair<float, const char*> cases[] = {{0.0f, "0"}, {1.0f, "1"}, {0.5f, "0.5"}, {0.125f, "0.125"}, {0.3f, "0.3"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(UserRecordCtrl::ProcessText(value), text) << value;
}

TEST_F(UserRecordCtrlTest, ADeletedRecordStaysDeleted_DeleteAllRemovesTheKey) {
  UserRecordCtrl::SetFilmRecord("1", 0, "a", 0.1f);
  UserRecordCtrl::SetFilmRecord("2", 0, "b", 0.2f);
  UserRecordCtrl::DeleteRecord("1");
  UserRecordCtrl::DeleteRecord("42");  // not there: nothing else changes
  // Reading back from the store shows that the deletion was written too, not just applied in
  // memory.
  Reopen();
  EXPECT_EQ(UserRecordCtrl::GetRecordById("1"), nullptr);
  EXPECT_EQ(Ids(), std::vector<std::string>{"2"});

  UserRecordCtrl::DeleteAll();
  EXPECT_EQ(UserRecordCtrl::GetRecordById("2"), nullptr);
  EXPECT_TRUE(UserRecordCtrl::dataList.empty());
  // The key itself is gone, so the next start finds nothing stored rather than an empty list.
  EXPECT_FALSE(prefs_->HasKey("FilmHistory"));
  Reopen();
  EXPECT_TRUE(UserRecordCtrl::dataList.empty());
}

TEST_F(UserRecordCtrlTest, AStoredTextThatCannotBeReadCountsAsEmptyAndIsKeptAsideBeforeItIsOverwritten) {
  // In turn: no JSON, an object instead of an array, a numeric id, an index as text, a missing
  // process, and a process as a number. One wrong member makes the whole text unreadable.
  const char* texts[] = {
      "not json",
      R"({"id":"1"})",
      R"([{"id":1,"contentIndex":0,"contentName":"a","process":"0.5"}])",
      R"([{"id":"1","contentIndex":"0","contentName":"a","process":"0.5"}])",
      R"([{"id":"1","contentIndex":0,"contentName":"a"}])",
      R"([{"id":"1","contentIndex":0,"contentName":"a","process":0.5}])",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    // Removes the aside key of the previous round too; otherwise the next text would go under a
    // numbered key.
    prefs_->DeleteAll();
    ASSERT_TRUE(prefs_->SetString("FilmHistory", text));
    // Must exist before Reopen, since loading is what logs the error.
    LogCapture log;
    Reopen();
    EXPECT_TRUE(UserRecordCtrl::dataList.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "FilmHistory.unreadable"));
    // The first store after the failed load overwrites the main key; by then the old text must
    // already lie aside.
    UserRecordCtrl::SetFilmRecord("8", 1, "第2集", 0.75f);
    EXPECT_EQ(prefs_->GetString("FilmHistory.unreadable"), text) << "the unreadable text is kept";
    EXPECT_EQ(prefs_->GetString("FilmHistory"), R"([{"id":"8","contentIndex":1,"contentName":"第2集","process":"0.75"}])");
  }
}

TEST_F(UserRecordCtrlTest, TheSameUnreadableTextIsKeptOnce_AnotherGoesUnderTheNextKey) {
  ASSERT_TRUE(prefs_->SetString("FilmHistory", "broken one"));
  Reopen();
  Reopen();  // a second start before anything was stored: not kept twice
  // The second start met the same text under the first aside key and did not take a second one.
  EXPECT_FALSE(prefs_->HasKey(StoredTextAside::AsideKey("FilmHistory", 2)));
  ASSERT_TRUE(prefs_->SetString("FilmHistory", "broken two"));
  Reopen();
  // The earlier text stays where it was; the different one gets the suffix .2.
  EXPECT_EQ(prefs_->GetString("FilmHistory.unreadable"), "broken one");
  EXPECT_EQ(prefs_->GetString("FilmHistory.unreadable.2"), "broken two");
}

}  // namespace
}  // namespace mirel
