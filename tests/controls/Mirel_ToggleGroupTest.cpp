/*
 * Checks that a Mirel_ToggleGroup keeps a single toggle on and reports the choice by node name. A
 * click reaches the toggle first, the toggle tells its group, and the group switches the others
 * off and raises OnClickEvent. The isLock flag silences a return to the default once and is then
 * cleared, so it must not be taken for a lasting mute.
 */
#include "controls/Mirel_ToggleGroup.h"

#include <gtest/gtest.h>

#include "ControlStage.h"
#include "controls/Mirel_Toggle.h"
#include "platform/log/Log.h"
#include "platform/scene/LayoutLoader.h"

namespace mirel {
namespace {

using testing_controls::ControlStage;

// A group of toggles "Movie", "Read" and "Ktv" (each with an active element), loaded from a
// layout the way pages declare them; the listener is bound before the group starts.
struct GroupStage : ControlStage {
  // Start already selects a toggle and may raise the event, so isLock has to come from the layout
  // and the listener has to be added before Settle. thirdHidden loads "Ktv" inactive.
  explicit GroupStage(bool isLock = false, bool thirdHidden = false) {
    std::string json = std::string(R"({"root": {"name": "Kinds",
        "components": [{"type": "Mirel_ToggleGroup", "isLock": )") +
                       (isLock ? "true" : "false") + R"(}],
        "children": [
          {"name": "Movie", "components": [{"type": "Mirel_Toggle", "M_ActiveObj": "Movie/On"}],
           "children": [{"name": "On", "components": [{"type": "Image"}]}]},
          {"name": "Read", "components": [{"type": "Mirel_Toggle", "M_ActiveObj": "Read/On"}],
           "children": [{"name": "On", "components": [{"type": "Image"}]}]},
          {"name": "Ktv", "active": )" +
                       (thirdHidden ? "false" : "true") + R"(,
           "components": [{"type": "Mirel_Toggle", "M_ActiveObj": "Ktv/On"}],
           "children": [{"name": "On", "components": [{"type": "Image"}]}]}]}})";
    page = LoadLayoutFromString(json, "kinds.json", row);
    group = page.root->GetComponent<Mirel_ToggleGroup>();
    group->OnClickEvent.Add(this, [this](const std::string& name) { fired.push_back(name); });
    for (const char* name : {"Movie", "Read", "Ktv"})
      toggles.push_back(page.root->FindChild(name)->GetComponent<Mirel_Toggle>());
    Settle();
  }
  std::vector<bool> States() const {
    std::vector<bool> out;
    for (auto* t : toggles) out.push_back(t->Ison());
    return out;
  }
  LayoutResult page;
  Mirel_ToggleGroup* group = nullptr;
  std::vector<Mirel_Toggle*> toggles;
  std::vector<std::string> fired;
};

using States = std::vector<bool>;

// The event comes from Start itself, without a click, so a page whose listener is bound in time
// also learns the initial choice.
TEST(Mirel_ToggleGroup, StartingSwitchesTheFirstToggleOnAndSaysSo) {
  GroupStage s;
  EXPECT_EQ(s.States(), (States{true, false, false}));
  EXPECT_EQ(s.fired, std::vector<std::string>{"Movie"});
  EXPECT_TRUE(s.page.root->FindChild("Movie/On")->ActiveSelf());
  EXPECT_FALSE(s.page.root->FindChild("Read/On")->ActiveSelf());
}

TEST(Mirel_ToggleGroup, ALockedGroupStartsOnItsFirstToggleSilently) {
  GroupStage s(/*isLock=*/true);
  EXPECT_EQ(s.States(), (States{true, false, false}));
  EXPECT_TRUE(s.fired.empty());
  EXPECT_FALSE(s.group->isLock) << "the lock is used up";
}

TEST(Mirel_ToggleGroup, ClickingTheThirdSwitchesTheOthersOffAndNamesIt) {
  GroupStage s;
  // Drops the "Movie" that the start raised, so that only the click is counted.
  s.fired.clear();
  s.toggles[2]->OnPointerClick({});
  EXPECT_EQ(s.States(), (States{false, false, true}));
  EXPECT_EQ(s.fired, std::vector<std::string>{"Ktv"});
  EXPECT_EQ(s.group->GetIsOnToggle(), s.toggles[2]);
  EXPECT_FALSE(s.page.root->FindChild("Movie/On")->ActiveSelf());
}

// The return from "Ktv" to "Movie" raises nothing, yet a later click on "Movie" does: the silence
// belongs to the call and not to the first toggle.
TEST(Mirel_ToggleGroup, GoingBackToDefaultIsSilentAndLaterSelectionsSpeakAgain) {
  GroupStage s;
  s.toggles[2]->OnPointerClick({});
  s.fired.clear();
  s.group->GoBackToDefault();
  EXPECT_EQ(s.States(), (States{true, false, false}));
  EXPECT_TRUE(s.fired.empty());
  EXPECT_FALSE(s.group->isLock);
  s.toggles[1]->OnPointerClick({});
  s.toggles[0]->OnPointerClick({});
  EXPECT_EQ(s.fired, (std::vector<std::string>{"Read", "Movie"}));
}

// A lock does not mute a choice of another toggle: "Read" is still reported and the lock is
// cleared by it. A lock that stayed set would swallow a later selection of the first toggle.
TEST(Mirel_ToggleGroup, ALockSetBeforeSelectingAnotherToggleIsDroppedByThatSelection) {
  GroupStage s;
  s.group->isLock = true;
  s.fired.clear();
  s.toggles[1]->OnPointerClick({});
  EXPECT_FALSE(s.group->isLock);
  s.toggles[0]->OnPointerClick({});
  EXPECT_EQ(s.fired, (std::vector<std::string>{"Read", "Movie"}));
}

// A hidden toggle must be counted and linked to the group as well, or switching it on from code
// would leave "Movie" on beside it.
TEST(Mirel_ToggleGroup, HiddenTogglesBelongToTheGroupInChildOrder) {
  GroupStage s(false, /*thirdHidden=*/true);
  ASSERT_EQ(s.group->M_Subs().size(), 3u);
  EXPECT_EQ(s.group->M_Subs()[2].Get(), s.toggles[2]);
  EXPECT_EQ(s.toggles[2]->M_Group.Get(), s.group);
  s.toggles[2]->Ison(true);
  EXPECT_EQ(s.States(), (States{false, false, true}));
}

TEST(Mirel_ToggleGroup, ItLogsEveryChangeItIsTold) {
  GroupStage s;
  LogCapture log;
  s.toggles[1]->OnPointerClick({});
  EXPECT_TRUE(log.Contains(LogLevel::Debug, "ison"));
  // The new state is appended to the text without a space.
  EXPECT_TRUE(log.Contains(LogLevel::Debug, "OnSubItemChangedtrue"));
}

// With no children there is no first toggle to fall back on, so both the start and GoBackToDefault
// must cope with an empty list.
TEST(Mirel_ToggleGroup, AnEmptyGroupHasNoSelection) {
  ControlStage s;
  auto* group = s.Slot("Left")->AddComponent<Mirel_ToggleGroup>();
  s.Settle();
  EXPECT_EQ(group->GetIsOnToggle(), nullptr);
  group->GoBackToDefault();
  EXPECT_TRUE(group->M_Subs().empty());
}

}  // namespace
}  // namespace mirel
