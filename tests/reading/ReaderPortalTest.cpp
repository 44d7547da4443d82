// The reader against the reference server on loopback: a chapter missing on the device is
// downloaded once and then read from the device, a download cut off keeps no file and offers to
// try again, an empty chapter shows as empty, and the place in a chapter survives a restart of
// the portal.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "PortalServerFixture.h"
#include "app/PortalApp.h"
#include "home/UI_MainPanel.h"
#include "core/MsgKey.h"
#include "core/PortalContext.h"
#include "core/ReplyHandle.h"
#include "platform/log/Log.h"
#include "reading/ReadingArea.h"
#include "reading/UI_ReadPanel.h"
#include "services/DataHandler_Read.h"
#include "services/FileTools.h"
#include "services/PlayerHistory.h"
#include "shell/UIManager.h"

namespace mirel {
namespace {

class ReaderPortal : public PortalServerFixture {
 protected:
  void Configure(ServerSettings& settings) override { settings.testFaults = TestFaults::On; }

  void SetUp() override {
    PortalServerFixture::SetUp();
    Start();
  }
  void TearDown() override {
    app_.reset();
    PortalServerFixture::TearDown();
  }
  void Start() {
    app_ = std::make_unique<PortalApp>(engine_, PortalFolder(), Options());
    ASSERT_TRUE(StepUntil(engine_, [&] { return app_->Parts().home && app_->Parts().home->IsEnter; }))
        << "the home page shows after the login";
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.Step(1.0f / 60);
  }
  // Makes the address's path fail with `fault` until the faults are cleared.
  void Fault(const std::string& url, const std::string& fault) {
    const std::string path = url.substr(url.find('/', url.find("//") + 2));
    auto res = Client().Post("/test/faults", R"({"path":")" + path + R"(","fault":")" + fault + R"("})", "application/json");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
  }
  Data_ReadPtr Fiction(const std::string& id) {
    Data_ReadPtr fiction;
    auto owner = std::make_shared<TaskOwner>();
    bool done = false;
    ReplyHandle h = DataHandler_Read::GetReadInfo(owner, id, [&](const Data_ReadPtr& f) {
      fiction = f;
      done = true;
    });
    EXPECT_TRUE(StepUntil(engine_, [&] { return done || !h.Pending(); }));
    return fiction;
  }
  UI_ReadPanel* Reader() {
    auto readers = engine_.GetScene().Root(Canvas::Glasses).GetComponentsInChildren<UI_ReadPanel>(Inactive::Include);
    return readers.empty() ? nullptr : readers.front();
  }
  void Open(const Data_ReadPtr& fiction, int chapter) {
    ReadingArea* reading = PortalOf(engine_.Services()).Area<ReadingArea>();
    ASSERT_NE(reading, nullptr);
    reading->StartReadPanel(fiction, chapter);
  }
  // Steps until the reader has stopped downloading (bounded in real seconds), then a little more.
  bool Settled(UI_ReadPanel& reader) {
    const bool ok = StepUntil(engine_, [&] { return !reader.Downloading(); });
    Frames(3);
    return ok;
  }

  Engine engine_;
  LogCapture log_;
  std::unique_ptr<PortalApp> app_;
};

TEST_F(ReaderPortal, AMissingChapterIsDownloadedOnceAndThenReadFromTheDevice) {
  Data_ReadPtr book = Fiction("1");
  ASSERT_TRUE(book);
  ASSERT_GE(book->M_Contents.size(), 3u);
  UI_ReadPanel* reader = Reader();
  ASSERT_NE(reader, nullptr);
  const auto file = reader->ChapterFile(*book, *book->M_Contents[0]);
  ASSERT_FALSE(std::filesystem::exists(file));

  Open(book, 0);
  EXPECT_TRUE(reader->Downloading());
  ASSERT_TRUE(Settled(*reader));
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_FALSE(reader->DownloadFailed());
  EXPECT_EQ(reader->ShownText(), FileTools::LoadFile(file.parent_path(), file.filename().string()));
  EXPECT_NE(reader->ShownText().find("第1章"), std::string::npos);
  EXPECT_EQ(reader->M_Title->text, book->Name);

  // Away to chapter 2 and back: chapter 1 is read from the device, at once, with no download.
  reader->OnItemClick(book->M_Contents[1]);
  ASSERT_TRUE(Settled(*reader));
  reader->OnItemClick(book->M_Contents[0]);
  EXPECT_FALSE(reader->Downloading());
  EXPECT_NE(reader->ShownText().find("第1章"), std::string::npos);
  EXPECT_EQ(PlayerHistory::currentRead, (std::pair<std::string, int>{book->recordId, 0}));

  // Another book's chapter of the same name is its own file.
  Data_ReadPtr other = Fiction("2");
  ASSERT_TRUE(other);
  ASSERT_FALSE(other->M_Contents.empty());
  EXPECT_EQ(other->M_Contents[0]->Name, book->M_Contents[0]->Name);
  EXPECT_NE(reader->ChapterFile(*other, *other->M_Contents[0]), file);
}

TEST_F(ReaderPortal, ADownloadCutOffKeepsNoFileSaysSoAndATryAgainReadsTheChapter) {
  Data_ReadPtr book = Fiction("1");
  ASSERT_TRUE(book);
  UI_ReadPanel* reader = Reader();
  ASSERT_NE(reader, nullptr);
  const Data_ReadContentPtr chapter = book->M_Contents[1];
  Fault(chapter->ContentUrl, "drop");

  Open(book, 1);
  ASSERT_TRUE(Settled(*reader));
  EXPECT_TRUE(reader->DownloadFailed());
  EXPECT_EQ(reader->failBoxText->text, UI_ReadPanel::kDownloadFailed);
  EXPECT_FALSE(std::filesystem::exists(reader->ChapterFile(*book, *chapter)));
  // Nor a part of it under another name.
  const auto folder = reader->ChapterFile(*book, *chapter).parent_path();
  if (std::filesystem::exists(folder)) {
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      EXPECT_EQ(entry.path().filename().string().find(book->Id), std::string::npos) << entry.path();
  }
  EXPECT_TRUE(reader->IsEnter) << "the reader stays, with its way back";

  ASSERT_TRUE(Client().Delete("/test/faults"));
  reader->Retry();
  ASSERT_TRUE(Settled(*reader));
  EXPECT_FALSE(reader->DownloadFailed());
  EXPECT_TRUE(std::filesystem::exists(reader->ChapterFile(*book, *chapter)));
  EXPECT_NE(reader->ShownText().find("第2章"), std::string::npos);
}

TEST_F(ReaderPortal, AnEmptyChapterShowsAsAnEmptyPageAndTheTextDoesNotMove) {
  Data_ReadPtr book = Fiction("1");
  ASSERT_TRUE(book);
  UI_ReadPanel* reader = Reader();
  ASSERT_NE(reader, nullptr);
  const auto file = reader->ChapterFile(*book, *book->M_Contents[2]);
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file).flush();

  Open(book, 2);
  EXPECT_FALSE(reader->Downloading());
  Frames(3);
  EXPECT_FALSE(reader->DownloadFailed());
  EXPECT_EQ(reader->ShownText(), "");
  EXPECT_EQ(reader->M_Content->text, UI_ReadPanel::kEmptyChapter);
  reader->OnStep(+1);
  Frames(20);
  EXPECT_FLOAT_EQ(reader->Place(), 0);
}

TEST_F(ReaderPortal, ThePlaceInAChapterSurvivesARestartOfThePortal) {
  Data_ReadPtr book = Fiction("1");
  ASSERT_TRUE(book);
  UI_ReadPanel* reader = Reader();
  ASSERT_NE(reader, nullptr);
  Open(book, 2);
  ASSERT_TRUE(Settled(*reader));
  ASSERT_GT(reader->Movehandler->ContentHeight(), reader->Movehandler->VisibleHeight()) << "a chapter of several screens";
  reader->OnStep(+1);
  Frames(20);
  reader->OnStep(+1);
  Frames(20);
  const float place = reader->Place();
  EXPECT_NEAR(place, 600 / reader->Movehandler->ContentHeight(), 1e-3);

  // The portal stops with the reader open, and starts again.
  app_.reset();
  Start();
  EXPECT_EQ(PlayerHistory::GetReadHistory(book->recordId), 2);
  book = Fiction("1");
  ASSERT_TRUE(book);
  reader = Reader();
  ASSERT_NE(reader, nullptr);
  Open(book, PlayerHistory::GetReadHistory(book->recordId));
  ASSERT_TRUE(Settled(*reader));
  EXPECT_EQ(reader->currentIndex, 2);
  EXPECT_NEAR(reader->Place(), place, 1e-3);

  // Another chapter opens at its top.
  reader->OnItemClick(book->M_Contents[1]);
  ASSERT_TRUE(Settled(*reader));
  EXPECT_FLOAT_EQ(reader->Place(), 0);
}

TEST_F(ReaderPortal, ATapTurnsToTheNextChapterAfterTheSlideAndADoubleTapOpensTheChapterListInstead) {
  Data_ReadPtr book = Fiction("1");
  ASSERT_TRUE(book);
  UI_ReadPanel* reader = Reader();
  ASSERT_NE(reader, nullptr);
  // Chapters 1 and 2 on the device first, so the turn slides at once.
  Open(book, 1);
  ASSERT_TRUE(Settled(*reader));
  reader->OnItemClick(book->M_Contents[0]);
  ASSERT_TRUE(Settled(*reader));
  Frames(40);  // past the tap that opened nothing

  // One tap: "下一章" holds the highlight; after 0.3 s without a second tap the page slides.
  MsgKey::Send(engine_.Bus(), MsgKey::TouchClick);
  Frames(24);
  EXPECT_TRUE(reader->Turning());
  EXPECT_EQ(reader->currentIndex, 0);
  Frames(30);
  EXPECT_FALSE(reader->Turning());
  EXPECT_EQ(reader->currentIndex, 1);
  EXPECT_EQ(PlayerHistory::GetReadHistory(book->recordId), 1);
  EXPECT_NE(reader->ShownText().find("第2章"), std::string::npos);

  // Two taps 0.2 s apart: the chapter list, on the chapter shown, and no turn.
  MsgKey::Send(engine_.Bus(), MsgKey::TouchClick);
  Frames(12);
  MsgKey::Send(engine_.Bus(), MsgKey::TouchClick);
  Frames(40);
  EXPECT_TRUE(reader->ListShown());
  EXPECT_TRUE(reader->LockReturn);
  EXPECT_EQ(reader->currentIndex, 1);
  EXPECT_EQ(reader->BarFocus(), nullptr) << "the list has the highlight";

  // The chapter shown, chosen again, only closes the list; the highlight is back on the bar.
  reader->OnItemClick(book->M_Contents[1]);
  EXPECT_FALSE(reader->ListShown());
  EXPECT_FALSE(reader->LockReturn);
  EXPECT_EQ(reader->currentIndex, 1);
  ASSERT_NE(reader->BarFocus(), nullptr);
  EXPECT_TRUE(reader->BarFocus()->HighlightShown());
}

}  // namespace
}  // namespace mirel
