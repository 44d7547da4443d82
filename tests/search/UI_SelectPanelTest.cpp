// The filter page against the reference server: the page is loaded from the page table, its
// requests go over loopback, and its focus manager is driven by the touchpad's bus events. The
// filter combinations that matter, paging to the end of a list by gestures, the preselection
// that routing asks for, apps that never append, and a failing or slow reply.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <optional>
#include <string>
#include <vector>

#include "app/PortalPages.h"
#include "core/HttpUtility.h"
#include "core/MsgKey.h"
#include "focus/Touch_Full.h"
#include "platform/engine/Engine.h"
#include "platform/json/JsonDocument.h"
#include "search/UI_SelectPanel.h"
#include "services/CatalogueServerFixture.h"
#include "shell/PageLoader.h"
#include "support/StepUntil.h"

namespace mirel {
namespace {

constexpr const char* kFilmList = "/api/open/portal/v1/teleplay/getTeleplayVoPaged";

// The portal's side of the wire: every request the page sends is noted as it goes out, so a test
// counts what the page asked for once its replies were handled, never racing the server's own
// log of what it answered.
class RecordingTransport final : public HttpTransport {
 public:
  struct Sent {
    std::string path, body;
  };
  explicit RecordingTransport(HttpTransport& inner) : inner_(inner) {}
  HttpRequestHandle Send(HttpRequest request, HttpCallback callback) override {
    const size_t scheme = request.url.find("://");
    const size_t path = scheme == std::string::npos ? 0 : request.url.find('/', scheme + 3);
    sent.push_back({path == std::string::npos ? "/" : request.url.substr(path), request.body});
    return inner_.Send(std::move(request), std::move(callback));
  }
  bool Cancel(HttpRequestHandle handle) override { return inner_.Cancel(handle); }
  void Pump() override { inner_.Pump(); }
  size_t Pending() const override { return inner_.Pending(); }
  void Wait(std::chrono::milliseconds limit) override { inner_.Wait(limit); }
  RedirectLookup BlockingGetNoRedirect(const std::string& url) override { return inner_.BlockingGetNoRedirect(url); }

  std::vector<Sent> sent;

 private:
  HttpTransport& inner_;
};

class SelectPanelTest : public CatalogueServerFixture {
 protected:
  void SetUp() override {
    CatalogueServerFixture::SetUp();
    http_.reset();  // the client again, over the recorder
    http_ = std::make_unique<HttpUtility>(recorder_, *prefs_);
    pump_ = engine_.AddHook(HookKind::Completion, [this](float) { transport_.Pump(); });
    Node* pages = Node::Create("Pages", &engine_.GetScene().Root(Canvas::Glasses));
    loader_ = std::make_unique<PageLoader>(PortalPages(), MIREL_ASSETS_DIR "/layouts");
    loader_->SetParents(pages, pages);
  }
  void TearDown() override {
    if (page_) page_->GetNode().Destroy();
    engine_.GetScene().FlushDestroyed();
    engine_.RemoveHook(pump_);
    CatalogueServerFixture::TearDown();
  }

  // The page of `kind` after Init(kind, levelType, typeTwo), shown.
  UI_SelectPanel* Open(int kind, const std::string& levelType = "", const std::string& typeTwo = "") {
    UI_BasePanel* loaded = loader_->Load("select_" + std::to_string(kind), nullptr);
    page_ = loaded ? loaded->GetNode().GetComponent<UI_SelectPanel>() : nullptr;
    if (!page_) {
      ADD_FAILURE() << "select_" << kind << " did not load";
      return nullptr;
    }
    // As routing does: Init on the hidden page, then show it.
    page_->Init(kind, levelType, typeTwo);
    page_->GetNode().SetActive(true);
    return page_;
  }
  Touch_Full* Focus() { return page_->GetNode().GetComponent<Touch_Full>(); }

  bool Until(const std::function<bool()>& done, double seconds = kRealIoLimitSeconds) {
    return StepUntil([&] { engine_.Step(1.0f / 60); }, done, seconds, [&] { transport_.Wait(std::chrono::milliseconds(5)); });
  }
  // Steps until nothing is in flight and the focus manager has rebuilt (a few frames more).
  void Settle() {
    Until([&] { return transport_.Pending() == 0 && !page_->Loading(); });
    for (int i = 0; i < 5; ++i) engine_.Step(1.0f / 60);
    ASSERT_TRUE(Until([&] { return transport_.Pending() == 0 && Focus()->isInitSucceed; }));
  }

  // What the page sent since the last call, and forgets it. Called once Settle() saw every reply
  // handled, so nothing the page asked for is still on its way.
  std::vector<RecordingTransport::Sent> TakeSent() { return std::exchange(recorder_.sent, {}); }
  // The bodies of the film list requests the page sent since the last take.
  std::vector<std::string> ListConditions() {
    std::vector<std::string> out;
    for (const auto& s : TakeSent())
      if (s.path == kFilmList) out.push_back(s.body);
    return out;
  }
  // Whether the page sent a request with this body since the last take (and forgets them).
  bool SentBody(const std::string& body) {
    bool found = false;
    for (const auto& s : TakeSent()) found = found || s.body == body;
    return found;
  }
  // How many films match an SQL condition of the catalogue.
  int64_t Films(const std::string& where) {
    return std::get<int64_t>(Context().Data().Scalar("SELECT COUNT(*) FROM films WHERE " + where));
  }
  std::vector<std::string> TileNames() {
    std::vector<std::string> names;
    for (const auto& t : page_->Tiles())
      if (t.Get() && t.Get()->M_Data) names.push_back(t.Get()->M_Data->name);
    return names;
  }
  void Swipe(int x, int y) {
    if (x) MsgKey::Send(engine_.Bus(), MsgKey::TouchX, x);
    if (y) MsgKey::Send(engine_.Bus(), MsgKey::TouchY, y);
    engine_.Step(1.0f / 60);
  }
  // The toggle named `name` of a filter line, clicked.
  void Choose(const char* line, const char* name) {
    Node* toggle = page_->GetNode().FindChild(std::string("Panel/Content/Items/") + line + "/Buttons/" + name);
    ASSERT_NE(toggle, nullptr) << line << "/" << name;
    toggle->GetComponent<Mirel_Toggle>()->OnPointerClick({0, 0});
  }

  RecordingTransport recorder_{transport_};
  Engine engine_;
  HookId pump_ = 0;
  std::unique_ptr<PageLoader> loader_;
  UI_SelectPanel* page_ = nullptr;
};

TEST_F(SelectPanelTest, FilmsOpenWithEveryLineAndAllTheirResults) {
  ASSERT_TRUE(Open(1));
  Settle();
  EXPECT_EQ(page_->Line1_Buttons.size(), 4u);  // 电影 电视剧 动漫 纪录片
  EXPECT_EQ(page_->Line2_Buttons.size(), 11u) << "every second level while no first level is chosen";
  EXPECT_EQ(page_->m_Title->text, "影视");
  EXPECT_EQ(page_->Tiles().size(), 20u);
  EXPECT_EQ(ListConditions(), std::vector<std::string>{
      R"({"condition":{"categoryId":null,"towCategoryId":null,"region":null,"costTypes":null,"showEpoch":null,)"
      R"("startShowEpoch":null,"endShowEpoch":null},"pageNo":1,"pageSize":20})"});
  // The focus manager's title rows are the five visible lines.
  EXPECT_EQ(Focus()->contentLine, 5);
  EXPECT_EQ(Focus()->columnCount, 6);

  // The focus passes along and across the lines: every line keeps its selected chip marked, and
  // only the focused chip wears the focus look (ring and fill).
  for (int step : {-1, -1, 0, -1, -1, -1, 1, 1}) {
    if (step) Swipe(0, step);
    else Swipe(1, 0);
    engine_.Step(0.3f);
  }
  int rings = 0;
  for (const char* line : {"Line1", "Line2", "Area", "Year", "Cost"}) {
    Node* buttons = page_->GetNode().FindChild(std::string("Panel/Content/Items/") + line + "/Buttons");
    ASSERT_NE(buttons, nullptr);
    int lit = 0;
    for (int i = 0; i < buttons->ChildCount(); ++i) {
      Node* chip = buttons->Child(i);
      auto* control = chip->GetComponent<BasePointerHandler>();
      if (!control || !chip->ActiveSelf()) continue;
      const bool fill = chip->FindChild("Active")->ActiveSelf();
      const bool ring = chip->FindChild("Focus")->ActiveSelf();
      rings += ring;
      EXPECT_EQ(fill, ring) << line << "/" << chip->Name() << ": the fill is the focus's alone";
      EXPECT_EQ(chip->FindChild("Selected")->ActiveSelf(), control->isOn) << line << "/" << chip->Name();
      lit += control->isOn;
    }
    EXPECT_EQ(lit, 1) << line << ": one selected chip";
  }
  EXPECT_EQ(rings, 1) << "one focus ring";
}

TEST_F(SelectPanelTest, RoutingsPreselectionChoosesBothLevelsAndLoadsTheirListOnce) {
  ASSERT_TRUE(Open(1, "6", "1"));  // 电视剧, its second sub-category (都市)
  Settle();
  EXPECT_EQ(page_->c_Line1Index, 1);
  EXPECT_EQ(page_->c_Line2Index, 1);
  EXPECT_EQ(page_->Level2Key(), "8");
  EXPECT_TRUE(page_->Line1_Buttons[1]->isOn);
  EXPECT_FALSE(page_->btn_All_1->isOn);
  const auto lists = ListConditions();
  ASSERT_EQ(lists.size(), 1u) << "no separate page-1 load";
  EXPECT_NE(lists[0].find(R"("categoryId":"6","towCategoryId":"8")"), std::string::npos) << lists[0];
  EXPECT_EQ(static_cast<int64_t>(page_->Tiles().size()), Films("two_category_ids = '8,'"));
}

TEST_F(SelectPanelTest, EachFilterNarrowsTheListAndSendsItsCondition) {
  ASSERT_TRUE(Open(1));
  Settle();
  struct Case {
    const char* line;
    const char* toggle;
    const char* condition;  // part of the request body
    const char* where;      // the same films in SQL
  };
  // Applied one after another: each narrows what the ones before left.
  const Case cases[] = {
      {"Cost", "1", R"("costTypes":"1")", "cost_types = '1,'"},
      {"Year", "2015-2019", R"("showEpoch":null,"startShowEpoch":"2015","endShowEpoch":"2019")",
       "cost_types = '1,' AND CAST(show_epoch AS INTEGER) BETWEEN 2015 AND 2019"},
      {"Year", "2015ago", R"("showEpoch":null,"startShowEpoch":null,"endShowEpoch":"2015")",
       "cost_types = '1,' AND CAST(show_epoch AS INTEGER) <= 2015"},
      {"Year", "2023", R"("showEpoch":"2023","startShowEpoch":null,"endShowEpoch":null)",
       "cost_types = '1,' AND show_epoch = '2023'"},
      {"Year", "all", R"("showEpoch":null,"startShowEpoch":null,"endShowEpoch":null)", "cost_types = '1,'"},
      {"Area", "大陆", R"("region":"大陆")", "cost_types = '1,' AND region = '大陆'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " " + c.toggle);
    TakeSent();
    Choose(c.line, c.toggle);
    Settle();
    const auto lists = ListConditions();
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_NE(lists[0].find(c.condition), std::string::npos) << lists[0];
    EXPECT_NE(lists[0].find(R"("pageNo":1)"), std::string::npos) << "a change starts at page 1";
    const int64_t expected = Films(c.where);
    ASSERT_GT(expected, 0) << "the demo catalogue has such films";
    EXPECT_EQ(static_cast<int64_t>(page_->Tiles().size()), std::min<int64_t>(expected, 20));
    EXPECT_FALSE(page_->NullObj->ActiveSelf());
  }
  // A first level on top of the filters; then one that leaves nothing.
  TakeSent();
  page_->OnLeve1Changed(3);  // 纪录片: all free, all 大陆
  Settle();
  EXPECT_EQ(static_cast<int64_t>(page_->Tiles().size()),
            std::min<int64_t>(Films("category_ids = '13,' AND cost_types = '1,' AND region = '大陆'"), 20));
  Choose("Area", "美国");
  Settle();
  EXPECT_TRUE(page_->Tiles().empty());
  EXPECT_TRUE(page_->NullObj->ActiveSelf()) << "an empty result shows the empty view";
  EXPECT_EQ(Focus()->contentLine, 5) << "and the focus rows are still rebuilt";
}

TEST_F(SelectPanelTest, FiltersBeforeTheSecondLineExistAreIgnored) {
  ASSERT_TRUE(Open(1));
  page_->inited = false;  // as before the answer for line 2
  TakeSent();
  page_->OnAreaChanged("香港");
  page_->OnYearChanged("2024");
  page_->OnCostChanged("1");
  EXPECT_EQ(page_->currentArea, std::nullopt);
  EXPECT_EQ(page_->currentYear, std::nullopt);
  EXPECT_EQ(page_->currentCost, std::nullopt);
}

TEST_F(SelectPanelTest, SwipingDownPagesToTheEndOfTheList_OnePageAtATime) {
  ASSERT_TRUE(Open(1));
  Settle();
  const int64_t all = Films("1");
  ASSERT_GT(all, 60) << "the demo catalogue fills several pages";
  TakeSent();
  // Down from the lines into the grid, then on down: at the last row the manager asks for more.
  int swipes = 0;
  ASSERT_TRUE(Until([&] {
    if (transport_.Pending() == 0 && Focus()->isInitSucceed && swipes < 400) {
      Swipe(0, -1);
      ++swipes;
    }
    return static_cast<int64_t>(page_->Tiles().size()) == all && transport_.Pending() == 0;
  }));
  // Past the end: one more request (the last page was full of items), then nothing.
  for (int i = 0; i < 10; ++i) {
    Swipe(0, -1);
    Settle();
  }
  const int pages = static_cast<int>((all + 19) / 20);
  const auto lists = ListConditions();
  ASSERT_EQ(static_cast<int>(lists.size()), pages) << "pages 2.." << pages << " and one empty page after them";
  for (int p = 2; p <= pages + 1 && p - 2 < static_cast<int>(lists.size()); ++p)
    EXPECT_NE(lists[p - 2].find("\"pageNo\":" + std::to_string(p)), std::string::npos) << lists[p - 2];
  EXPECT_EQ(static_cast<int64_t>(page_->Tiles().size()), all);
  // Every film once, in the server's order.
  auto names = TileNames();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
  // Two requests for more before the answer of the first ask for one page.
  page_->LoadFirstPage();
  Settle();
  TakeSent();
  MsgKey::Send(engine_.Bus(), MsgKey::RefreshData);
  MsgKey::Send(engine_.Bus(), MsgKey::RefreshData);
  Settle();
  EXPECT_EQ(ListConditions().size(), 1u);
  EXPECT_EQ(page_->Tiles().size(), 40u);
}

TEST_F(SelectPanelTest, AppsNeverAppend_MoreReloadsTheirOnlyPage) {
  ASSERT_TRUE(Open(4));
  Settle();
  const size_t apps = page_->Tiles().size();
  EXPECT_GT(apps, 20u);
  EXPECT_EQ(page_->m_Title->text, "应用");
  TakeSent();
  MsgKey::Send(engine_.Bus(), MsgKey::RefreshData);
  Settle();
  std::vector<RecordingTransport::Sent> seen = TakeSent();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().body, R"({"condition":{"categoryIds":null},"pageNo":1,"pageSize":100})");
  EXPECT_EQ(page_->Tiles().size(), apps) << "the grid was replaced, not appended to";
}

TEST_F(SelectPanelTest, FictionAndKaraokeSendTheirOwnBodies_KaraokeShowsItsSingers) {
  ASSERT_TRUE(Open(2));
  Settle();
  EXPECT_FALSE(page_->Tiles().empty());
  EXPECT_TRUE(SentBody(R"({"condition":{"categoryIds":null,"twoCategoryIds":null,"costTypes":null},"pageNo":1,"pageSize":20})"))
      << "the fiction list body";
  EXPECT_FALSE(page_->GetNode().FindChild("Panel/Content/Items/Area")->ActiveSelf()) << "fiction has no area line";
  page_->GetNode().Destroy();
  engine_.GetScene().FlushDestroyed();

  ASSERT_TRUE(Open(3));
  Settle();
  EXPECT_FALSE(page_->singerItems.empty());
  EXPECT_FALSE(page_->Tiles().empty());
  const size_t allSingers = page_->singerItems.size();
  TakeSent();
  Choose("Alphabet", "L");
  Settle();
  bool byInitial = false;
  for (const auto& sent : TakeSent())
    byInitial = byInitial || (sent.path.find("singerProtalPage") != std::string::npos &&
                              sent.body.find(R"("L")") != std::string::npos);
  EXPECT_TRUE(byInitial) << "the singers of initial L were asked for";
  // A first-level choice reloads the songs of that category.
  ASSERT_FALSE(page_->Line1_Buttons.empty());
  const std::string first = page_->Line1_Buttons[0]->GetNode().Name();
  page_->OnLeve1Changed(0);
  Settle();
  EXPECT_TRUE(SentBody(R"({"condition":{"categoryId":")" + first + R"(","twoCategoryId":null,"costTypes":null},"pageNo":1,"pageSize":100})"));
  EXPECT_FALSE(page_->Tiles().empty());
  EXPECT_LT(page_->singerItems.size(), allSingers);
  EXPECT_FALSE(page_->singerItems.empty());
}

TEST_F(SelectPanelTest, AFailedRequestShowsOnThePageAndRetryLoadsIt_ASlowOneShowsTheIndicator) {
  Fault(kFilmList, "500");
  ASSERT_TRUE(Open(1));
  ASSERT_TRUE(Until([&] { return page_->ShowsError(); }));
  EXPECT_TRUE(page_->Tiles().empty());
  Settle();
  // The retry and back buttons are the content row the focus reaches.
  ASSERT_EQ(static_cast<int>(Focus()->mirel_Button.size()), Focus()->contentLine + 1);
  ClearFaults();
  Fault(kFilmList, "delay", 1500, 1);
  EXPECT_TRUE(page_->btn_All_1->isOn) << "the lines show what is chosen";
  // Down the five lines to the retry button, and a tap.
  for (int i = 0; i < 5; ++i) Swipe(0, -1);
  ASSERT_EQ(Focus()->pos, (FocusPos{5, 0}));
  MsgKey::Send(engine_.Bus(), MsgKey::TouchClick);
  EXPECT_FALSE(page_->ShowsError());
  ASSERT_TRUE(Until([&] { return page_->Loading(); }, 10)) << "the indicator shows after half a second";
  ASSERT_TRUE(Until([&] { return !page_->Tiles().empty(); }));
  EXPECT_FALSE(page_->Loading());
  EXPECT_FALSE(page_->ShowsError());

  // A newer choice wins over a slower earlier answer.
  Fault(kFilmList, "delay", 1200, 1);
  page_->OnLeve1Changed(0);  // 电影, slow
  engine_.Step(1.0f / 60);
  page_->OnLeve1Changed(2);  // 动漫, at once
  Settle();
  for (const auto& t : page_->Tiles()) EXPECT_EQ(t->M_Data->categoryId, "10,") << t->M_Data->name;
}

TEST_F(SelectPanelTest, AListCutOffWhileThePageIsHiddenIsAskedForAgainWhenItShows) {
  ASSERT_TRUE(Open(1));
  Settle();
  Fault(kFilmList, "delay", 600, 1);
  page_->OnLeve1Changed(2);  // 动漫
  engine_.Step(1.0f / 60);
  page_->GetNode().SetActive(false);  // a detail page opened over it
  ASSERT_TRUE(Until([&] { return transport_.Pending() == 0; }));
  for (int i = 0; i < 5; ++i) engine_.Step(1.0f / 60);
  page_->GetNode().SetActive(true);
  Settle();
  EXPECT_FALSE(page_->ShowsError());
  ASSERT_FALSE(page_->Tiles().empty());
  for (const auto& t : page_->Tiles()) EXPECT_EQ(t->M_Data->categoryId, "10,") << t->M_Data->name;
}

TEST_F(SelectPanelTest, SecondLevelLabelsBeyondTheLineBudgetAreLeftOut) {
  ASSERT_TRUE(Open(1));
  Settle();
  auto kinds = [](int n, int chars) {
    AssetKindList list;
    for (int i = 0; i < n; ++i) {
      auto k = std::make_shared<Data_AssetKind>();
      k->M_TargetId = std::to_string(100 + i);
      for (int c = 0; c < chars; ++c) k->M_Name += "类";
      list.push_back(k);
    }
    return list;
  };
  struct Case {
    int count, chars;
    size_t shown;
  };
  const Case cases[] = {{8, 10, 5}, {6, 2, 6}, {20, 2, 13}, {1, 77, 0}};  // 275 px each: 5 fit in 1600
  for (const Case& c : cases) {
    page_->ResetTypesLevel2(kinds(c.count, c.chars));
    EXPECT_EQ(page_->Line2_Buttons.size(), c.shown) << c.count << " × " << c.chars;
  }
  Settle();
}

TEST(SelectPanelYears, YearNamesGiveAYearARangeOrAnUpperBound) {
  using Y = UI_SelectPanel::YearFilter;
  struct Case {
    const char* name;
    Y expected;
  };
  const Case cases[] = {{"all", {}},
                        {"1990-1999", {std::nullopt, "1990", "1999"}},
                        {"2000ago", {std::nullopt, std::nullopt, "2000"}},
                        {"2024", {"2024", std::nullopt, std::nullopt}}};
  for (const Case& c : cases) {
    const Y y = UI_SelectPanel::ParseYear(c.name);
    EXPECT_EQ(y.current, c.expected.current) << c.name;
    EXPECT_EQ(y.start, c.expected.start) << c.name;
    EXPECT_EQ(y.end, c.expected.end) << c.name;
  }
}

}  // namespace
}  // namespace mirel
