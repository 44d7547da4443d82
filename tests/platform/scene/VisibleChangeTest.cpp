// The scene tells whoever draws a canvas whether its picture changed since it last asked.

#include <gtest/gtest.h>

#include <functional>

#include "platform/image/Picture.h"
#include "platform/scene/Image.h"
#include "platform/scene/OpacityGroup.h"
#include "platform/scene/RectMask.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Text.h"

namespace mirel {
namespace {

// A small page: a panel (opacity group) with a poster, a title and a hidden badge; a phone pad.
struct Page {
  Scene scene;
  Node* panel;
  OpacityGroup* fade;
  Node* poster;
  Image* picture;
  Node* title;
  Text* text;
  Node* badge;
  Node* pad;

  Page() {
    panel = Node::Create("Panel", &scene.Root(Canvas::Glasses));
    panel->sizeDelta = {800, 400};
    fade = panel->AddComponent<OpacityGroup>();
    poster = Node::Create("Poster", panel);
    poster->sizeDelta = {150, 210};
    picture = poster->AddComponent<Image>();
    // The name given here is what the "name of the picture only" case later replaces while the
    // sprite itself stays.
    picture->SetSprite(Picture::Filled(4, 4, 0x336699ffu, "poster"), "poster");
    title = Node::Create("Title", panel);
    text = title->AddComponent<Text>();
    text->text = "首页";
    badge = Node::Create("Badge", panel);
    badge->AddComponent<Image>();
    // Starts hidden so that one test can show it and another can change it without any visible
    // effect.
    badge->SetActive(false);
    // The sole node these tests put on the phone canvas, which lets them check that a change on
    // the glasses does not leak across.
    pad = Node::Create("Pad", &scene.Root(Canvas::Phone));
    pad->AddComponent<Image>()->color = Color(0.1f, 0.1f, 0.1f);
  }
};

// A canvas counts as changed until it has been asked about once, so a first frame gets drawn.
// Running Layout again over unchanged values must not raise a new change.
TEST(VisibleChangeTest, TheFirstAskIsAChangeAndAStillSceneIsNot) {
  Page page;
  EXPECT_TRUE(page.scene.TakeVisibleChange(Canvas::Glasses));
  EXPECT_TRUE(page.scene.TakeVisibleChange(Canvas::Phone));
  for (int frame = 0; frame < 3; ++frame) {
    page.scene.Layout();
    EXPECT_FALSE(page.scene.TakeVisibleChange(Canvas::Glasses)) << frame;
    EXPECT_FALSE(page.scene.TakeVisibleChange(Canvas::Phone)) << frame;
  }
}

TEST(VisibleChangeTest, EveryVisibleChangeIsSeenOnceOnItsOwnCanvas) {
  struct Case {
    const char* what;
    std::function<void(Page&)> change;
  };
  // Most cases write plain public fields, with no call that could announce the change, so the
  // scene has to notice the new values by itself. Pictures count by identity: an equal one built
  // anew is a change. An added child counts even though it has no component to draw.
  const Case cases[] = {
      {"moved", [](Page& p) { p.poster->anchoredPosition.x += 0.5f; }},
      {"grown by its parent", [](Page& p) { p.panel->sizeDelta.x += 10; }},
      {"scaled", [](Page& p) { p.poster->localScale = {1.1f, 1.1f, 1}; }},
      {"turned", [](Page& p) { p.poster->localRotation.z = 7; }},
      {"hidden", [](Page& p) { p.poster->SetActive(false); }},
      {"shown", [](Page& p) { p.badge->SetActive(true); }},
      {"image disabled", [](Page& p) { p.picture->SetEnabled(false); }},
      {"recoloured", [](Page& p) { p.picture->color.a = 0.5f; }},
      {"a new picture of the same pixels",
       [](Page& p) { p.picture->sprite = Picture::Filled(4, 4, 0x336699ffu, "poster"); }},
      {"filled partly", [](Page& p) { p.picture->fillAmount = 0.5f; }},
      {"new text", [](Page& p) { p.text->text = "首頁"; }},
      {"bigger font", [](Page& p) { p.text->fontSize = 40; }},
      {"faded", [](Page& p) { p.fade->alpha = 0.9f; }},
      {"masked", [](Page& p) { p.panel->AddComponent<RectMask>(); }},
      {"a child added", [](Page& p) { Node::Create("New", p.panel); }},
      {"reordered", [](Page& p) { p.title->SetSiblingIndex(0); }},
      {"destroyed", [](Page& p) { p.title->Destroy(); }},
      {"announced", [](Page& p) { p.scene.MarkChanged(Canvas::Glasses); }},
  };
  for (const Case& c : cases) {
    Page page;
    // Both first asks are used up before the change; otherwise the initial true would hide whether
    // the change itself was noticed.
    page.scene.TakeVisibleChange(Canvas::Glasses);
    page.scene.TakeVisibleChange(Canvas::Phone);
    c.change(page);
    EXPECT_TRUE(page.scene.TakeVisibleChange(Canvas::Glasses)) << c.what;
    // Asking also resets the answer, so a caller that drops a true result will not get it again
    // for the same change.
    EXPECT_FALSE(page.scene.TakeVisibleChange(Canvas::Glasses)) << c.what << ": seen once";
    EXPECT_FALSE(page.scene.TakeVisibleChange(Canvas::Phone)) << c.what << ": the phone did not change";
  }
}

// The opposite of the test above: here values differ, or are written again, but the drawn result
// stays the same, so no redraw is asked for.
TEST(VisibleChangeTest, ChangesNobodyCanSeeAreNotChanges) {
  struct Case {
    const char* what;
    std::function<void(Page&)> change;
  };
  const Case cases[] = {
      {"a hidden node moved", [](Page& p) { p.badge->anchoredPosition.x += 30; }},
      {"a hidden node recoloured", [](Page& p) { p.badge->GetComponent<Image>()->color = Color(1, 0, 0); }},
      {"a node under a faded-out group moved",
       [](Page& p) {
         // Fading the group out is a visible change in itself. It is taken here so that the final
         // check judges only the move made under zero alpha.
         p.fade->alpha = 0;
         p.scene.TakeVisibleChange(Canvas::Glasses);
         p.poster->anchoredPosition.x += 30;
       }},
      {"the name of the picture only", [](Page& p) { p.picture->spriteName = "other"; }},
      {"a value set to what it was", [](Page& p) { p.poster->sizeDelta = {150, 210}; }},
  };
  for (const Case& c : cases) {
    Page page;
    page.scene.TakeVisibleChange(Canvas::Glasses);
    c.change(page);
    EXPECT_FALSE(page.scene.TakeVisibleChange(Canvas::Glasses)) << c.what;
  }
}

TEST(VisibleChangeTest, MarkingBothCanvasesRedrawsBoth) {
  Page page;
  page.scene.TakeVisibleChange(Canvas::Glasses);
  page.scene.TakeVisibleChange(Canvas::Phone);
  // Without an argument both canvases are marked. The later edit of the phone pad then shows that
  // they are still tracked separately.
  page.scene.MarkChanged();
  EXPECT_TRUE(page.scene.TakeVisibleChange(Canvas::Glasses));
  EXPECT_TRUE(page.scene.TakeVisibleChange(Canvas::Phone));
  page.pad->sizeDelta.y += 1;
  EXPECT_FALSE(page.scene.TakeVisibleChange(Canvas::Glasses));
  EXPECT_TRUE(page.scene.TakeVisibleChange(Canvas::Phone));
}

}  // namespace
}  // namespace mirel
