// The lyric wheel on the engine's manual clock with a fake player whose position the test moves:
// every line due at its own time, shown 0.3 × the previous line's length early, held by a pause,
// brought back by a seek, moved by the offset; and the bubble on its own timers.
#include "ktv/GeciRotate.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "LyricWheelParts.h"
#include "core/PortalContext.h"
#include "ktv/GeciCtrl.h"
#include "ktv/KtvArea.h"
#include "ktv/QipaoItem.h"
#include "ktv/UI_SingTex.h"
#include "platform/engine/Engine.h"
#include "platform/files/Files.h"
#include "platform/image/PictureDecoder.h"
#include "platform/scene/RichText.h"
#include "platform/scene/Image.h"
#include "platform/scene/Node.h"
#include "platform/scene/Text.h"

namespace mirel {
namespace {

class FakePlayer : public PlayPosition {
 public:
  double PositionSeconds() const override { return position; }
  double position = 0;
};

class Wheel : public ::testing::Test {
 protected:
  void SetUp() override {
    const LyricWheelParts parts = MakeLyricWheel(engine);
    wheel = parts.wheel;
    cur = parts.cur;
    nex = parts.nex;
    wheel->SetPlayer(&player);
    engine.Step(0);
  }

  // Plays from the current position for `seconds` in frames of 0.05 s (paused: the clock runs,
  // the position stays).
  void Play(double seconds, bool paused = false) {
    const int frames = static_cast<int>(seconds / 0.05 + 0.5);
    for (int i = 0; i < frames; ++i) {
      if (!paused) player.position += 0.05;
      engine.Step(0.05f);
    }
  }
  void At(double position) {
    player.position = position;
    engine.Step(0.05f);
  }
  // The line on the bubbles, "" for none.
  std::string Lines() const { return cur->Line() + "|" + nex->Line(); }
  float Fill(QipaoItem* bubble) const { return bubble->mask->fillAmount; }

  Engine engine;
  FakePlayer player;
  GeciRotate* wheel = nullptr;
  QipaoItem* cur = nullptr;
  QipaoItem* nex = nullptr;
};

TEST_F(Wheel, EveryLineIsDueAtItsOwnTimeAndShownALittleEarly) {
  wheel->SetLrcUrl("");
  wheel->ShowLrc("[ti:t]\n[00:05.00]one\n[00:07.00]two\n[00:11.00]three\n");
  struct Row {
    double position;
    std::string lines;
    int shown;
  } rows[] = {
      {0.0, "|", -1},        // the first line waits for its time: nothing runs ahead of the song
      {4.9, "|", -1},
      {5.0, "one|", 0},
      {6.3, "one|", 0},      // two is shown 0.3 × 2 s = 0.6 s before 7.0
      {6.45, "one|two", 1},
      {7.0, "|two", 1},      // one's wipe is over at 7: its bubble shrinks away
      {9.75, "three|two", 2},  // three at 11 − 0.3 × 4 = 9.8 … shown from 9.8
      {30.9, "three|", 2},    // the last line stays for 20 s
      {31.1, "|", 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.position);
    // Play up to the position so the steps are ordinary playback, not jumps.
    while (player.position + 0.05 < row.position) Play(0.05);
    At(row.position);
    if (row.position == 9.75) {
      EXPECT_EQ(Lines(), "|two");
      At(9.8);
    }
    EXPECT_EQ(Lines(), row.lines);
    EXPECT_EQ(wheel->ShownLine(), row.shown);
  }
}

TEST_F(Wheel, TheWipeFollowsThePositionAndAPauseHoldsLinesWipeAndTurn) {
  wheel->SetLrcUrl("");
  wheel->ShowLrc("[00:00.00]a\n[00:02.00]b\n[00:04.00]c\n[00:06.00]d\n[00:08.00]e\n[00:10.00]f\n[00:12.00]g\n");
  At(0);
  Play(1.0);
  EXPECT_EQ(wheel->ShownLine(), 0);
  EXPECT_NEAR(Fill(cur), 0.5f, 0.03f);
  const float yaw = wheel->Yaw();
  EXPECT_NEAR(yaw, -90.0f, 3.0f);  // half a turn per 2 s line

  Play(3.0, /*paused=*/true);
  EXPECT_EQ(wheel->ShownLine(), 0);
  EXPECT_EQ(Lines(), "a|");
  EXPECT_NEAR(Fill(cur), 0.5f, 0.03f);
  EXPECT_FLOAT_EQ(wheel->Yaw(), yaw);

  Play(11.0);  // to 12: g
  EXPECT_EQ(wheel->ShownLine(), 6);
  At(2.5);  // seek back 10 s: the earlier line returns with its wipe partly done, the other emptied
  EXPECT_EQ(wheel->ShownLine(), 1);
  EXPECT_EQ(Lines(), "|b");
  EXPECT_NEAR(Fill(nex), 0.75f, 0.03f);
  At(0.2);  // replay from the start
  EXPECT_EQ(Lines(), "a|");
}

TEST_F(Wheel, TheOffsetTagMovesEveryLineAndEmptyLinesKeepTheirBubbleHidden) {
  wheel->SetLrcUrl("");
  wheel->ShowLrc("[offset:500]\n[00:03.00]x\n[00:05.00]\n[00:07.00]y\n");
  Play(2.45);
  EXPECT_EQ(Lines(), "|");
  Play(0.1);  // 2.55: x is due at 2.5
  EXPECT_EQ(Lines(), "x|");
  while (player.position < 4.6) Play(0.05);
  EXPECT_EQ(wheel->ShownLine(), 1);  // the empty line counts …
  EXPECT_EQ(Lines(), "|");           // … and shows nothing; x ended at 4.5
}

TEST_F(Wheel, ALyricFileIsReadFromDiskAndAFileWithoutTimedLinesShowsNothing) {
  const auto dir = std::filesystem::temp_directory_path() / ("geci-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(Files::WriteFileAtomic(dir / "song.lrc", "\xEF\xBB\xBF[00:00.10]\xC4\xE3\xBA\xC3\r\n"));  // GB18030
  ASSERT_TRUE(Files::WriteFileAtomic(dir / "none.lrc", "[ti:no lines]\nwords only\n"));
  wheel->SetLrcUrl((dir / "song.lrc").string());
  EXPECT_EQ(wheel->GetNode().localRotation.z, GeciRotate::kTilt);
  EXPECT_EQ(wheel->halfTime, 0.0f);
  wheel->StartRotate();
  Play(0.2);
  EXPECT_EQ(cur->Line(), "你好");

  wheel->SetLrcUrl((dir / "none.lrc").string());
  wheel->StartRotate();
  Play(1.0);
  EXPECT_FALSE(wheel->Following());
  EXPECT_EQ(wheel->halfTime, 0.0f);
  wheel->SetLrcUrl((dir / "missing.lrc").string());
  wheel->StartRotate();  // logged, nothing shown
  EXPECT_FALSE(wheel->Following());
  std::filesystem::remove_all(dir);
}

TEST_F(Wheel, HidingTheWheelStopsFollowingAndEmptiesTheBubbles) {
  wheel->SetLrcUrl("");
  wheel->ShowLrc("[00:00.00]a\n[00:02.00]b\n");
  Play(0.5);
  EXPECT_EQ(Lines(), "a|");
  wheel->GetNode().SetActive(false);
  Play(2.0);
  EXPECT_EQ(Lines(), "|");
  EXPECT_FALSE(wheel->Following());
}

TEST_F(Wheel, TheBubbleOnItsOwnTimersGrowsWipesAfterItsLeadAndShrinks) {
  cur->SetString("", 2.0f, 1.0f);
  EXPECT_FALSE(cur->Showing());
  cur->SetString("line", 2.0f, 1.0f);
  engine.Step(0.25f);
  engine.Step(0.25f);
  engine.Step(0.05f);
  EXPECT_NEAR(cur->GetNode().localScale.x, 1.0f, 1e-3);  // grown in 0.5 s
  EXPECT_FLOAT_EQ(Fill(cur), 1.0f);                        // wipe waits for its lead
  for (int i = 0; i < 29; ++i) engine.Step(0.05f);         // 2.0 s: 1 s into the 2 s wipe
  EXPECT_NEAR(Fill(cur), 0.5f, 0.05f);
  for (int i = 0; i < 22; ++i) engine.Step(0.05f);         // 3.1 s: hidden, shrinking
  EXPECT_FALSE(cur->Showing());
  for (int i = 0; i < 22; ++i) engine.Step(0.05f);
  EXPECT_NEAR(cur->GetNode().localScale.x, 0.0f, 1e-3);
}

// Every test that writes files has a folder of its own.
std::filesystem::path TestFolder() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  auto dir = std::filesystem::temp_directory_path() /
             ("geci-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

TEST_F(Wheel, TheSungPartOfAWordTimedLineShowsInTheHighlightColourAndTheComingWordsDoNot) {
  wheel->SetLrcUrl("");
  wheel->ShowLrc("[00:01.00]<00:01.00>Hel<00:01.50>lo <00:02.00>world<00:03.00>\n[00:04.00]plain <b>\n");
  const std::string colour = "<color=#FF9E00FF>";  // the shared highlight colour of titles
  struct Row {
    double position;
    std::string sung;  // the part of "Hello world" in the highlight colour
  } rows[] = {
      {1.0, "H"},            // a word is coloured from its own time ...
      {1.25, "He"},          // ... and its characters light up until the next word's time
      {1.5, "Hell"},
      {1.75, "Hello"},
      {1.9, "Hello "},
      {2.5, "Hello wor"},
      {3.2, "Hello world"},  // after the end mark the whole line is sung
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.position);
    At(row.position);
    ASSERT_EQ(cur->Line(), "Hello world");
    const std::string rest = std::string("Hello world").substr(row.sung.size());
    EXPECT_EQ(cur->m_tex->text, colour + row.sung + "</color>" + rest);
    // The remaining-time mask runs as for any line: 3 s from 00:01 to the next line.
    EXPECT_NEAR(Fill(cur), 1.0 - (row.position - 1.0) / 3.0, 0.02);
  }
  At(4.1);
  EXPECT_EQ(nex->Line(), "plain <b>");
  EXPECT_EQ(nex->m_tex->text, "plain <b>");  // a line without word times shows as it is
  At(1.0);  // a jump back colours from the start again
  EXPECT_EQ(cur->m_tex->text, colour + "H</color>ello world");
}

TEST_F(Wheel, ABubbleDrawsItsTextOnlyWhileItsLettersAreLargeEnoughToRead) {
  cur->m_tex->fontSize = 60;
  cur->ShowLine("line");
  bool seen = false;
  auto check = [&] {
    const float px = cur->GetNode().localScale.x * cur->m_tex->fontSize;
    if (cur->m_tex->Enabled()) {
      EXPECT_GE(px, QipaoItem::kMinTextPx) << "drawn at " << px << " px";
    }
    seen = seen || cur->m_tex->Enabled();
  };
  engine.Step(0.05f);
  EXPECT_FALSE(cur->m_tex->Enabled());  // the bubble has just begun to grow
  for (int i = 0; i < 20; ++i) {
    engine.Step(0.05f);
    check();
  }
  EXPECT_TRUE(seen);
  EXPECT_TRUE(cur->m_tex->Enabled());  // full size
  cur->Hide();
  for (int i = 0; i < 30; ++i) {
    engine.Step(0.05f);
    check();
  }
  EXPECT_FALSE(cur->m_tex->Enabled());
}

TEST_F(Wheel, ALineWhoseTextLooksLikeAStyleTagShowsItLiterally) {
  wheel->SetLrcUrl("");
  wheel->ShowLrc("[00:00.00]<color=#FF0000FF>red</color> <size=90>big\n");
  At(0.1);
  const std::vector<TextRun> runs = ParseRichText(cur->m_tex->text, 48, Color::White());
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].color, Color::White());
  EXPECT_EQ(runs[0].fontSize, 48);
  EXPECT_NE(runs[0].text.find("color=#FF0000FF>red"), std::string::npos);
}

class WheelOnAWorker : public Wheel {
 protected:
  void SetUp() override {
    Wheel::SetUp();
    // The karaoke area says how lyric files are read: on the worker.
    area = std::make_unique<KtvArea>(PortalOf(engine.Services()));
    area->lyricWorker = &worker;
    PortalOf(engine.Services()).SetArea(area.get());
    pump = engine.AddHook(HookKind::Completion, [this](float) { worker.Pump(); });
    dir = TestFolder();
  }
  void TearDown() override {
    area.reset();
    engine.RemoveHook(pump);
    std::filesystem::remove_all(dir);
  }
  std::string File(const std::string& name, const std::string& bytes) {
    EXPECT_TRUE(Files::WriteFileAtomic(dir / name, bytes));
    return (dir / name).string();
  }
  // Waits for the worker, then steps frames until the wheel has taken up its file.
  void AwaitRead() {
    worker.WaitIdle();
    for (int i = 0; i < 100 && wheel->Reading(); ++i) engine.Step(0.0f);
  }

  PictureDecoder worker{1};
  std::unique_ptr<KtvArea> area;
  HookId pump = 0;
  std::filesystem::path dir;
};

TEST_F(WheelOnAWorker, AFileIsParsedOffTheFrameAndItsLinesTakenUpInsideOne) {
  wheel->SetLrcUrl(File("song.lrc", "[00:00.00]first\n[00:02.00]second\n"));
  wheel->StartRotate();
  EXPECT_TRUE(wheel->Reading());
  EXPECT_FALSE(wheel->Following());
  worker.WaitIdle();
  EXPECT_FALSE(wheel->Following());  // parsed, but taken up only by a frame
  AwaitRead();
  EXPECT_TRUE(wheel->Following());
  At(0.1);
  EXPECT_EQ(cur->Line(), "first");
}

TEST_F(WheelOnAWorker, ANewerFileOrHidingTheWheelDropsAResultOnItsWay) {
  wheel->SetLrcUrl(File("old.lrc", "[00:00.00]old\n"));
  wheel->StartRotate();
  wheel->SetLrcUrl(File("new.lrc", "[00:00.00]new\n"));
  wheel->StartRotate();
  AwaitRead();
  At(0.1);
  EXPECT_EQ(cur->Line(), "new");

  wheel->SetLrcUrl(File("late.lrc", "[00:00.00]late\n"));
  wheel->StartRotate();
  wheel->GetNode().SetActive(false);
  worker.WaitIdle();
  engine.Step(0.05f);
  wheel->GetNode().SetActive(true);
  engine.Step(0.05f);
  EXPECT_FALSE(wheel->Following());
  EXPECT_EQ(Lines(), "|");
}

TEST_F(WheelOnAWorker, AFileAboveTheSizeLimitIsRefusedUnreadAndOneAtTheLimitIsRead) {
  area->lyricMaxBytes = 64;
  const std::string line = "[00:00.00]at the limit\n";
  const std::string atLimit = line + std::string(64 - line.size(), '\n');
  struct Row {
    const char* what;
    std::string bytes;
    bool shown;
  } rows[] = {
      {"one byte too many", atLimit + "\n", false},
      {"at the limit", atLimit, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    wheel->SetLrcUrl(File("song.lrc", row.bytes));
    wheel->StartRotate();
    AwaitRead();
    EXPECT_EQ(wheel->Following(), row.shown);
  }
  EXPECT_NE(GeciRotate::ReadLrcFile((dir / "song.lrc").string(), 10).error.find("more than the 10"), std::string::npos);
}

// The scene's rotation order: R = Ry(y) · Rx(x) · Rz(z), angles in degrees.
using M3 = std::array<std::array<double, 3>, 3>;
M3 Mul(const M3& p, const M3& q) {
  M3 r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) r[i][j] += p[i][k] * q[k][j];
  return r;
}
M3 Euler(Vec3 e) {
  const double k = 3.14159265358979323846 / 180;
  const double cx = std::cos(e.x * k), sx = std::sin(e.x * k), cy = std::cos(e.y * k), sy = std::sin(e.y * k),
               cz = std::cos(e.z * k), sz = std::sin(e.z * k);
  const M3 rx{{{1, 0, 0}, {0, cx, -sx}, {0, sx, cx}}}, ry{{{cy, 0, sy}, {0, 1, 0}, {-sy, 0, cy}}},
      rz{{{cz, -sz, 0}, {sz, cz, 0}, {0, 0, 1}}};
  return Mul(ry, Mul(rx, rz));
}

TEST_F(Wheel, NodesBelowTheTurningWheelAreTurnedBackToFaceTheViewer) {
  wheel->SetLrcUrl("");
  wheel->ShowLrc("[00:00.00]a\n[00:02.00]b\n[00:04.00]c\n");
  for (double position : {0.0, 0.7, 1.3, 2.9, 3.6}) {
    while (player.position < position) Play(0.05);
    SCOPED_TRACE(wheel->Yaw());
    const M3 world = Mul(Euler(wheel->GetNode().localRotation), Euler(cur->GetNode().localRotation));
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) EXPECT_NEAR(world[i][j], i == j ? 1.0 : 0.0, 1e-4) << i << "," << j;
  }
  EXPECT_LT(wheel->Yaw(), -100.0f);  // the wheel itself did turn
}

TEST(GeciCtrl, SlotsShowTheLinesFromAnIndexAndTheFixedTimingWipesEachInTurn) {
  Engine engine;
  Node* node = engine.GetScene().CreateNode("Geci", &engine.GetScene().Root(Canvas::Glasses));
  auto* ctrl = node->AddComponent<GeciCtrl>();
  std::vector<UI_SingTex*> slots;
  for (const char* name : {"S0", "S1"}) {
    Node* s = Node::Create(name, node);
    auto* slot = s->AddComponent<UI_SingTex>();
    slot->tex1 = Node::Create("T1", s)->AddComponent<Text>();
    slot->tex2 = Node::Create("T2", s)->AddComponent<Text>();
    slot->mask = Node::Create("M", s)->AddComponent<Image>();
    ctrl->M_Tex.emplace_back(slot);
    slots.push_back(slot);
  }
  ctrl->list_Geci = {"一", "二", "三"};
  ctrl->jiange = {1.0f, 1.0f, 1.0f};
  ctrl->jiange1 = {0.5f, 0.5f, 0.5f};
  ctrl->SetGeci(2);
  EXPECT_EQ(slots[0]->tex1->text, "三");
  EXPECT_EQ(slots[0]->tex2->text, "三");
  EXPECT_EQ(slots[1]->tex1->text, "");

  ctrl->IE_doGeci();
  EXPECT_EQ(slots[0]->tex1->text, "一");
  EXPECT_EQ(slots[1]->tex1->text, "二");
  auto run = [&](float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += 0.05f) engine.Step(0.05f);
  };
  run(18.3f);
  EXPECT_EQ(slots[0]->tex1->text, "一");
  run(0.5f);
  EXPECT_GT(slots[0]->mask->fillAmount, 0.3f);  // the first line's wipe runs
  run(1.2f);                                     // 1 s wipe + 0.5 s pause
  EXPECT_EQ(slots[0]->tex1->text, "二");

  bool done = false;
  slots[1]->SetInfo("x", 0.5f, [&] { done = true; });
  EXPECT_EQ(slots[1]->mask->fillAmount, 0.0f);
  slots[1]->StartDoStr();
  run(0.6f);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(slots[1]->mask->fillAmount, 1.0f);
}

}  // namespace
}  // namespace mirel
