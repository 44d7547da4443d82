// The detail page's favourite against the reference server on loopback, through the real
// favourites service: nothing is sent while logged out, a favourite added and removed reaches
// the user's list on the server, and an answer that arrives after the page was left changes
// nothing and calls nothing on the gone page.

#include <gtest/gtest.h>

#include "CatalogueServerFixture.h"
#include "FilmDetailFixture.h"

namespace mirel::testing {
namespace {

constexpr const char* kUser = "/api/portal/v1";

class FilmFavouriteServerTest : public CatalogueServerFixture {
 protected:
  void SetUp() override {
    CatalogueServerFixture::SetUp();
    game_ = std::make_unique<GameManager>(*prefs_);
    PortalOf(s_->engine.Services()).game = game_.get();  // the login check reaches the user through it
  }
  void TearDown() override {
    s_.reset();
    game_.reset();
    CatalogueServerFixture::TearDown();
  }
  void LogIn(const std::string& phone) {
    const UserId member = Context().EnsureMember(phone, "tester");
    token_ = Context().IssueToken(member);
    ASSERT_TRUE(prefs_->SetString(GameManager::CurrentUserKey(), token_));
    game_->M_User = UserInfo{.M_Id = std::to_string(member), .M_Name = phone, .M_Tel = phone, .M_Icon = "", .M_Token = ""};
  }
  // Frames of the page with the transport pumped, until `done` or nothing is in flight.
  bool Settle(const std::function<bool()>& done) {
    return Await([&] {
      s_->Frames(1);
      return done();
    });
  }
  std::vector<std::string> Favourites() {
    Json list = PostJson(std::string(kUser) + "/userCollect/getUserCollectVoPaged",
                         R"({"condition":{"collectType":"1"},"pageNo":1,"pageSize":100})", token_);
    std::vector<std::string> ids;
    for (const auto& item : list["data"]["data"]) ids.push_back(item["collectId"].get<std::string>());
    return ids;
  }
  size_t CollectRequests() {
    size_t n = 0;
    for (const Seen& seen : TakeSeen())
      if (seen.path.find("/userCollect/save") != std::string::npos ||
          seen.path.find("/userCollect/delUserCollect") != std::string::npos)
        ++n;
    return n;
  }
  Data_FilmPtr Film() {
    Data_FilmPtr film = MakeFilm(3);
    film->recordId = "3";
    return film;
  }

  std::unique_ptr<GameManager> game_;
  std::unique_ptr<ShellStack> s_ = std::make_unique<ShellStack>();
  std::string token_;
};

TEST_F(FilmFavouriteServerTest, LoggedOutNothingIsSent) {
  UI_FilmContentPanel* page = OpenFilmDetail(*s_, Film());
  ASSERT_NE(page, nullptr);
  page->OnCollectClick();
  Drain();
  EXPECT_EQ(CollectRequests(), 0u);
  EXPECT_EQ(page->Notice(), "请先登录再进行收藏操作!");
  EXPECT_FALSE(page->m_Film->collectStatus);
}

TEST_F(FilmFavouriteServerTest, AFavouriteReachesTheServerAndALateAnswerFindsNoPage) {
  LogIn("13800000001");
  UI_FilmContentPanel* page = OpenFilmDetail(*s_, Film());
  ASSERT_NE(page, nullptr);
  page->OnCollectClick();
  EXPECT_TRUE(page->Loading());
  ASSERT_TRUE(Settle([&] { return page->m_Film->collectStatus; }));
  EXPECT_FALSE(page->Loading());
  EXPECT_TRUE(page->M_CollectBtn->onFocus);
  EXPECT_EQ(Favourites(), (std::vector<std::string>{"3"}));

  // The removal goes out, the page is left before its answer: the answer changes nothing here.
  Data_FilmPtr shown = page->m_Film;
  page->OnCollectClick();
  s_->manager->OnReturnClick();
  s_->Frames(2);
  Drain();
  s_->Frames(2);
  EXPECT_TRUE(shown->collectStatus) << "the answer reached no page";
  EXPECT_TRUE(Favourites().empty()) << "the server did remove it";
}

}  // namespace
}  // namespace mirel::testing
