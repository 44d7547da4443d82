// What every page of the table looks like once shown, read from the scene: nothing of a page is
// drawn or focusable in the status bar's strip at the top of the glasses, and every text is drawn
// at 28 px or more (its font size times the scale it is drawn at, size tags included).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/PortalPages.h"
#include "input/BasePointerHandler.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Image.h"
#include "platform/scene/LayoutLoader.h"
#include "platform/scene/OpacityGroup.h"
#include "platform/scene/RectMask.h"
#include "platform/scene/RichText.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Text.h"
#include "shell/PageLoader.h"
#include "shell/RouteTargets.h"
#include "shell/UIManager.h"
#include "shell/UI_BasePanel.h"
#include "statusbar/StatusBarBehaviours.h"

namespace mirel {
namespace {

constexpr const char* kLayouts = MIREL_ASSETS_DIR "/layouts";
constexpr float kGlassesHeight = 1080;
constexpr float kStatusBarHeight = 76;
constexpr float kSmallestText = 28;

struct Stage {
  Engine engine;
  Scene& scene = engine.GetScene();
  Node* ui = Node::Create("UIRoot", &scene.Root(Canvas::Glasses));
  Node* pages = Node::Create("Pages", ui);
  UIManager* manager = ui->AddComponent<UIManager>();
};

// The part of `node`'s rect that can be seen: its world rect cut by the masks above it.
Rect SeenRect(const Node& node) {
  Rect r = node.WorldRect();
  for (const Node* n = node.Parent(); n; n = n->Parent()) {
    if (!n->GetComponent<RectMask>()) continue;
    const Rect m = n->WorldRect();
    const float x0 = std::max(r.x, m.x), y0 = std::max(r.y, m.y);
    const float x1 = std::min(r.XMax(), m.XMax()), y1 = std::min(r.YMax(), m.YMax());
    r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  return r;
}

float Opacity(const Node& node) {
  float alpha = 1;
  for (const Node* n = &node; n; n = n->Parent())
    if (const auto* group = n->GetComponent<OpacityGroup>()) alpha *= group->alpha;
  return alpha;
}

// What a node puts on the screen or offers to the focus: "" for nothing.
std::string WhatItShows(const Node& node) {
  const float alpha = Opacity(node);
  if (alpha <= 0.01f) return "";
  for (const Text* t : node.GetComponents<Text>())
    if (t->Enabled() && t->color.a > 0.01f && !StripRichText(t->text).empty()) return "text \"" + t->text + "\"";
  for (const Image* i : node.GetComponents<Image>())
    if (i->Enabled() && i->color.a > 0.01f) return i->spriteName.empty() ? "a colour" : "picture " + i->spriteName;
  for (const BasePointerHandler* b : node.GetComponents<BasePointerHandler>())
    if (b->Enabled()) return "a focusable control";
  return "";
}

void ExpectNothingUnderTheBar(const Node& root, const std::string& page) {
  const float barBottom = kGlassesHeight - kStatusBarHeight;
  std::vector<const Node*> stack{&root};
  while (!stack.empty()) {
    const Node* n = stack.back();
    stack.pop_back();
    if (!n->ActiveInHierarchy()) continue;
    const std::string what = WhatItShows(*n);
    if (!what.empty()) {
      const Rect seen = SeenRect(*n);
      if (seen.width > 0.5f && seen.height > 0.5f) {
        EXPECT_LE(seen.YMax(), barBottom + 0.5f) << page << ": " << n->Path() << " (" << what << ") reaches y "
                                                 << seen.YMax() << ", under the status bar";
      }
    }
    for (int i = n->ChildCount() - 1; i >= 0; --i) stack.push_back(n->Child(i));
  }
}

// The status bar's strip is covered from edge to edge by an opaque backing, so nothing of a page
// that would slide under it (a scrolled list, a page's zoom) ever shows through.
TEST(PageLook, TheStatusBarHasAnOpaqueBackingOverItsWholeStrip) {
  Stage s;
  RegisterStatusBarBehaviours();
  LayoutResult bar = LoadLayoutAsset(kLayouts, "status/top_state", &s.scene.Root(Canvas::Glasses));
  ASSERT_TRUE(bar) << bar.error.Text();
  s.scene.Layout();
  const Image* backing = bar.root->GetComponent<Image>();
  ASSERT_NE(backing, nullptr) << "the bar draws a backing of its own";
  EXPECT_TRUE(backing->Enabled());
  EXPECT_GE(backing->color.a, 1.0f) << "content never shows through";
  const Rect r = bar.root->WorldRect();
  EXPECT_LE(r.x, 0.0f);
  EXPECT_GE(r.XMax(), 1920.0f);
  EXPECT_LE(r.y, kGlassesHeight - kStatusBarHeight);
  EXPECT_GE(r.YMax(), kGlassesHeight);
}

// Every page of the table, shown as it loads: nothing it draws or focuses reaches into the top
// 76 px, where the status bar lies. Full-screen pages hide the bar and are left out; the
// overlays (the return menu, the login prompt) lie over the bar by design.
TEST(PageLook, NoPageDrawsOrFocusesAnythingUnderTheStatusBar) {
  Stage s;
  PageLoader loader(PortalPages(), kLayouts);
  loader.SetParents(s.pages, s.ui);
  ASSERT_TRUE(loader.LoadKept(s.manager));
  int looked = 0;
  for (const PageRow& row : PortalPages()) {
    if (row.layer == PageLayer::Overlay) continue;
    UI_BasePanel* page = row.lifetime == PageLifetime::Kept ? loader.Loaded(row.id) : loader.Load(row.id, s.manager);
    ASSERT_NE(page, nullptr) << row.id;
    if (page->IsFullScreen) continue;
    page->GetNode().SetActive(true);
    s.scene.Layout();
    ExpectNothingUnderTheBar(page->GetNode(), row.id);
    page->GetNode().SetActive(false);
    ++looked;
  }
  EXPECT_GE(looked, 10);
}

// The pages whose content scrolls as the focus moves down, scrolled far: what slides up is cut
// off below the status bar (the home page's carousel and rows too).
TEST(PageLook, ScrolledContentStaysBelowTheStatusBar) {
  struct Case {
    const char* page;
    const char* content;  // the node that scrolls
  } cases[] = {
      {"home", "Panel/Content"},
      {kPageFilmList, "Panel/Mask/Content"},
      {kPageReadList, "Panel/Mask/Content"},
      {kPageKtvList, "Panel/Mask/Content"},
      {kPageHotList, "Body/content (1)"},
      {kPageFreeZone, "Panel/Content/content"},
      {"select_1", "Panel/Content"},
      {kPageKtvDesk, "Panel/SongList/ClickView"},
      {kPageKtvSinger, "Panel/Mask/SongList"},
  };
  Stage s;
  PageLoader loader(PortalPages(), kLayouts);
  loader.SetParents(s.pages, s.ui);
  ASSERT_TRUE(loader.LoadKept(s.manager));
  for (const Case& c : cases) {
    UI_BasePanel* page = loader.Loaded(c.page) ? loader.Loaded(c.page) : loader.Load(c.page, s.manager);
    ASSERT_NE(page, nullptr) << c.page;
    Node* content = page->GetNode().FindChild(c.content);
    ASSERT_NE(content, nullptr) << c.page << ": " << c.content;
    page->GetNode().SetActive(true);
    content->anchoredPosition.y += 1500;
    s.scene.Layout();
    ExpectNothingUnderTheBar(page->GetNode(), std::string(c.page) + " scrolled");
    content->anchoredPosition.y -= 1500;
    page->GetNode().SetActive(false);
  }
}

// The size a text is drawn at: its smallest run times the scale of its node on the display. A
// node at scale 0 is one that grows in when it shows (a lyric bubble): it counts at full size.
float DrawnSize(const Text& text) {
  float scale = 1;
  for (const Node* n = &text.GetNode(); n; n = n->Parent()) {
    const float sx = n->localScale.x == 0 ? 1 : std::fabs(n->localScale.x);
    const float sy = n->localScale.y == 0 ? 1 : std::fabs(n->localScale.y);
    scale *= std::sqrt(sx * sy);
  }
  float smallest = text.fontSize;
  for (const TextRun& run : ParseRichText(text.text, text.fontSize, text.color))
    smallest = std::min(smallest, run.fontSize);
  return smallest * scale;
}

void ExpectReadableTexts(const Node& root, const std::string& where) {
  for (const Text* t : root.GetComponentsInChildren<Text>(Inactive::Include))
    EXPECT_GE(DrawnSize(*t) + 0.01f, kSmallestText) << where << ": " << t->GetNode().Path() << " \"" << t->text
                                                    << "\" is drawn at " << DrawnSize(*t) << " px";
}

// Every text of every page as the page places it (its own scale and its parents'), every
// template's texts, and the portal's own parts on the glasses: at least 28 px.
TEST(PageLook, EveryTextIsDrawnAtTwentyEightPixelsOrMore) {
  Stage s;
  PageLoader loader(PortalPages(), kLayouts);
  loader.SetParents(s.pages, s.ui);
  ASSERT_TRUE(loader.LoadKept(s.manager));
  for (const PageRow& row : PortalPages()) {
    UI_BasePanel* page = row.lifetime == PageLifetime::Kept ? loader.Loaded(row.id) : loader.Load(row.id, s.manager);
    ASSERT_NE(page, nullptr) << row.id;
    ExpectReadableTexts(page->GetNode(), row.id);
  }
  // The templates of every page layout and the glasses' own parts, each placed on the glasses.
  RegisterStatusBarBehaviours();
  for (const char* name : {"status/top_state", "status/toast"}) {
    LayoutResult part = LoadLayoutAsset(kLayouts, name, &s.scene.Root(Canvas::Glasses));
    ASSERT_TRUE(part) << name << ": " << part.error.Text();
    ExpectReadableTexts(*part.root, name);
  }
  for (const PageRow& row : PortalPages()) {
    LayoutResult layout = LoadLayoutAsset(kLayouts, row.layout, &s.scene.Root(Canvas::Glasses));
    ASSERT_TRUE(layout) << row.layout << ": " << layout.error.Text();
    for (const auto& [name, tree] : layout.templates) ExpectReadableTexts(*tree, row.layout + " template " + name);
  }
}

bool IsChinese(char32_t cp) { return (cp >= 0x3400 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF); }

// Chinese punctuation next to a Chinese character: the full-width forms, never "," or ";" of
// Latin text.
void ExpectFullWidthPunctuation(const Node& root, const std::string& where) {
  for (const Text* t : root.GetComponentsInChildren<Text>(Inactive::Include)) {
    const std::string plain = StripRichText(t->text);
    std::vector<char32_t> cps;
    for (size_t i = 0; i < plain.size();) {
      const unsigned char c = static_cast<unsigned char>(plain[i]);
      const int n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
      char32_t cp = n == 1 ? c : c & (0x3F >> (n - 1));
      for (int k = 1; k < n && i + k < plain.size(); ++k) cp = (cp << 6) | (plain[i + k] & 0x3F);
      cps.push_back(cp);
      i += n;
    }
    for (size_t k = 1; k < cps.size(); ++k) {
      if (cps[k] != ',' && cps[k] != ';' && cps[k] != ':' && cps[k] != '!' && cps[k] != '?') continue;
      size_t next = k + 1;
      while (next < cps.size() && cps[next] == ' ') ++next;
      EXPECT_FALSE(IsChinese(cps[k - 1]) && next < cps.size() && IsChinese(cps[next]))
          << where << ": " << t->GetNode().Path() << " \"" << t->text << "\" has a Latin punctuation mark in Chinese text";
    }
  }
}

// The texts of every page and of its layout's templates.
TEST(PageLook, ChineseTextsUseFullWidthPunctuation) {
  Stage s;
  for (const PageRow& row : PortalPages()) {
    if (row.registerBehaviours) row.registerBehaviours();
    LayoutResult layout = LoadLayoutAsset(kLayouts, row.layout, &s.scene.Root(Canvas::Glasses));
    ASSERT_TRUE(layout) << row.layout << ": " << layout.error.Text();
    ExpectFullWidthPunctuation(*layout.root, row.layout);
    for (const auto& [name, tree] : layout.templates) ExpectFullWidthPunctuation(*tree, row.layout + " template " + name);
  }
}

}  // namespace
}  // namespace mirel
