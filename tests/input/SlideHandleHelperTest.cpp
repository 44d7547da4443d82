// The progress handle grows while held and shrinks back when let go, telling its bar when the
// drag starts and ends; stepped on the engine's manual clock.

#include "input/SlideHandleHelper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "input/ISlideDragTarget.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

namespace mirel {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct FakeBar : Behaviour, ISlideDragTarget {
  std::vector<std::string> calls;
  void OnDragStart() override { calls.push_back("start"); }
  void OnDragEnd() override { calls.push_back("end"); }
};

class SlideHandleHelperTest : public ::testing::Test {
 protected:
  SlideHandleHelperTest() {
    Node& glasses = engine_.GetScene().Root(Canvas::Glasses);
    Node* bar = Node::Create("ProgressBar", &glasses);
    bar_ = bar->AddComponent<FakeBar>();
    handle_ = Node::Create("Handle", bar);
    // The handle rests at scale 2, the size both shrink checks expect it to come back to; held, it
    // ends at 4.
    handle_->localScale = {2, 2, 2};
    helper_ = handle_->AddComponent<SlideHandleHelper>();
    // The helper is given the bar's node, not the component; its drag calls land in the FakeBar on
    // that node.
    helper_->mPanel = NodeRef(bar);
    Wait(kFrame);
  }
  void Wait(float seconds) {
    // Rounds to the nearest whole frame, since the float quotient can fall just under it: 0.35 s
    // gives 21 frames, 0.55 s gives 33.
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) engine_.Step(kFrame);
  }

  Engine engine_;
  FakeBar* bar_ = nullptr;
  Node* handle_ = nullptr;
  SlideHandleHelper* helper_ = nullptr;
};

TEST_F(SlideHandleHelperTest, HeldTheHandleGrowsToFourAndLetGoItReturnsToTwo) {
  helper_->OnPointerDown({});
  // Checked before any frame runs, so the bar must hear of the drag within OnPointerDown itself,
  // not at the next step.
  EXPECT_EQ(bar_->calls, std::vector<std::string>{"start"});
  Wait(0.35f);
  EXPECT_FLOAT_EQ(handle_->localScale.x, 4);
  EXPECT_FLOAT_EQ(handle_->localScale.y, 4);
  helper_->OnPointerUp({});
  EXPECT_EQ(bar_->calls, (std::vector<std::string>{"start", "end"}));
  Wait(0.55f);
  EXPECT_FLOAT_EQ(handle_->localScale.x, 2);
  EXPECT_FLOAT_EQ(handle_->localScale.y, 2);
}

TEST_F(SlideHandleHelperTest, LetGoWhileStillGrowingItStopsGrowingAndShrinks) {
  helper_->OnPointerDown({});
  Wait(0.1f);
  helper_->OnPointerUp({});
  // The final scale alone would not show a grow tween that ran on beside the shrink, so the peak
  // is tracked from the lift over 40 frames, about 0.67 s.
  float largest = handle_->localScale.x;
  for (int i = 0; i < 40; ++i) {
    Wait(kFrame);
    largest = std::max(largest, handle_->localScale.x);
  }
  EXPECT_LT(largest, 4.0f) << "the grow tween was stopped";
  EXPECT_FLOAT_EQ(handle_->localScale.x, 2);
}

TEST_F(SlideHandleHelperTest, WithoutABarTheHandleStillAnswersAndSaysSoOnce) {
  // Both the press and the lift now miss the bar, yet one error is expected for the pair.
  helper_->mPanel.Reset();
  LogCapture log;
  helper_->OnPointerDown({});
  helper_->OnPointerUp({});
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  Wait(0.55f);
  EXPECT_FLOAT_EQ(handle_->localScale.x, 2);
}

}  // namespace
}  // namespace mirel
