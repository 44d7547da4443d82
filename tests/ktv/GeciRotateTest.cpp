// The lyric wheel on the engine's manual clock with a fake player whose position the test moves:
// every line due at its own time, shown 0.3 × the previous line's length early, held by a pause,
// brought back by a seek, moved by the offset; and the bubble on its own timers.
#include "ktv/GeciRotate.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>

#include "LyricWheelParts.h"
#include "ktv/GeciCtrl.h"
#include "ktv/QipaoItem.h"
#include "ktv/UI_SingTex.h"
#include "platform/engine/Engine.h"
#include "platform/files/Files.h"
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
