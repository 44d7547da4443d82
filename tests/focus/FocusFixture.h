#pragma once
// A small scene for the focus tests: an engine with a manual clock, a page node, fake controls
// that record the pointer calls they get, and helpers to send the touchpad's bus events.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/MsgKey.h"
#include "focus/TouchMove.h"
#include "focus/Touch_Full.h"
#include "input/BasePointerHandler.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Node.h"

namespace mirel::focus_test {

// Records "enter A", "exit A", "click A" into a shared list.
class FakeControl : public BasePointerHandler {
 public:
  std::vector<std::string>* calls = nullptr;
  Vec2 lastEnter{-1, -1};
  Vec2 lastClick{-1, -1};
  void OnPointerEnter(Vec2 v2) override {
    lastEnter = v2;
    Record("enter");
  }
  void OnPointerExit(Vec2) override { Record("exit"); }
  void OnPointerClick(Vec2 v2) override {
    lastClick = v2;
    Record("click");
  }

 private:
  void Record(const char* what) {
    if (calls) calls->push_back(std::string(what) + " " + GetNode().Name());
  }
};

class FocusFixture : public ::testing::Test {
 protected:
  Engine engine;
  std::vector<std::string> calls;
  Node* page = nullptr;

  FocusFixture() { page = engine.GetScene().CreateNode("Page"); }

  Node* AddNode(Node* parent, const std::string& name) { return Node::Create(name, parent); }
  FakeControl* AddControl(Node* parent, const std::string& name) {
    Node* n = Node::Create(name, parent);
    auto* c = n->AddComponent<FakeControl>();
    c->calls = &calls;
    return c;
  }
  TouchMove* AddManager() { return page->AddComponent<TouchMove>(); }
  // Makes the nodes of `path` under the page (each part once) and returns the last.
  Node* Path(std::string_view path) {
    Node* at = page;
    size_t start = 0;
    while (start <= path.size()) {
      const size_t end = std::min(path.find('/', start), path.size());
      const std::string part(path.substr(start, end - start));
      Node* next = at->FindChild(part);
      at = next ? next : AddNode(at, part);
      start = end + 1;
    }
    return at;
  }
  // The names of the controls of `rows` ("-" for one destroyed).
  static std::vector<std::vector<std::string>> NamesOf(const FocusRows& rows) {
    std::vector<std::vector<std::string>> out;
    for (const FocusRow& row : rows) {
      out.emplace_back();
      for (const auto& c : row) out.back().push_back(c ? c->GetNode().Name() : "-");
    }
    return out;
  }

  // A manager whose rows are given directly (as owning panels may set them), named by the
  // lists of names, and marked built.
  TouchMove* Grid(const std::vector<std::vector<std::string>>& names) {
    TouchMove* m = AddManager();
    Node* grid = AddNode(page, "Grid");
    for (const auto& rowNames : names) {
      FocusRow row;
      for (const auto& name : rowNames) row.emplace_back(AddControl(grid, name));
      m->mirel_Button.push_back(row);
    }
    m->isInitSucceed = true;
    return m;
  }
  // A grid of `rows` rows of `columns` controls named "r,c".
  TouchMove* NumberedGrid(int rows, int columns) {
    std::vector<std::vector<std::string>> names;
    for (int r = 0; r < rows; ++r) {
      names.emplace_back();
      for (int c = 0; c < columns; ++c) names.back().push_back(std::to_string(r) + "," + std::to_string(c));
    }
    return Grid(names);
  }

  void SwipeX(int x) { MsgKey::Send(engine.Bus(), MsgKey::TouchX, x); }
  void SwipeY(int y) { MsgKey::Send(engine.Bus(), MsgKey::TouchY, y); }
  void Tap() { MsgKey::Send(engine.Bus(), MsgKey::TouchClick); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Step(1.0f / 60.0f);
  }

  static std::string FocusedName(const TouchMove& m) {
    BasePointerHandler* c = ControlAt(m.mirel_Button, m.pos);
    return c ? c->GetNode().Name() : "-";
  }
};

// The jump-table tests: (start, swipe) -> expected position, played through the manager's moves.
enum class Swipe { Left, Right, Up, Down };

struct JumpCase {
  FocusPos from;
  Swipe swipe;
  FocusPos to;
};

inline std::string Describe(const JumpCase& c) {
  static const char* names[] = {"left", "right", "up", "down"};
  return FocusPosText(c.from) + " " + names[static_cast<int>(c.swipe)] + " -> " + FocusPosText(c.to);
}

class JumpTableFixture : public FocusFixture {
 protected:
  void Play(TouchMove& m, const std::vector<JumpCase>& cases) {
    for (const JumpCase& c : cases) {
      m.pos = c.from;
      switch (c.swipe) {
        case Swipe::Left: SwipeX(-1); break;
        case Swipe::Right: SwipeX(+1); break;
        case Swipe::Up: SwipeY(+1); break;
        case Swipe::Down: SwipeY(-1); break;
      }
      EXPECT_EQ(m.pos, c.to) << Describe(c) << " but went to " << FocusPosText(m.pos);
    }
  }
  // Hands `m` its own rows again with the jump table and move rules of `rules`, as a page does.
  static void Take(TouchMove& m, FocusLayout rules) {
    rules.rows = m.mirel_Button;
    rules.start = m.pos;
    rules.origin = m.originPos;
    m.SetLayout(rules);
  }
};

// Rows a page hands its list manager (Touch_Full on the page), read back by control names: the
// case tables of the list pages' row tests build a scene, hand over the rows and compare.
class FullRowsFixture : public FocusFixture {
 public:  // the scene helpers, for the case tables' lambdas
  using FocusFixture::AddControl;
  using FocusFixture::AddNode;
  using FocusFixture::page;
  using FocusFixture::Path;
  using Names = std::vector<std::vector<std::string>>;
  Touch_Full* m = nullptr;
  FullRowsFixture() { m = page->AddComponent<Touch_Full>(); }

  void Controls(Node* parent, const std::vector<std::string>& names) {
    for (const auto& n : names) AddControl(parent, n);
  }
  Names RowNames() const { return NamesOf(m->mirel_Button); }
  std::string Focused() const {
    BasePointerHandler* c = ControlAt(m->mirel_Button, m->pos);
    return c ? c->GetNode().Name() : "-";
  }
};

}  // namespace mirel::focus_test
