// Content routing: the stack sends each selection to the route of its kind, or of the list
// orderings, and logs a selection no route takes; the reader, apps, the filter and search pages
// go to the operations of their areas.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ShellStack.h"
#include "platform/log/Log.h"
#include "services/BaseAsset.h"
#include "services/Data_APP.h"
#include "services/Data_Read.h"
#include "shell/AreaOperations.h"
#include "shell/ContentRoute.h"

namespace mirel::testing {
namespace {

using Calls = std::vector<std::string>;

// Writes each call as one line of text, such as "film content c". The routes of a test share one
// list, so a single comparison checks which route was called, with what and in what order.
// OpenContent reads the record without a check, so it must not be null.
struct KindRoute : ContentRoute {
  Calls* calls;
  std::string kind;
  KindRoute(Calls* c, std::string k) : calls(c), kind(std::move(k)) {}
  void OpenArea() override { calls->push_back(kind + " area"); }
  void OpenCategory(const std::string& id) override { calls->push_back(kind + " category " + id); }
  void OpenContent(const std::shared_ptr<BaseAsset>& a) override { calls->push_back(kind + " content " + a->contentId); }
};

// Two different first words keep the calls apart: "ordering" for a selected record, "change" for
// an ordering button, each followed by the ordering's name and the id.
struct Orderings : OrderingRoute {
  Calls* calls;
  explicit Orderings(Calls* c) : calls(c) {}
  void OpenOrdering(ActiveType o, const std::shared_ptr<BaseAsset>& a) override {
    calls->push_back("ordering " + ActiveTypeName(o) + " " + a->contentId);
  }
  void ChangeOrdering(ActiveType o, const std::string& id) override {
    calls->push_back("change " + ActiveTypeName(o) + " " + id);
  }
};

// contentType stays a string because the routing decides by its text; this lets the cases pass
// values that are empty or not clean numbers.
std::shared_ptr<BaseAsset> Record(AssetType type, const std::string& contentType, const std::string& id) {
  auto a = std::make_shared<BaseAsset>();
  a->type = type;
  a->contentType = contentType;
  a->contentId = id;
  return a;
}

class UIManagerRouting : public ::testing::Test {
 protected:
  // MOVIE and READ get a route while KTV and APP stay without one, which the cases expecting an
  // error rely on.
  void SetUp() override {
    s.manager->SetContentRoute(AssetType::MOVIE, &film);
    s.manager->SetContentRoute(AssetType::READ, &reading);
    s.manager->SetOrderingRoute(&orderings);
  }
  ShellStack s;
  Calls calls;
  KindRoute film{&calls, "film"}, reading{&calls, "reading"};
  Orderings orderings{&calls};
};

TEST_F(UIManagerRouting, RecordsGoToTheirKindWhenPlainAndToTheOrderingsOtherwise) {
  // An empty type or "1" is plain and goes to the route of the record's kind. "4" and "9" go to
  // the orderings as HOT and FREE, whether the record is a film or a book. "x4" and "4 " check
  // that the whole text must match: neither may be read as 4.
  struct Case {
    AssetType type;
    const char* contentType;
    const char* expected;  // "" : nothing opens
  } cases[] = {
      {AssetType::MOVIE, "1", "film content c"},
      {AssetType::MOVIE, "", "film content c"},
      {AssetType::READ, "1", "reading content c"},
      {AssetType::MOVIE, "4", "ordering HOT c"},
      {AssetType::READ, "9", "ordering FREE c"},
      {AssetType::KTV, "1", ""},   // no route for the kind yet
      {AssetType::MOVIE, "x4", ""},  // neither plain nor an ordering
      {AssetType::MOVIE, "4 ", ""},
  };
  for (const Case& c : cases) {
    calls.clear();
    // A new capture for each case, so the error count belongs to that one selection.
    LogCapture log;
    s.manager->ShowAssetContentPanel(Record(c.type, c.contentType, "c"));
    // An empty `expected` starts with the terminating zero and reads as false: no call and one
    // error. Any other text asks for exactly that call and no error.
    EXPECT_EQ(calls, *c.expected ? Calls{c.expected} : Calls{}) << AssetTypeName(c.type) << " \"" << c.contentType << "\"";
    EXPECT_EQ(log.Count(LogLevel::Error), *c.expected ? 0u : 1u) << "a selection no route takes is logged";
  }
  LogCapture log;
  // A null record has to end in one logged error, without being read.
  s.manager->ShowAssetContentPanel(nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(UIManagerRouting, AreasCategoriesAndOrderingButtonsGoToTheirRoutes) {
  // A category reaches its route once the kind's list page is registered.
  s.manager->RegisterListPanel(AssetType::READ, s.AddPanel("ReadList"));
  // The area opens although no list page is registered for MOVIE, unlike the category below. The
  // kind arrives as a plain number here, hence the cast.
  s.manager->OnAssetTypeButtonClick(static_cast<int>(AssetType::MOVIE));
  s.manager->OnAssetTypeClick(AssetType::READ, "12");
  // An ordering button carries an id and no record, so it must reach ChangeOrdering; the journal
  // shows "change" and not "ordering".
  s.manager->OnActiveTypeClick(ActiveType::PRAISE, "7");
  EXPECT_EQ(calls, (Calls{"film area", "reading category 12", "change PRAISE 7"}));

  calls.clear();
  // Null takes a route away again. The four selections after it then have nowhere to go, and each
  // must add one error.
  s.manager->SetContentRoute(AssetType::MOVIE, nullptr);
  s.manager->SetOrderingRoute(nullptr);
  LogCapture log;
  s.manager->OnAssetTypeButtonClick(static_cast<int>(AssetType::MOVIE));
  s.manager->OnAssetTypeClick(AssetType::APP, "1");
  s.manager->OnActiveTypeClick(ActiveType::HOT, "1");
  // Type "4" would have gone to the orderings; with that route gone it is logged like the rest.
  s.manager->ShowAssetContentPanel(Record(AssetType::MOVIE, "4", "c"));
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(log.Count(LogLevel::Error), 4u);
}

TEST_F(UIManagerRouting, TheReaderAppsAndSearchNamesGoToTheirAreasAndWithoutOneAreLogged) {
  // One object plays all three areas and writes into one list, so the order across areas can be
  // compared too.
  struct Areas : ReadOperations, AppOperations, SearchOperations {
    Calls* calls;
    explicit Areas(Calls* c) : calls(c) {}
    void StartReadPanel(const std::shared_ptr<Data_Read>& f, int chapter) override {
      calls->push_back("read " + f->Name + " " + std::to_string(chapter));
    }
    void RecodeReadHistory(const std::shared_ptr<Data_Read>& f, int chapter) override {
      calls->push_back("record " + f->Name + " " + std::to_string(chapter));
    }
    void StartApp(const std::shared_ptr<Data_APP>& app) override { calls->push_back("start " + app->name); }
    void ShowSelectPanel(int kind, const std::string& level, const std::string& two) override {
      calls->push_back("filter " + std::to_string(kind) + " " + level + " " + two);
    }
    void ShowSearchPanel() override { calls->push_back("search"); }
  } areas{&calls};
  auto fiction = std::make_shared<Data_Read>();
  fiction->Name = "书";
  auto app = std::make_shared<Data_APP>();
  app->name = "天气";
  // Run twice, first with no areas set and then with them, so both rounds make exactly the same
  // five calls.
  auto selectAll = [&] {
    s.manager->StartReadPanel(fiction, 2);
    s.manager->RecodeReadHistory(fiction, 1);
    s.manager->StartApp(app);
    s.manager->ShowSelectPanel(3, "5", "1");
    s.manager->ShowSearchPanel();
  };
  {
    // The block ends this capture before the second round begins, so its count of five covers the
    // calls made without areas.
    LogCapture log;
    selectAll();
    EXPECT_EQ(log.Count(LogLevel::Error), 5u) << "each name without its area is logged";
    EXPECT_TRUE(calls.empty());
  }
  // The same object is passed once per interface. The chapters differ, 2 for reading and 1 for
  // recording, so swapped calls or arguments would show in the list.
  s.manager->SetAreaOperations({.read = &areas, .app = &areas, .search = &areas});
  selectAll();
  EXPECT_EQ(calls, (Calls{"read 书 2", "record 书 1", "start 天气", "filter 3 5 1", "search"}));
  // `areas` ends with this test and the shell does not, so its pointers are taken back first.
  s.manager->SetAreaOperations({});
}

}  // namespace
}  // namespace mirel::testing
