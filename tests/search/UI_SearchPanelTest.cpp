// The search page against the reference server on loopback: typed initials and whole titles find
// films, fiction and singers; a text with no match says so; a repeated text is answered from the
// page's cache; a slow answer for an older text never replaces the newer text's results; the grid's
// end appends the next page of the list.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/PortalPages.h"
#include "core/HttpUtility.h"
#include "core/MsgKey.h"
#include "platform/engine/Engine.h"
#include "search/UI_SearchPanel.h"
#include "services/CatalogueServerFixture.h"
#include "shell/PageLoader.h"
#include "support/StepUntil.h"

namespace mirel {
namespace {

// Runs the search page, loaded through the page table, with a counting transport between its HTTP
// client and the fixture's transport. Tests act through the page's handlers or a RefreshData
// message. Every engine step pumps the transport from a completion hook, and Settle steps until no
// request is pending and the page has stopped waiting. Request counts are compared only after
// Settle, so a difference means that the action in between sent something.
constexpr const char* kFilmList = "/api/open/portal/v1/teleplay/getTeleplayVoPaged";

// Counts the requests the page sends, as they go out.
class CountingTransport final : public HttpTransport {
 public:
  // Holds only a reference, so the inner transport must outlive this one.
  explicit CountingTransport(HttpTransport& inner) : inner_(inner) {}
  HttpRequestHandle Send(HttpRequest request, HttpCallback callback) override {
    // The body is copied before the request is moved on to the inner transport.
    bodies.push_back(request.body);
    return inner_.Send(std::move(request), std::move(callback));
  }
  bool Cancel(HttpRequestHandle handle) override { return inner_.Cancel(handle); }
  void Pump() override { inner_.Pump(); }
  size_t Pending() const override { return inner_.Pending(); }
  void Wait(std::chrono::milliseconds limit) override { inner_.Wait(limit); }
  RedirectLookup BlockingGetNoRedirect(const std::string& url) override { return inner_.BlockingGetNoRedirect(url); }
  std::vector<std::string> bodies;

 private:
  HttpTransport& inner_;
};

// Puts the page on a client that sends through counter_, and starts each test with the default
// list already loaded.
class SearchPanelTest : public CatalogueServerFixture {
 protected:
  void SetUp() override {
    CatalogueServerFixture::SetUp();
    // The client is dropped before its replacement is built over the counter.
    http_.reset();
    http_ = std::make_unique<HttpUtility>(counter_, *prefs_);
    pump_ = engine_.AddHook(HookKind::Completion, [this](float) { transport_.Pump(); });
    Node* pages = Node::Create("Pages", &engine_.GetScene().Root(Canvas::Glasses));
    loader_ = std::make_unique<PageLoader>(PortalPages(), MIREL_ASSETS_DIR "/layouts");
    loader_->SetParents(pages, pages);
    UI_BasePanel* loaded = loader_->Load(kPageSearch, nullptr);
    page_ = loaded ? loaded->GetNode().GetComponent<UI_SearchPanel>() : nullptr;
    ASSERT_NE(page_, nullptr);
    page_->ShowDefault();
    page_->GetNode().SetActive(true);
    // Waits for the default list, which the paging test relies on as its first page.
    Settle();
  }
  void TearDown() override {
    // The page goes first, while the client and transport still exist. The hook captures this
    // fixture, so it is removed before the base is torn down.
    if (page_) page_->GetNode().Destroy();
    engine_.GetScene().FlushDestroyed();
    engine_.RemoveHook(pump_);
    CatalogueServerFixture::TearDown();
  }
  // Waits in slices of up to 5 ms while replies are outstanding, then runs three more frames so
  // the page can act on the last of them.
  void Settle() {
    ASSERT_TRUE(StepUntil([&] { engine_.Step(1.0f / 60); }, [&] { return transport_.Pending() == 0 && !page_->Waiting(); },
                          kRealIoLimitSeconds, [&] { transport_.Wait(std::chrono::milliseconds(5)); }));
    for (int i = 0; i < 3; ++i) engine_.Step(1.0f / 60);
  }
  // Sends one byte per key with no frame in between, so it suits ASCII initials only; Chinese
  // titles must go to OnKeyboardChanged whole.
  void Type(const std::string& keys) {
    for (char c : keys) page_->OnKeyboardChanged(std::string(1, c));
    Settle();
  }
  bool Finds(const std::string& name) {
    auto names = page_->ResultNames();
    return std::find(names.begin(), names.end(), name) != names.end();
  }

  // Binding to transport_ here is sound because the base fixture is constructed before this
  // member.
  CountingTransport counter_{transport_};
  Engine engine_;
  HookId pump_ = 0;
  std::unique_ptr<PageLoader> loader_;
  UI_SearchPanel* page_ = nullptr;
};

TEST_F(SearchPanelTest, TypedInitialsAndWholeTitlesFindFilmsFictionAndSingers) {
  struct Case {
    const char* kind;  // the content-kind toggle
    const char* typed;
    bool initials;     // typed key by key, else as one piece (a whole title)
    const char* found;
  } cases[] = {
      {"1", "XHY", true, "星河远航"}, {"1", "星河远航", false, "星河远航"},
      {"2", "QYZ", true, "青云志异"}, {"2", "青云志异", false, "青云志异"},
      {"3", "HSY", true, "何书言"},   {"3", "何书言", false, "何书言"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.typed);
    // Clears the previous case's text, which the new keys would otherwise extend.
    page_->OnClearClick();
    page_->OnAssetTypeClick(c.kind);
    Settle();
    if (c.initials) Type(c.typed);
    else {
      page_->OnKeyboardChanged(c.typed);
      Settle();
    }
    EXPECT_EQ(page_->SearchText(), c.typed);
    EXPECT_TRUE(Finds(c.found)) << testing::PrintToString(page_->ResultNames());
    EXPECT_EQ(page_->CenterNames(), page_->ResultNames());
    EXPECT_FALSE(page_->ShowsNothingFound());
  }
}

TEST_F(SearchPanelTest, ATextWithNoMatchSaysSoAndClearingShowsTheListAgain) {
  Type("QQQ");
  EXPECT_TRUE(page_->ResultNames().empty());
  EXPECT_TRUE(page_->ShowsNothingFound());
  page_->OnClearClick();
  Settle();
  EXPECT_FALSE(page_->ShowsNothingFound());
  EXPECT_FALSE(page_->ResultNames().empty());
  EXPECT_TRUE(page_->GetNode().FindChild("Panel/InputPanel/InputBox/Tips")->ActiveSelf());
}

TEST_F(SearchPanelTest, ARepeatedTextIsAnsweredFromTheCacheWithoutARequest) {
  Type("X");
  const std::vector<std::string> forX = page_->ResultNames();
  ASSERT_FALSE(forX.empty());
  Type("H");
  // Shows that XH gives other results than X, so the later match with forX proves that the page
  // really went back.
  EXPECT_NE(page_->ResultNames(), forX);
  const size_t sent = counter_.bodies.size();
  // Turns XH back into X, whose answer is already held.
  page_->OnBackspaceClick();
  Settle();
  EXPECT_EQ(counter_.bodies.size(), sent);
  EXPECT_EQ(page_->ResultNames(), forX);
  // The same text in another kind is its own search.
  page_->OnAssetTypeClick("2");
  Settle();
  EXPECT_EQ(counter_.bodies.size(), sent + 1);
  // The cache key joins the kind and the text, so X under kind 2 is kept as READ_X, apart from
  // MOVIE_X.
  EXPECT_EQ(page_->dicResults.count("READ_X"), 1u);
}

TEST_F(SearchPanelTest, ASlowAnswerForAnOlderTextNeverReplacesTheNewerResults) {
  Fault(kFilmList, "delay", 1500, 1);
  page_->OnKeyboardChanged("X");  // answered late
  // These frames separate the two keys, giving X a search of its own before the text becomes XH.
  for (int i = 0; i < 5; ++i) engine_.Step(1.0f / 60);
  page_->OnKeyboardChanged("H");
  // Waits until the late X answer has reached the cache; checking sooner would pass without the
  // old answer ever having had a chance to overwrite the list.
  ASSERT_TRUE(StepUntil([&] { engine_.Step(1.0f / 60); }, [&] { return page_->dicResults.count("MOVIE_X") == 1; },
                        kRealIoLimitSeconds, [&] { transport_.Wait(std::chrono::milliseconds(5)); }));
  Settle();
  EXPECT_EQ(page_->SearchText(), "XH");
  EXPECT_EQ(page_->ResultNames().size(), page_->dicResults.at("MOVIE_XH").size());
  EXPECT_TRUE(Finds("星河远航"));
  EXPECT_FALSE(Finds("笑闹一家亲"));  // an X film that XH does not match
}

TEST_F(SearchPanelTest, TheEndOfTheGridAppendsTheNextPageUntilAPageComesBackShort) {
  const size_t first = page_->ResultNames().size();
  // A full first page is needed, since a short one would already mark the end of the list.
  ASSERT_EQ(first, static_cast<size_t>(UI_SearchPanel::kPageSize));
  MsgKey::Send(engine_.Bus(), MsgKey::RefreshData);
  MsgKey::Send(engine_.Bus(), MsgKey::RefreshData);  // one page at a time
  Settle();
  // Two messages sent together add one page, so the count doubles rather than triples.
  EXPECT_EQ(page_->ResultNames().size(), 2 * first);
  EXPECT_EQ(page_->CenterNames().size(), first);  // the centre column is not extended
  EXPECT_NE(counter_.bodies.back().find("\"pageNo\":2"), std::string::npos);
  // Repeats often enough to run past the end of the list; the unchanged request count below
  // confirms that it did.
  for (int i = 0; i < 10; ++i) {
    MsgKey::Send(engine_.Bus(), MsgKey::RefreshData);
    Settle();
  }
  std::vector<std::string> names = page_->ResultNames();
  const size_t all = names.size();
  // std::unique finds only adjacent duplicates, so the names are sorted first.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::unique(names.begin(), names.end()), names.end()) << "no film twice";
  const size_t sent = counter_.bodies.size();
  MsgKey::Send(engine_.Bus(), MsgKey::RefreshData);
  Settle();
  EXPECT_EQ(counter_.bodies.size(), sent);  // the list ended: nothing more asked
  EXPECT_EQ(page_->ResultNames().size(), all);
}

}  // namespace
}  // namespace mirel
