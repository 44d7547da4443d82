// The scroll rule of the grid focus manager: the content moves so that the focused control's
// display height stays between minY (90) and maxY (300), once per focused row, never above its
// top.

#include "FocusFixture.h"
#include "input/MirelRaycaster.h"

namespace mirel::focus_test {
namespace {

class TouchMoveScroll : public FocusFixture {
 protected:
  TouchMove* m = nullptr;
  // Row 0: A at y 200, B at y 20; row 1: C at y 40; row 2: D at y 420. The page is the content.
  void SetUp() override {
    m = Grid({{"A", "B"}, {"C"}, {"D"}});
    Place({0, 0}, 200);
    Place({0, 1}, 20);
    Place({1, 0}, 40);
    Place({2, 0}, 420);
  }
  void Place(FocusPos at, float y) { ControlAt(m->mirel_Button, at)->GetNode().SetPosition({500, y}); }
  float Height(FocusPos at) { return ControlAt(m->mirel_Button, at)->GetNode().Position().y; }
  float Offset() const { return page->anchoredPosition.y; }
};

TEST_F(TouchMoveScroll, AFocusedControlBelowTheBandIsScrolledUpToItsLowerEdge) {
  m->pos = {1, 0};
  Step(10);  // the scroll takes 0.1 s
  EXPECT_FLOAT_EQ(Offset(), 50);
  EXPECT_FLOAT_EQ(Height({1, 0}), 90);
  EXPECT_EQ(m->tweenerPos, (FocusPos{1, 0}));
}

TEST_F(TouchMoveScroll, ScrollsOncePerFocusedRow) {
  m->pos = {0, 1};
  Step(10);
  EXPECT_FLOAT_EQ(Offset(), 70);
  Place({0, 0}, 10);  // A now lies below the band too, but in the row of the last scroll
  m->pos = {0, 0};
  Step(10);
  EXPECT_FLOAT_EQ(Offset(), 70);
  m->pos = {1, 0};  // another row: C stands at 110 after the first scroll, inside the band
  Step(10);
  EXPECT_FLOAT_EQ(Offset(), 70);
}

TEST_F(TouchMoveScroll, AFocusedControlAboveTheBandScrollsBackDownButNeverPastTheTop) {
  m->pos = {1, 0};
  Step(10);
  ASSERT_FLOAT_EQ(Offset(), 50);
  m->pos = {2, 0};  // D is at 470 now: 170 above the band, but the content is scrolled by 50
  Step(10);
  EXPECT_FLOAT_EQ(Offset(), 0);
  EXPECT_FLOAT_EQ(Height({2, 0}), 420);
}

TEST_F(TouchMoveScroll, AScrolledContentComesDownOnlyAsFarAsTheBandNeeds) {
  page->anchoredPosition.y = 400;
  Place({2, 0}, 420);
  m->pos = {2, 0};
  Step(10);
  EXPECT_FLOAT_EQ(Offset(), 280);
  EXPECT_FLOAT_EQ(Height({2, 0}), 300);
}

TEST_F(TouchMoveScroll, ContentAtItsTopDoesNotScrollDown) {
  m->pos = {2, 0};
  Step(10);
  EXPECT_FLOAT_EQ(Offset(), 0);
}

TEST_F(TouchMoveScroll, AQuickSecondMoveFinishesTheFirstScrollBeforeMeasuring) {
  m->pos = {1, 0};
  Step(2);  // the first scroll is under way
  Place({2, 0}, 0);  // a row that would need a second scroll if measured before the first ends
  m->pos = {2, 0};
  Step(10);
  // The first scroll is finished before D is measured, so D ends on the band's edge instead of
  // being pushed past it by the part of the first scroll that was still to come.
  EXPECT_FLOAT_EQ(Height({2, 0}), 90);
}

TEST_F(TouchMoveScroll, NoScrollWhenSwitchedOffUnbuiltOrInCursorMode) {
  m->pos = {1, 0};
  m->isSlideRect = false;
  Step(10);
  EXPECT_FLOAT_EQ(Offset(), 0);
  m->isSlideRect = true;
  m->isInitSucceed = false;
  Step(10);
  EXPECT_FLOAT_EQ(Offset(), 0);
  m->isInitSucceed = true;
  Node* n = engine.GetScene().CreateNode("Raycaster");
  n->AddComponent<MirelRaycaster>()->IsLockScreen = false;
  Step(10);
  EXPECT_FLOAT_EQ(Offset(), 0);
}

TEST_F(TouchMoveScroll, TheContentCanBeAnotherElement) {
  Node* list = AddNode(page, "List");
  FakeControl* item = AddControl(list, "Item");
  item->GetNode().SetPosition({500, 30});
  m->mirel_Button.push_back({item});
  m->scrollContent = list;
  m->pos = {3, 0};
  Step(10);
  EXPECT_FLOAT_EQ(list->anchoredPosition.y, 60);
  EXPECT_FLOAT_EQ(Offset(), 0);
}

}  // namespace
}  // namespace mirel::focus_test
