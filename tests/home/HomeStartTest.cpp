// The portal's start after a login: GameManager.OnGameStart asks for the home recommendations
// through the hook the panel stack fills, and their arrival fills and pushes the home page, once
// across logins. The content server is a canned transport here; the request itself is tested
// against the reference server with the film service.

#include <gtest/gtest.h>

#include "core/PortalContext.h"
#include "core/GameManager.h"
#include "support/AreaIn.h"
#include "core/GameManagerHooks.h"
#include "core/HttpUtility.h"
#include "platform/http/HttpTransport.h"
#include "services/DataHandler_Film.h"
#include "home/UI_LoopIcon.h"
#include "home/HomeRequest.h"
#include "home/UI_MainPanel.h"
#include "ShellStack.h"
#include "TempPreferences.h"

namespace mirel::testing {
namespace {

// Answers every request with the reply set for its path (404 otherwise), in the next Pump.
class CannedTransport : public HttpTransport {
 public:
  // The reply is chosen here, when the request is sent, and kept until Pump, so a test has to
  // change replies before it triggers the request. The first entry whose path ends the URL wins.
  HttpRequestHandle Send(HttpRequest request, HttpCallback callback) override {
    requests.push_back(request);
    HttpResponse response;
    auto it = std::find_if(replies.begin(), replies.end(),
                           [&](const auto& r) { return request.url.ends_with(r.first); });
    response.status = it == replies.end() ? 404 : 200;
    if (it != replies.end()) response.body = it->second;
    due_.emplace_back(std::move(callback), std::move(response));
    // The handle is the number of requests so far, so the first one gets 1.
    return HttpRequestHandle(requests.size());
  }
  // Nothing is withdrawn: a request that was sent still gets its callback in the next Pump.
  bool Cancel(HttpRequestHandle) override { return false; }
  void Pump() override {
    // The list is moved out before the callbacks run. A callback that sends another request then
    // appends to the emptied due_, not to the vector being walked, and that request is answered by
    // the following Pump.
    auto due = std::move(due_);
    due_.clear();
    for (auto& [callback, response] : due) callback(std::move(response));
  }
  size_t Pending() const override { return due_.size(); }
  void Wait(std::chrono::milliseconds) override {}
  RedirectLookup BlockingGetNoRedirect(const std::string&) override { return {}; }

  std::vector<std::pair<std::string, std::string>> replies;
  std::vector<HttpRequest> requests;

 private:
  std::vector<std::pair<HttpCallback, HttpResponse>> due_;
};

// One record of the reply as JSON. The name is pasted in unescaped, so it must not hold quotes or
// backslashes.
std::string HomeItem(int id, int plate, int location, const char* name) {
  return "{\"id\":" + std::to_string(id) + R"(,"categoryId":"1","location":)" + std::to_string(location) +
         R"(,"name":")" + name + R"(","imgUrl":"","contentId":"1","contentName":"","categoryName":"",)" +
         R"("type":1,"plateLocation":)" + std::to_string(plate) + R"(,"contentType":"1"})";
}

class HomeStart : public ::testing::Test {
 protected:
  void SetUp() override {
    http_ = std::make_unique<HttpUtility>(transport, *prefs_.store);
    // Both fill calls have to come before the hooks are moved into the GameManager, which owns
    // them from then on.
    auto hooks = std::make_unique<GameManagerFunctionHooks>();
    UIManager::FillGameManagerHooks(*hooks, PortalOf(s.engine.Services()));
    FillHomeRequestHook(*hooks, *home_);
    game_ = std::make_unique<GameManager>(*prefs_.store, std::move(hooks));
    UI_BasePanel* page = s.loader.Load("home", s.manager);
    // A failed load gives null here, so that the assertion below reports it instead of a crash.
    home = page ? page->GetNode().GetComponent<UI_MainPanel>() : nullptr;
    ASSERT_NE(home, nullptr);
    home_->reports.panelEvent = [](auto&&...) {};
    // This is entry 0, whose body the tests overwrite. Its three records land in different places:
    // plate 1 with location 1 goes to the carousel, plate 2 to row 2 and plate 4 to row 4.
    transport.replies.push_back({DataHandler_Film::URL_WebHomeRecommendList,
                                 R"({"code":0,"msg":"","data":{"totalCount":3,"data":[)" + HomeItem(1, 1, 1, "轮播") +
                                     "," + HomeItem(2, 2, 1, "第二行") + "," + HomeItem(3, 4, 2, "第四行") + "]}}"});
  }
  void TearDown() override {
    game_.reset();
    http_.reset();
  }
  // Pump runs the waiting callbacks and the frame after it lets the panel stack act on them.
  void Deliver() {
    transport.Pump();
    s.Frames(1);
  }

  // The order of the members matters: home_ takes the services of s, and http_ holds on to
  // transport and the preferences store, so those are declared first and destroyed last.
  ShellStack s;
  AreaIn<HomeArea> home_{s.engine.Services()};
  CannedTransport transport;
  TempPreferences prefs_;
  std::unique_ptr<HttpUtility> http_;
  std::unique_ptr<GameManager> game_;
  UI_MainPanel* home = nullptr;
};

TEST_F(HomeStart, TheGameStartRequestsTheHomeRecordsAndTheirArrivalPushesTheFilledHomePage) {
  game_->OnGameStart();
  ASSERT_EQ(transport.requests.size(), 1u);
  EXPECT_TRUE(transport.requests[0].url.ends_with(DataHandler_Film::URL_WebHomeRecommendList));
  EXPECT_EQ(transport.requests[0].body, DataHandler_Film::HomeRequestBody());
  EXPECT_FALSE(home->IsEnter) << "nothing is shown before the records arrive";

  Deliver();
  EXPECT_TRUE(home->IsEnter);
  EXPECT_EQ(s.StackNames(), std::vector<std::string>{"MainPanel"});
  EXPECT_TRUE(s.statusBar->ActiveSelf()) << "the status bar shows with the home page";
  EXPECT_EQ(home->M_LoopPanel->names, std::vector<std::string>{"轮播"});
  EXPECT_EQ(home->Btns_02[0]->M_Name()->text, "第二行");
  EXPECT_EQ(home->Btns_04[0]->M_Name()->text, "第四行");

  // A second login: the records are requested and shown again, the page is not pushed twice.
  transport.replies[0].second = R"({"code":0,"data":{"data":[)" + HomeItem(5, 2, 1, "新的") + "]}}";
  // The reply was swapped before this call because Send picks the body. Its one record belongs to
  // row 2, whose first tile must change from the earlier title.
  game_->OnGameStart();
  Deliver();
  EXPECT_EQ(s.StackNames(), std::vector<std::string>{"MainPanel"});
  EXPECT_EQ(home->Btns_02[0]->M_Name()->text, "新的");
}

TEST_F(HomeStart, AHomeReplyThatDoesNotDecodeShowsNoHomePage) {
  // The path still matches, so the reply has status 200 and it is the body alone that fails.
  transport.replies[0].second = "<html>busy</html>";
  game_->OnGameStart();
  Deliver();
  EXPECT_FALSE(home->IsEnter);
  EXPECT_TRUE(s.StackNames().empty());
}

TEST_F(HomeStart, WithoutAHomePageTheRecordsAreNotRequested) {
  s.manager->mainPanel.Reset();
  game_->OnGameStart();
  // Send records a request at once, so no Pump is needed to know that none was made.
  EXPECT_TRUE(transport.requests.empty());
}

}  // namespace
}  // namespace mirel::testing
