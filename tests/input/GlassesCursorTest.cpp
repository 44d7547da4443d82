// The glasses cursor of MirelRaycaster in cursor mode, stepped frame by frame on the engine's
// manual clock with pushed touches: start-up, movement with clamping and OffsetY, hover enter and
// exit across two buttons, the click rule's limits, the mini-video flick, long presses after rest,
// and the cursor's visibility calls.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingHandler.h"
#include "input/BasePointerHandler.h"
#include "input/IPointerPressHandler.h"
#include "input/MirelRaycaster.h"
#include "input/UI_TouchPad.h"
#include "platform/engine/Engine.h"
#include "platform/image/NamedPictures.h"
#include "platform/log/Log.h"
#include "platform/scene/Image.h"
#include "platform/scene/OpacityGroup.h"

namespace mirel {
namespace {

// One frame at 60 Hz, about 0.0167 s. The tests count time in it, so 30 frames make 0.5 s.
constexpr float kFrame = 1.0f / 60.0f;
// The middle of the 1920 by 1080 area that the clamping cases expect, and where PointPos stands
// until a touch moves it.
constexpr Vec2 kCentre{960, 540};

class GlassesCursorTest : public ::testing::Test {
 protected:
  GlassesCursorTest() {
    // IsMinVideo is static, so a value left by another test would carry over into this one.
    MirelRaycaster::IsMinVideo = false;
    Node& glasses = engine_.GetScene().Root(Canvas::Glasses);
    a_ = AddButton(glasses, "A", {660, 540});
    b_ = AddButton(glasses, "B", {900, 540});
    ray_ = Node::Create("Raycaster", &glasses)->AddComponent<MirelRaycaster>();
    // False selects cursor mode, which most tests want; those about focus mode switch it back to
    // true.
    ray_->IsLockScreen = false;
    ray_->ShowTouchPad = [this] { ++touchPadShown_; };

    Node* pad = Node::Create("TouchPad", &engine_.GetScene().Root(Canvas::Phone));
    marker_ = Node::Create("TouchPoint", pad);
    // The marker starts hidden, so a test that finds it active knows that the code under test
    // showed it.
    marker_->SetActive(false);
    pad_ = pad->AddComponent<UI_TouchPad>();
    pad_->touchPoint = NodeRef(marker_);
    ray_->M_TouchPad = pad_;
  }

  // Anchors at {0, 0} make anchoredPosition count from the canvas corner, in the same coordinates
  // as PointPos. A at x 660 and B at x 900 are therefore 240 apart, the step that carries the
  // cursor from one to the other in a single move.
  Node* AddButton(Node& parent, const char* name, Vec2 at) {
    Node* n = Node::Create(name, &parent);
    n->anchorMin = n->anchorMax = {0, 0};
    n->anchoredPosition = at;
    n->sizeDelta = {200, 200};
    n->AddComponent<Image>();
    n->AddComponent<Recorder>()->calls = &calls_;
    return n;
  }

  void Frame(float dt = kFrame) { engine_.Step(dt); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Only queues the event; it takes effect in the next Frame, so each push must be followed by
  // one.
  void Push(InputEvent e) { engine_.GetInput().Push(e); }

  // Puts the finger down at `finger`, one frame.
  void Down(Vec2 finger = {500, 1000}) {
    finger_ = finger;
    Push(InputEvent::Down(finger));
    Frame();
  }
  // Moves the finger (and so the cursor) by `delta`, one frame.
  void MoveBy(Vec2 delta) {
    // Events carry absolute positions, so the delta is added to the remembered finger position,
    // which Up then reuses.
    finger_ += delta;
    Push(InputEvent::Move(finger_));
    Frame();
  }
  // Lifts the finger `seconds` after the last frame, resting until then (frames of at most
  // 1/60 s; the clock cuts longer ones).
  void Up(float seconds = kFrame) {
    // Stopping at one and a half frames keeps a rounding remainder from turning into an extra,
    // almost empty frame. Up(0.2f) is 12 frames: 11 of rest in the loop, then the release frame.
    while (seconds > kFrame * 1.5f) {
      Frame();
      seconds -= kFrame;
    }
    Push(InputEvent::Up(finger_));
    Frame(seconds);
  }
  // Waits `seconds` in frames of 1/60 s.
  void Wait(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }
  // Only the hover notifications.
  std::vector<std::string> Hovers() const {
    // Searching backwards from position 0 matches a prefix only, so "enter A" passes and "click A"
    // does not.
    std::vector<std::string> out;
    for (const auto& c : calls_)
      if (c.rfind("enter", 0) == 0 || c.rfind("exit", 0) == 0) out.push_back(c);
    return out;
  }
  // The cursor at `target` from wherever it is, in one drag, finger lifted (and the calls the
  // drag caused forgotten).
  void PlaceCursor(Vec2 target) {
    Down();
    // Only travel counts, so the finger may start anywhere: from {960, 540} to {1400, 900} it
    // moves by {440, 360}.
    MoveBy(target - MirelRaycaster::PointPos);
    Up();
    // Must come after Up, since the lift can itself add "up" and "click" entries.
    calls_.clear();
  }

  Engine engine_;
  MirelRaycaster* ray_ = nullptr;
  UI_TouchPad* pad_ = nullptr;
  Node* marker_ = nullptr;
  Node* a_ = nullptr;
  Node* b_ = nullptr;
  Vec2 finger_;
  int touchPadShown_ = 0;
  // Both buttons write into this one list, so the order of calls between A and B can be checked
  // too.
  std::vector<std::string> calls_;
};

TEST_F(GlassesCursorTest, StartsTwoSecondsAfterTheFirstCursorModeFrameWithTwoDisplays) {
  ray_->IsLockScreen = true;
  Frames(3);
  EXPECT_FALSE(ray_->isActive) << "focus mode does not start the cursor";
  ray_->IsLockScreen = false;
  Frame();
  EXPECT_TRUE(ray_->isActive);
  Wait(1.9f);
  EXPECT_EQ(touchPadShown_, 0);
  // HasCursor is asked first because NewCursor creates the cursor when there is none yet.
  EXPECT_FALSE(ray_->HasCursor() && ray_->NewCursor()->ActiveSelf());
  // The two waits make 114 and 9 frames, so 123 frames or 2.05 s have passed since the frame that
  // started the delay.
  Wait(0.15f);
  EXPECT_EQ(touchPadShown_, 1);
  ASSERT_TRUE(ray_->HasCursor());
  EXPECT_TRUE(ray_->NewCursor()->ActiveSelf());
  // Longer than the two-second delay, so a delay that started again would show up as a second
  // call.
  Wait(3);
  EXPECT_EQ(touchPadShown_, 1) << "once";
}

// The delay runs to its end whatever the mode does meanwhile, but whether the cursor is shown
// depends on the mode at that moment.
TEST_F(GlassesCursorTest, LeavingCursorModeWithinTheDelayShowsTheTouchpadButNoCursor) {
  Frame();
  ray_->IsLockScreen = true;
  Wait(2.1f);
  EXPECT_EQ(touchPadShown_, 1);
  EXPECT_FALSE(ray_->NewCursor()->ActiveSelf());
  EXPECT_FALSE(marker_->ActiveSelf()) << "no finger, no marker";
}

TEST_F(GlassesCursorTest, WithOneDisplayCursorModeDoesNothing) {
  ray_->DisplayCountSource = [] { return 1; };
  Down({500, 1000});
  MoveBy({-240, 0});
  Up();
  // Outlasts the two-second start-up delay, so a start that was merely late would also be caught.
  Wait(3);
  EXPECT_FALSE(ray_->isActive);
  EXPECT_FALSE(marker_->ActiveSelf()) << "the marker does not move";
  EXPECT_EQ(MirelRaycaster::PointPos, kCentre);
  EXPECT_TRUE(calls_.empty());
}

TEST_F(GlassesCursorTest, TheMarkerFollowsTheFingerAndHidesOnLift) {
  Down({300, 700});
  EXPECT_TRUE(marker_->ActiveSelf());
  MoveBy({20, 30});
  EXPECT_NEAR(marker_->Position().x, 320, 1e-3f);
  EXPECT_NEAR(marker_->Position().y, 730, 1e-3f);
  Up();
  EXPECT_FALSE(marker_->ActiveSelf());
}

TEST_F(GlassesCursorTest, TheCursorMovesByTheFingersTravelClampedToTheDisplay) {
  struct Case {
    const char* name;
    Vec2 start;
    std::vector<Vec2> moves;
    Vec2 end;
    // The clamped y minus the y the move asked for: 1000 + 150 = 1150 is held at 1080 and gives
    // -70, while 100 - 160 = -60 is held at 0 and gives 60.
    float offsetY;
  };
  // Clamping happens at each move and the overshoot is not remembered. In the last case 1150
  // becomes 1080, and moving down by 100 then gives 980, not 1050, with the offset back at 0.
  const Case cases[] = {
      {"one to one inside", kCentre, {{100, -40}, {-30, 10}}, {1030, 510}, 0},
      {"2500 to the right stops at 1920", kCentre, {{900, 0}, {900, 0}, {700, 0}}, {1920, 540}, 0},
      {"far left stops at 0", kCentre, {{-1500, 0}}, {0, 540}, 0},
      {"up to 1150 stops at 1080", {960, 1000}, {{0, 150}}, {960, 1080}, -70},
      {"down to -60 stops at 0", {960, 100}, {{0, -160}}, {960, 0}, 60},
      {"back inside after the edge", {960, 1000}, {{0, 150}, {0, -100}}, {960, 980}, 0},
  };
  for (const Case& c : cases) {
    PlaceCursor(c.start);
    Down();
    for (Vec2 m : c.moves) MoveBy(m);
    EXPECT_FLOAT_EQ(MirelRaycaster::PointPos.x, c.end.x) << c.name;
    EXPECT_FLOAT_EQ(MirelRaycaster::PointPos.y, c.end.y) << c.name;
    EXPECT_FLOAT_EQ(MirelRaycaster::OffsetY, c.offsetY) << c.name;
    EXPECT_EQ(ray_->NewCursor()->anchoredPosition, c.end) << c.name << ": the cursor is where PointPos says";
    Up();
  }
}

TEST_F(GlassesCursorTest, WhileTheVideoSliderIsHeldTheCursorMovesOnlySideways) {
  PlaceCursor(kCentre);
  // Set only after the cursor is placed, because from here on vertical travel is ignored. The 90
  // upwards is dropped altogether and does not count as overshoot in OffsetY.
  ray_->isDownVideoSlider = true;
  Down();
  MoveBy({120, 90});
  EXPECT_EQ(MirelRaycaster::PointPos, (Vec2{1080, 540}));
  EXPECT_FLOAT_EQ(MirelRaycaster::OffsetY, 0);
}

TEST_F(GlassesCursorTest, TheHeadTurnCorrectionIsAddedToEachHorizontalMove) {
  PlaceCursor(kCentre);
  // Installed after the placing drag so that it does not shift the start. The press frame adds no
  // correction, so the single move gives 960 + 10 + 15 = 985.
  ray_->HeadTurnDeltaX = [] { return 15.0f; };
  Down();
  MoveBy({10, 0});
  EXPECT_FLOAT_EQ(MirelRaycaster::PointPos.x, 985);
}

TEST_F(GlassesCursorTest, HoverSendsExitBeforeEnterAndOnlyExitOverEmptySpace) {
  PlaceCursor({1400, 900});  // empty space
  LogCapture log;
  Down();
  MoveBy(Vec2{660, 540} - MirelRaycaster::PointPos);  // onto A
  MoveBy({10, 0});                                    // within A: nothing
  MoveBy({240, 0});                                   // onto B in one frame
  MoveBy({400, 0});                                   // empty space
  Up();
  // The jump from A to B happens within one frame, and A still hears its exit before B hears its
  // enter.
  EXPECT_EQ(calls_, (std::vector<std::string>{"enter A", "exit A", "enter B", "exit B"}));
  EXPECT_TRUE(log.Contains(LogLevel::Debug, "OnPointerEnter:A"));
  EXPECT_EQ(ray_->GetPointObject(), nullptr);
}

TEST_F(GlassesCursorTest, AfterOnUiChangedAMoveWithinTheSameButtonEntersItAgain) {
  PlaceCursor({660, 540});
  Down();
  MoveBy({5, 0});
  EXPECT_TRUE(Hovers().empty()) << "still on A, which the placing drag entered";
  // Forgets the hovered element although A still exists, so the next move treats A as newly
  // reached.
  ray_->OnUiChanged();
  EXPECT_EQ(ray_->GetPointObject(), nullptr);
  MoveBy({5, 0});
  EXPECT_EQ(Hovers(), std::vector<std::string>{"enter A"}) << "no exit for the forgotten element";
}

TEST_F(GlassesCursorTest, AnElementDestroyedUnderTheCursorGetsNoExit) {
  PlaceCursor({660, 540});
  Down();
  MoveBy({5, 0});
  a_->Destroy();
  // Lets a frame pass with A destroyed before the cursor leaves its place; an exit sent to it
  // would appear as "exit A".
  Frame();
  MoveBy({240, 0});
  EXPECT_EQ(Hovers(), std::vector<std::string>{"enter B"});
}

TEST_F(GlassesCursorTest, AClickNeedsAQuickReleaseNearThePressPointOnThePressTarget) {
  struct Case {
    float seconds;   // from the press frame to the release frame
    float distance;  // finger travel before the release (the cursor travels with it)
    bool click;
  };
  // The cases bracket the limits: 0.28 s clicks and 0.32 s does not, 49 px clicks and 50 px does
  // not. Starting at x 640, even 60 px of travel ends at 700, still on A, so a refused click is
  // due to time or distance and not to a changed target.
  for (const Case& c : {Case{0.2f, 10, true}, Case{0.28f, 49, true}, Case{0.32f, 0, false}, Case{0.4f, 10, false},
                        Case{0.1f, 50, false}, Case{0.1f, 60, false}}) {
    PlaceCursor({640, 540});
    Down();
    float left = c.seconds;
    if (c.distance > 0) {
      MoveBy({c.distance, 0});
      // The move has used one frame of the allotted time; without this the release would come a
      // frame late.
      left -= kFrame;
    }
    Up(left);
    const bool clicked = std::find(calls_.begin(), calls_.end(), "click A") != calls_.end();
    EXPECT_EQ(clicked, c.click) << c.seconds << " s, " << c.distance << " px";
  }
}

// The element pressed keeps the press until the lift, so A gets "up A" even though the cursor is
// over B by then, and B gets no "down" or "up".
TEST_F(GlassesCursorTest, ADragOntoTheNeighbourClicksNeither) {
  PlaceCursor({660, 540});
  Down();
  MoveBy({240, 0});
  Up();
  EXPECT_EQ(calls_, (std::vector<std::string>{"down A", "exit A", "enter B", "up A"}));
}

TEST_F(GlassesCursorTest, ThePressTargetGetsDownAndUpAroundTheClick) {
  PlaceCursor({660, 540});
  Down();
  Up();
  EXPECT_EQ(calls_, (std::vector<std::string>{"down A", "up A", "click A"}));
}

TEST_F(GlassesCursorTest, WithTheMiniVideoATapIsAFlickOfTheFingersVerticalTravel) {
  std::vector<float> flicks;
  int owner = 0;
  // OnTouchDeltaEvent is static and the handler refers to a local vector, so it has to be removed
  // before the test ends.
  MirelRaycaster::OnTouchDeltaEvent.Add(&owner, [&](float d) { flicks.push_back(d); });
  MirelRaycaster::IsMinVideo = true;
  PlaceCursor({660, 540});
  // The placing drag ends in a lift with the mini video on, which counts as a flick as well.
  flicks.clear();
  Down();
  Up();
  Down({500, 1000});
  MoveBy({0, 150});
  Up();
  MirelRaycaster::IsMinVideo = false;
  MirelRaycaster::OnTouchDeltaEvent.Remove(static_cast<const void*>(&owner));
  // The travel is signed and measured from press to lift: 0 for the still tap, 150 for the second,
  // so the 50 px click limit does not apply to flicks.
  EXPECT_EQ(flicks, (std::vector<float>{0, 150}));
  EXPECT_EQ(std::count(calls_.begin(), calls_.end(), "click A"), 0);
}

// Adds a record of the three global long-press events, as "start", "hold" and "end", to the cursor
// fixture.
class CursorLongPressTest : public GlassesCursorTest {
 protected:
  CursorLongPressTest() {
    for (auto* e : {&ray_->GlobalLongPressStartEvent, &ray_->GlobalLongPressEvent, &ray_->GlobalLongPressEndEvent}) {
      const char* name = e == &ray_->GlobalLongPressStartEvent ? "start" : e == &ray_->GlobalLongPressEvent ? "hold" : "end";
      // The name is captured by value because it lives only for one turn of the loop.
      e->Add(this, [this, name](Vec2) { presses_.push_back(name); });
    }
  }
  int Count(const std::string& what) const { return static_cast<int>(std::count(presses_.begin(), presses_.end(), what)); }
  std::vector<std::string> presses_;
};

TEST_F(CursorLongPressTest, AFingerThatRestsAfterMovingStartsALongPressAndItsLiftEndsIt) {
  PlaceCursor({660, 540});
  Down();
  MoveBy({4, 0});
  // The rest is counted from the last move: 29 frames are 0.483 s, and the 7 that follow bring it
  // to 36 frames or 0.6 s.
  Frames(29);  // 0.48 s of rest
  EXPECT_EQ(Count("start"), 0);
  Frames(7);  // past 0.5 s
  EXPECT_EQ(Count("start"), 1);
  // Holds may already have been raised since the start, so only the increase over the next three
  // frames is compared.
  const int holds = Count("hold");
  Frames(3);
  EXPECT_EQ(Count("hold"), holds + 3) << "one hold every frame";
  Up();
  EXPECT_EQ(Count("end"), 1);
  EXPECT_EQ(std::count(calls_.begin(), calls_.end(), "click A"), 0) << "a long press is no click";
  EXPECT_FALSE(ray_->isLongPress);
}

TEST_F(CursorLongPressTest, AFingerMovingEveryFrameNeverStartsOne) {
  Down();
  // Ninety frames are 1.5 s, three times the rest needed, and the finger stays within 1 px of the
  // press point, so the movement alone prevents the start.
  for (int i = 0; i < 90; ++i) MoveBy({i % 2 ? 1.0f : -1.0f, 0});
  Up();
  EXPECT_TRUE(presses_.empty());
}

TEST_F(CursorLongPressTest, OnlyAFingerWithinTwentyPixelsOfThePressPointStartsOne) {
  Down();
  MoveBy({25, 0});
  Frames(60);
  EXPECT_EQ(Count("start"), 0);
  // The distance is measured from the press point: 25 - 10 = 15 px is within the limit, and the 40
  // frames that follow, 0.67 s, are enough rest.
  MoveBy({-10, 0});
  Frames(40);
  EXPECT_EQ(Count("start"), 1);
}

TEST_F(CursorLongPressTest, TwoFingersIgnoreTheFrameEntirely) {
  PlaceCursor({660, 540});
  Push(InputEvent::Down({500, 1000}, 0));
  Frame();
  Push(InputEvent::Down({800, 1000}, 1));
  Frames(60);
  EXPECT_EQ(Count("start"), 0) << "no rest counted while two fingers touch";
  Push(InputEvent::Up({500, 1000}, 0));
  Frame();
  EXPECT_EQ(std::count(calls_.begin(), calls_.end(), "click A"), 0);
}

// The last lift is 10 px from the first press and three frames, 0.05 s, after it. Time and
// distance would both allow a click, so only the finger's identity prevents it.
TEST_F(GlassesCursorTest, ASecondFingerLeftAloneAfterTheFirstLiftedClicksNothing) {
  PlaceCursor({660, 540});
  Push(InputEvent::Down({500, 1000}, 0));
  Frame();
  Push(InputEvent::Down({510, 1000}, 1));
  Frame();
  Push(InputEvent::Up({500, 1000}, 0));
  Frame();
  Push(InputEvent::Up({510, 1000}, 1));  // quick and near, but not the finger that pressed
  Frame();
  EXPECT_EQ(std::count(calls_.begin(), calls_.end(), "click A"), 0);
}

TEST_F(CursorLongPressTest, ACancelledFingerEndsTheLongPressWithoutAClick) {
  PlaceCursor({660, 540});
  Down();
  // No move is needed for a rest to count: 40 frames after the press are 0.67 s.
  Frames(40);
  ASSERT_EQ(Count("start"), 1);
  Push(InputEvent::Cancel(finger_));
  Frame();
  EXPECT_EQ(Count("end"), 1);
  EXPECT_FALSE(ray_->isLongPress);
  Down();
  Up();
  EXPECT_EQ(Count("end"), 1) << "the next press starts afresh";
  EXPECT_EQ(calls_.back(), "click A");
}

TEST_F(CursorLongPressTest, AFingerThatWentDownInFocusModeMovesTheCursorButNeitherRestsNorClicks) {
  PlaceCursor({660, 540});
  ray_->IsLockScreen = true;
  // The press falls in a focus-mode frame, so cursor mode meets a finger already down and has no
  // press of its own to time or click with.
  Down();
  ray_->IsLockScreen = false;
  MoveBy({5, 0});
  EXPECT_FLOAT_EQ(MirelRaycaster::PointPos.x, 665);
  Frames(60);
  EXPECT_EQ(Count("start"), 0);
  Up();
  EXPECT_EQ(std::count(calls_.begin(), calls_.end(), "click A"), 0);
}

TEST_F(GlassesCursorTest, TheVisibilityCallsDoNothingBeforeTheCursorExists) {
  LogCapture log;
  ray_->OnReturnPanelChanged(true);
  ray_->ShowRayIcon(false);
  ray_->SetCursorPos({300, 700, 0});
  EXPECT_FALSE(ray_->HasCursor());
  // The call is logged even when there is no cursor to change.
  EXPECT_TRUE(log.Contains(LogLevel::Debug, "ShowRayIcon:false"));
}

TEST_F(GlassesCursorTest, TheCursorIsFrontMostUnhittableAndGovernedByItsVisibilityCalls) {
  Node* cursor = ray_->NewCursor();
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(cursor->GetComponent<Image>()->raycastTarget, false);
  EXPECT_EQ(cursor->Name(), "newCursor");
  // A later sibling is drawn on top, so the new page covers the cursor until the next frame makes
  // the cursor the last child again.
  Node::Create("LatePage", &engine_.GetScene().Root(Canvas::Glasses));
  Frame();
  Node& glasses = engine_.GetScene().Root(Canvas::Glasses);
  EXPECT_EQ(glasses.Child(glasses.ChildCount() - 1), cursor) << "drawn over pages added later";

  ray_->ShowORHideNewCursor(true);
  EXPECT_TRUE(cursor->ActiveSelf());
  EXPECT_TRUE(marker_->ActiveSelf());
  ray_->ShowORHideNewCursor(false);
  EXPECT_FALSE(cursor->ActiveSelf());
  EXPECT_FALSE(marker_->ActiveSelf());

  ray_->OnReturnPanelChanged(true);
  EXPECT_TRUE(cursor->ActiveSelf());
  ray_->OnReturnPanelChanged(false);
  EXPECT_FALSE(cursor->ActiveSelf());
  ray_->IsLockScreen = true;
  ray_->OnReturnPanelChanged(true);
  EXPECT_FALSE(cursor->ActiveSelf()) << "shown only in cursor mode";

  ray_->ShowRayIcon(false);
  // The icon is hidden through the canvas alpha, separately from the node's active state that the
  // calls above switch.
  EXPECT_FLOAT_EQ(ray_->M_CursorCanvas->alpha, 0);
  ray_->ShowRayIcon(true);
  EXPECT_FLOAT_EQ(ray_->M_CursorCanvas->alpha, 1);

  ray_->SetCursorPos({300, 700, 5});
  EXPECT_EQ(cursor->anchoredPosition, (Vec2{300, 200}));
}

TEST_F(GlassesCursorTest, TheCursorWearsTheSharedCursorPicture) {
  NamedPictures pictures({MIREL_ASSETS_DIR});
  // Has to be set before NewCursor, which gives the cursor its picture when creating it.
  ray_->Pictures = &pictures;
  Image* image = ray_->NewCursor()->GetComponent<Image>();
  ASSERT_NE(image->sprite, nullptr);
  EXPECT_EQ(image->spriteName, "ui/newCursor.png");
  EXPECT_EQ(image->sprite, pictures.Find("ui/newCursor.png"));
}

TEST_F(GlassesCursorTest, TheHoverTestSeesWhatLiesUnderTheCursorNotTheCursor) {
  // The cursor is made visible first, as a hidden one could not get in the way of the hit test.
  ray_->ShowORHideNewCursor(true);
  PlaceCursor({1400, 900});
  Down();
  MoveBy(Vec2{660, 540} - MirelRaycaster::PointPos);
  EXPECT_EQ(ray_->GetPointObject(), a_);
  ASSERT_FALSE(ray_->pointerEnterList.empty());
  EXPECT_EQ(ray_->pointerEnterList.front().node, a_);
}

}  // namespace
}  // namespace mirel
