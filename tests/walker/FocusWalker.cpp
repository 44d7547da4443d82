#include "walker/FocusWalker.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <sstream>

#include <fmt/format.h>

#include "controls/Mirel_Button.h"
#include "controls/Mirel_Toggle.h"
#include "focus/TouchBase.h"
#include "home/UI_LoopIcon.h"
#include "platform/engine/ScriptPlayer.h"
#include "platform/scene/RectMask.h"
#include "platform/scene/Text.h"
#include "shell/PageLoader.h"
#include "shell/RouteNotice.h"
#include "statusbar/MessageToast.h"
#include "shell/UI_ReturnPanel.h"
#include "shell/UIManager.h"
#include "support/StepUntil.h"

namespace mirel {

const char* WalkCheckName(WalkCheck check) {
  switch (check) {
    case WalkCheck::Reachable: return "reachable";
    case WalkCheck::OneHighlight: return "one-highlight";
    case WalkCheck::SwipeStays: return "swipe-stays";
    case WalkCheck::TapEffect: return "tap-effect";
    case WalkCheck::Restore: return "restore";
    case WalkCheck::NoErrorLog: return "no-error-log";
  }
  return "?";
}

namespace {

// Directions in the order they are tried from a control.
constexpr const char* kDirectionWords[] = {"right", "left", "up", "down"};

bool IsControlState(const std::string& state) { return !state.empty() && state[0] != '<'; }

// The kinds of control the focus managers move the highlight over, and whether the highlight of
// one shows: a button's frame (or, without one, the graphic of its mask), a toggle's active
// element, the carousel's frame. A chosen tab's own mark is not a highlight.
bool IsFocusable(const BasePointerHandler& h) {
  return dynamic_cast<const Mirel_Button*>(&h) || dynamic_cast<const Mirel_Toggle*>(&h) ||
         dynamic_cast<const UI_LoopIcon*>(&h);
}

bool HighlightShows(BasePointerHandler& h) {
  if (auto* button = dynamic_cast<Mirel_Button*>(&h)) {
    Node* frame = button->m_Image.Get();
    if (frame) return frame != button->selectedMark.Get() && frame->ActiveInHierarchy();
    return button->M_Mask() && button->MaskGraphicShown();
  }
  if (auto* toggle = dynamic_cast<Mirel_Toggle*>(&h)) {
    Node* active = toggle->M_ActiveObj.Get();
    return active && active->ActiveInHierarchy();
  }
  if (auto* carousel = dynamic_cast<UI_LoopIcon*>(&h)) {
    Node* frame = carousel->m_Image.Get();
    return frame && frame->ActiveInHierarchy();
  }
  return false;
}

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

std::string Short(const std::string& path) {
  // Paths start with the canvas' long prefix; the page's own part says enough.
  static const std::string prefix = "Main/UIRoot/";
  return path.starts_with(prefix) ? path.substr(prefix.size()) : path;
}

}  // namespace

FocusWalker::FocusWalker(Engine& engine, PortalApp& app, LogCapture& log, Limits limits)
    : engine_(engine), app_(app), log_(log), limits_(limits) {}

// ---- gestures --------------------------------------------------------------------------------

bool FocusWalker::Play(const std::string& script, const std::function<void()>& onDump) {
  // A brisk swipe: the full travel of a step in three frames.
  ScriptPlayer player(engine_, ScriptSettings{.frameRate = 60, .swipeSeconds = 0.05f});
  if (onDump) player.SetHook(ScriptHook::Dump, [&](const std::string&, const auto&) { onDump(); });
  player.SetCondition(ScriptCondition::Idle, [this](const std::string&, std::string& p) { return app_.Idle(p); });
  player.SetCondition(ScriptCondition::Panel,
                      [this](const std::string& name, std::string& p) { return app_.PanelOnTop(name, p); });
  if (!player.LoadText(script, "walker")) return false;
  player.Play();
  return !player.Failed();
}

// A swipe, then the frames the page takes to bring the highlighted control into view (a scroll
// runs for up to half a second).
void FocusWalker::Swipe(int direction) {
  Play(fmt::format("swipe {}\nframes 2\n", kDirectionWords[direction]));
  for (int i = 0; i < 8; ++i) {
    const auto lit = HighlightedNodes();
    if (lit.size() != 1 || Visible(*lit[0])) break;
    Play("wait 0.1\n");
  }
}

// Waits (at most four seconds of the portal's time) until no notice shows: a notice left by an
// earlier tap would hide the notice of the next one.
void FocusWalker::WaitForNotices() {
  auto showing = [&] {
    for (RouteNotice* notice : engine_.GetScene().Root(Canvas::Glasses).GetComponentsInChildren<RouteNotice>())
      if (!notice->Shown().empty()) return true;
    const MessageToast* toast = app_.Parts().toast;
    return toast && toast->panel.Get() && toast->panel->ActiveInHierarchy();
  };
  for (int i = 0; i < 16 && showing(); ++i) Play("wait 0.25\n");
}

void FocusWalker::Tap() { Play("tap\n"); }

// The portal's time for what a gesture started (tweens, the stack's delayed broadcast); then, when
// a request or a picture is still under way, a wait for it in real seconds.
void FocusWalker::Settle() {
  Play("wait 0.4\n");
  std::string pending;
  if (app_.Idle(pending)) return;
  Play(fmt::format("await idle {}\nwait 0.3\n", limits_.settleSeconds));
}

// A long press, the return menu opens and is ready, the finger flicks left ("return") and lifts.
void FocusWalker::ReturnGesture() {
  Play("down 540 1170\nhold 1.6\ndump menu\nmove -60 0 over 0.2\nhold 0.2\nup\n", [this] {
    if (const UI_ReturnPanel* menu = app_.Parts().returnMenu; menu && menu->IsEnter) ++returnMenuShown_;
  });
  Settle();
}

// The same flicked right ("home").
void FocusWalker::HomeGesture() {
  Play("down 540 1170\nhold 1.6\nmove 60 0 over 0.2\nhold 0.2\nup\n");
  Settle();
}

// ---- what shows --------------------------------------------------------------------------------

UI_BasePanel* FocusWalker::Top() const {
  UIManager* manager = app_.Parts().manager;
  return manager ? manager->Top() : nullptr;
}

int FocusWalker::StackCount() const {
  UIManager* manager = app_.Parts().manager;
  return manager ? manager->StackCount() : 0;
}

std::string FocusWalker::PageId(const UI_BasePanel* page) const {
  if (!page) return "<none>";
  UIManager* manager = app_.Parts().manager;
  if (PageLoader* loader = manager ? manager->Pages() : nullptr) {
    for (const PageRow& row : loader->Table()) {
      if (loader->Loaded(row.id) == page) return row.id;
      // Rows kept once per instance (a hot list per ordering) are keyed by a small number.
      for (int key = 0; key < 16; ++key)
        if (loader->Loaded(row.id, std::to_string(key)) == page) return row.id;
    }
  }
  return "?" + page->PanelName();
}

std::vector<Node*> FocusWalker::HighlightedNodes() const {
  std::vector<Node*> out;
  Node& root = engine_.GetScene().Root(Canvas::Glasses);
  for (BasePointerHandler* h : root.GetComponentsInChildren<BasePointerHandler>())
    if (HighlightShows(*h)) out.push_back(&h->GetNode());
  return out;
}

std::vector<std::string> FocusWalker::Highlighted() const {
  std::vector<std::string> out;
  for (Node* n : HighlightedNodes()) out.push_back(Id(*n));
  std::sort(out.begin(), out.end());
  return out;
}

// Two controls may have the same path (the copies of a row template): the second one seen gets
// "#2" after its path, and so on. A control made in place of one destroyed (a list refilled) takes
// the name of the one it replaced, so the walk knows it as the same place on the page.
std::string FocusWalker::Id(const Node& node) const {
  const std::string path = node.Path();
  BasePointerHandler* handler = node.GetComponent<BasePointerHandler>();
  auto& slots = ids_[path];
  for (auto& slot : slots)
    if (handler && slot.control.Get() == handler) return slot.id;
  for (auto& slot : slots)
    if (!slot.control) {
      slot.control = Weak<BasePointerHandler>(handler);
      return slot.id;
    }
  slots.push_back({Weak<BasePointerHandler>(handler), slots.empty() ? path : fmt::format("{}#{}", path, slots.size() + 1)});
  return slots.back().id;
}

// The focused control. With one highlight it is that one; while a page shows more than one (a
// fault of its own, reported by CheckHighlight) it is the one that lit up by the last move, or the
// one focused before when nothing changed, so the walk still follows the focus.
std::string FocusWalker::State() const {
  const auto now = Highlighted();
  const std::set<std::string> lit(now.begin(), now.end());
  std::string focused;
  if (lit.size() == 1) {
    focused = *lit.begin();
  } else if (!lit.empty()) {
    std::vector<std::string> fresh;
    for (const auto& c : lit)
      if (!lit_.count(c)) fresh.push_back(c);
    if (fresh.size() == 1) focused = fresh[0];
    else if (fresh.empty() && lit.count(focused_)) focused = focused_;
  }
  if (focused.empty()) {
    focused = lit.empty() ? "<none>" : fmt::format("<{}:", lit.size());
    if (!lit.empty()) {
      for (const auto& c : lit) focused += " " + Short(c);
      focused += ">";
    }
  }
  lit_ = lit;
  focused_ = focused;
  return focused;
}

bool FocusWalker::Visible(const Node& node) const {
  if (!node.ActiveInHierarchy()) return false;
  const Vec2 size = engine_.GetScene().CanvasSize(Canvas::Glasses);
  Rect r = Intersect(node.WorldRect(), Rect{0, 0, size.x, size.y});
  for (const Node* n = node.Parent(); n && r.width > 0 && r.height > 0; n = n->Parent())
    if (auto* mask = n->GetComponent<RectMask>(); mask && mask->Enabled()) r = Intersect(r, n->WorldRect());
  return r.width > 1 && r.height > 1;
}

std::vector<Node*> FocusWalker::Focusables(const UI_BasePanel& page) const {
  std::vector<Node*> out;
  for (BasePointerHandler* h : page.GetNode().GetComponentsInChildren<BasePointerHandler>())
    if (IsFocusable(*h) && Visible(h->GetNode())) out.push_back(&h->GetNode());
  return out;
}

// What the wearer sees, as far as a tap can change it: every active node, with its text, and the
// selected state of every control. The status bar's clock and the carousel's own turning are left
// out: they change by themselves.
std::map<std::string, std::string> FocusWalker::Snapshot() const {
  std::map<std::string, std::string> out;
  const Node* statusBar = app_.Parts().statusBar;
  std::map<std::string, int> uses;
  std::function<void(const Node&)> visit = [&](const Node& n) {
    if (!n.ActiveInHierarchy() || &n == statusBar || n.GetComponent<UI_LoopIcon>()) return;
    std::string value = "on";
    if (auto* text = n.GetComponent<Text>()) value = text->text;
    if (auto* h = n.GetComponent<BasePointerHandler>()) value += h->isOn ? " [on]" : "";
    if (auto* toggle = n.GetComponent<Mirel_Toggle>()) value += toggle->m_IsOn ? " [toggled]" : "";
    const std::string path = n.Path();
    const int use = ++uses[path];
    out[use == 1 ? path : fmt::format("{}#{}", path, use)] = value;
    for (int i = 0; i < n.ChildCount(); ++i) visit(*n.Child(i));
  };
  visit(engine_.GetScene().Root(Canvas::Glasses));
  visit(engine_.GetScene().Root(Canvas::Phone));
  return out;
}

std::string FocusWalker::MediaState() const {
  MediaDevices& media = app_.Media();
  std::string s;
  if (media.HasPlayer()) s += media.Player().MediaPath() + (media.Player().IsPlaying() ? " playing" : " still");
  if (media.HasWeb()) s += " web " + media.Web().RequestedUrl();
  return s;
}

bool FocusWalker::OnPage(const std::string& id) const { return PageId(Top()) == id; }

// ---- faults --------------------------------------------------------------------------------------

PageWalk& FocusWalker::Report(const std::string& id) {
  for (auto& p : pages_)
    if (p.id == id) return p;
  pages_.push_back(PageWalk{.id = id});
  return pages_.back();
}

void FocusWalker::Fault(const std::string& page, WalkCheck check, std::string detail) {
  faults_.push_back(WalkFault{page, check, std::move(detail)});
}

void FocusWalker::CheckLog(const std::string& page, const std::string& step) {
  const size_t errors = log_.Count(LogLevel::Error);
  if (errors <= errorsSeen_) return;
  size_t index = 0;
  for (const LogLine& line : log_.Lines()) {
    if (line.level != LogLevel::Error) continue;
    if (index++ >= errorsSeen_) Fault(page, WalkCheck::NoErrorLog, step + ": " + line.text);
  }
  errorsSeen_ = errors;
}

void FocusWalker::CheckHighlight(const std::string& page, const std::string& step) {
  const auto lit = HighlightedNodes();
  if (lit.size() != 1) {
    std::string which;
    for (const Node* n : lit) which += " " + Short(Id(*n));
    Fault(page, WalkCheck::OneHighlight, fmt::format("{}: {} highlights{}", step, lit.size(), which));
    return;
  }
  const Node& node = *lit[0];
  if (!Visible(node)) Fault(page, WalkCheck::OneHighlight, step + ": the highlight is on a hidden control " + Short(Id(node)));
  const UI_BasePanel* top = Top();
  if (top && !node.IsDescendantOf(top->GetNode()))
    Fault(page, WalkCheck::OneHighlight, step + ": the highlight is off the page, on " + Short(Id(node)));
}

// ---- the walk -------------------------------------------------------------------------------------

bool FocusWalker::WalkFromHome() {
  auto homeShown = [&] {
    UI_BasePanel* top = Top();
    return top && top->IsEnter && PageId(top) == "home";
  };
  StepEngineUntil(engine_, homeShown, 60);
  if (!homeShown()) {
    Fault("home", WalkCheck::Restore, "the home page never showed after the login");
    return false;
  }
  Settle();
  CheckLog("home", "start");
  WalkPage("home", {});
  return true;
}

void FocusWalker::WalkPage(const std::string& id, const Way& way) {
  walked_.insert(id);
  Report(id).reachedBy = way.empty() ? "start" : fmt::format("{} > {}", way.back().page, Short(way.back().control));
  if (!IsFocusMode()) {
    Report(id).cursorPage = true;
    return;
  }
  const auto begun = std::chrono::steady_clock::now();
  const double nestedBefore = nestedSeconds_;
  Explore(id, way);
  TapAll(id, way);
  const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
  Report(id).seconds = total - (nestedSeconds_ - nestedBefore);
  nestedSeconds_ = nestedBefore + total;
}

void FocusWalker::Explore(const std::string& id, const Way& way) {
  Graph& graph = graphs_[id];
  auto& seen = seenControls_[id];
  auto& reached = reachedControls_[id];
  std::vector<std::string> reachedOrder;
  auto look = [&](const std::string& step) {
    CheckHighlight(id, step);
    CheckLog(id, step);
    if (const UI_BasePanel* top = Top())
      for (Node* n : Focusables(*top)) seen.insert(Id(*n));
    const std::string s = State();
    if (IsControlState(s) && reached.insert(s).second) reachedOrder.push_back(s);
    return s;
  };
  std::string current = look("on opening");
  if (graph.start.empty()) graph.start = current;

  int swipes = 0;
  auto budget = [&] { return limits_.swipesPerControl * static_cast<int>(std::max<size_t>(seen.size(), 4)) + 20; };
  bool left = false;
  while (swipes < budget() && !left) {
    // The nearest known state with a direction not tried yet, over the known moves.
    std::map<std::string, std::pair<std::string, int>> previous;
    std::deque<std::string> queue{current};
    std::set<std::string> visited{current};
    std::string target;
    int direction = -1;
    while (!queue.empty() && direction < 0) {
      const std::string s = queue.front();
      queue.pop_front();
      for (int d = 0; d < 4; ++d) {
        auto edge = graph.edges.find({s, d});
        if (edge == graph.edges.end()) {
          target = s;
          direction = d;
          break;
        }
        if (visited.insert(edge->second).second) {
          previous[edge->second] = {s, d};
          queue.push_back(edge->second);
        }
      }
    }
    if (direction < 0) break;
    std::vector<std::pair<int, std::string>> path;  // (direction, expected state)
    for (std::string s = target; s != current; s = previous[s].first) path.push_back({previous[s].second, s});
    std::reverse(path.begin(), path.end());
    path.push_back({direction, ""});
    for (const auto& [d, expected] : path) {
      const std::string from = current;
      Swipe(d);
      ++swipes;
      current = look(fmt::format("swipe {} from {}", kDirectionWords[d], Short(from)));
      graph.edges[{from, d}] = current;
      if (!OnPage(id)) {
        Fault(id, WalkCheck::SwipeStays,
              fmt::format("swipe {} from {} opened {}", kDirectionWords[d], Short(from), PageId(Top())));
        left = true;
        break;
      }
      if (!expected.empty() && current != expected) break;  // the move went elsewhere this time: plan again
    }
  }
  PageWalk& report = Report(id);
  report.swipes += swipes;
  report.controls = static_cast<int>(seen.size());
  report.reached = 0;
  report.unreached.clear();
  for (const auto& c : seen) {
    if (reached.count(c)) ++report.reached;
    else report.unreached.push_back(c);
  }
  for (const auto& c : report.unreached) Fault(id, WalkCheck::Reachable, "never highlighted: " + Short(c));

  // Dead ends: reached controls from which the known moves never lead back to the start.
  const std::string anchor = IsControlState(graph.start) ? graph.start : (reachedOrder.empty() ? "" : reachedOrder[0]);
  std::set<std::string> back{anchor};
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& [edge, to] : graph.edges)
      if (back.count(to) && back.insert(edge.first).second) grew = true;
  }
  report.deadEnds = 0;
  for (const auto& c : reached)
    if (!back.count(c)) {
      ++report.deadEnds;
      Fault(id, WalkCheck::Reachable, "dead end: no move leads back from " + Short(c));
    }
  report.budgetSpent = swipes >= budget();
  if (left) Reestablish(way, id);
}

bool FocusWalker::NavigateTo(const std::string& id, const std::string& control) {
  Graph& graph = graphs_[id];
  for (int attempt = 0, swipes = 0; attempt < 4 && swipes < 60; ++attempt) {
    std::string current = State();
    if (current == control) return true;
    std::map<std::string, std::pair<std::string, int>> previous;
    std::deque<std::string> queue{current};
    std::set<std::string> visited{current};
    while (!queue.empty() && !visited.count(control)) {
      const std::string s = queue.front();
      queue.pop_front();
      for (int d = 0; d < 4; ++d) {
        auto edge = graph.edges.find({s, d});
        if (edge != graph.edges.end() && visited.insert(edge->second).second) {
          previous[edge->second] = {s, d};
          queue.push_back(edge->second);
        }
      }
    }
    if (!visited.count(control)) return false;
    std::vector<std::pair<int, std::string>> path;
    for (std::string s = control; s != current; s = previous[s].first) path.push_back({previous[s].second, s});
    std::reverse(path.begin(), path.end());
    for (const auto& [d, expected] : path) {
      const std::string from = State();
      Swipe(d);
      ++swipes;
      const std::string now = State();
      graph.edges[{from, d}] = now;
      if (!OnPage(id)) return false;
      if (now != expected) break;
    }
  }
  return State() == control;
}

bool FocusWalker::Reestablish(const Way& way, const std::string& id) {
  if (OnPage(id)) return true;
  if (StackCount() > 1) HomeGesture();
  if (!OnPage("home")) return false;
  for (size_t i = 0; i < way.size(); ++i) {
    if (!NavigateTo(way[i].page, way[i].control)) return false;
    Tap();
    Settle();
    if (!OnPage(i + 1 < way.size() ? way[i + 1].page : id)) return false;
  }
  return OnPage(id);
}

void FocusWalker::TapAll(const std::string& id, const Way& way) {
  // Tap in the order the controls were reached; a copy, since walking deeper pages adds to the maps.
  const std::set<std::string> reachedSet = reachedControls_[id];
  std::vector<std::string> controls(reachedSet.begin(), reachedSet.end());
  for (size_t index = 0; index < controls.size(); ++index) {
    const std::string& control = controls[index];
    if (!OnPage(id) && !Reestablish(way, id)) {
      // The way here no longer leads here (a page on it changed): the rest stays untapped, listed.
      for (size_t rest = index; rest < controls.size(); ++rest)
        Report(id).notTapped.push_back(controls[rest] + "  (the way back to the page failed)");
      return;
    }
    if (!NavigateTo(id, control)) {  // the moves to it changed with the page's content
      Report(id).notTapped.push_back(control + "  (no known moves lead to it from " + Short(State()) + ")");
      continue;
    }
    const std::string step = "tap on " + Short(control);
    WaitForNotices();
    Play("wait 0.3\n");
    const auto quiet = Snapshot();
    Settle();
    const auto before = Snapshot();
    const std::string media = MediaState();
    const auto litBefore = Highlighted();
    UI_BasePanel* top = Top();
    const int count = StackCount();
    ++Report(id).taps;
    Tap();
    Settle();
    CheckLog(id, step);

    if (Top() != top || StackCount() != count) {
      const std::string child = PageId(Top());
      const bool cursor = !IsFocusMode();
      // The return check first, on the page just opened, as a user who changed their mind.
      ReturnGesture();
      CheckLog(id, "return from " + child);
      if (Top() != top) {
        ++Report(id).restoreFaults;
        Fault(id, WalkCheck::Restore,
              fmt::format("return from {} (opened by {}) left {} on top", child, Short(control), PageId(Top())));
        if (!Reestablish(way, id)) return;
        continue;
      }
      const auto litAfter = Highlighted();
      if (litAfter != litBefore) {
        ++Report(id).restoreFaults;
        Fault(id, WalkCheck::Restore,
              fmt::format("return from {}: the highlight is on {}, it was on {}", child, Short(State()), Short(control)));
      } else {
        lit_ = std::set<std::string>(litAfter.begin(), litAfter.end());
        focused_ = control;
      }
      if (walked_.count(child) || child.starts_with("?") || way.size() + 1 >= static_cast<size_t>(limits_.maxDepth))
        continue;
      // Open it again and walk it.
      if (!NavigateTo(id, control)) continue;
      Tap();
      Settle();
      if (PageId(Top()) != child) continue;
      Way deeper = way;
      deeper.push_back({id, control});
      if (cursor) {
        walked_.insert(child);
        Report(child).reachedBy = fmt::format("{} > {}", id, Short(control));
        Report(child).cursorPage = true;
      } else {
        WalkPage(child, deeper);
      }
      if (!OnPage(id)) ReturnGesture();
      CheckLog(child, "return to " + id);
      continue;  // the next control's turn comes back here when the deeper walk ended elsewhere
    }
    if (MediaState() != media) continue;  // it plays
    // What changed by itself while the page stood still is not the tap's doing.
    auto value = [](const std::map<std::string, std::string>& m, const std::string& path) {
      auto it = m.find(path);
      return it == m.end() ? std::string("<absent>") : it->second;
    };
    auto changedSince = [&](const std::map<std::string, std::string>& after) {
      std::set<std::string> paths;
      for (const auto* m : {&quiet, &before, &after})
        for (const auto& entry : *m) paths.insert(entry.first);
      for (const auto& path : paths)
        if (value(before, path) != value(after, path) && value(quiet, path) == value(before, path)) return true;
      return false;
    };
    bool changed = changedSince(Snapshot());
    if (!changed) {
      // Some answers come later (a song's marker flies to the badge first): look again.
      Play("wait 1.5\n");
      changed = changedSince(Snapshot());
    }
    if (!changed) {
      ++Report(id).inert;
      Fault(id, WalkCheck::TapEffect, step + " does nothing");
    }
    // The tap took the highlight elsewhere (a dialog, a rebuilt page): start the page afresh.
    if (State() != control && !way.empty()) {
      if (StackCount() > 1) HomeGesture();
      Reestablish(way, id);
    }
  }
}

// ---- the report ----------------------------------------------------------------------------------

std::string FocusWalker::Table(const std::vector<std::string>& tableRows) const {
  std::ostringstream out;
  out << fmt::format("{:<14} {:>8} {:>7} {:>9} {:>8} {:>5} {:>5} {:>7} {:>6} {:>5}  {}\n", "page", "controls", "reached",
                     "dead ends", "restore", "taps", "inert", "untapped", "swipes", "s", "reached by");
  for (const auto& p : pages_) {
    if (p.cursorPage) {
      out << fmt::format("{:<14} {:>8}  (a cursor screen: opened and returned from)  {}\n", p.id, "-", p.reachedBy);
      continue;
    }
    out << fmt::format("{:<14} {:>8} {:>7} {:>9} {:>8} {:>5} {:>5} {:>7} {:>6} {:>5.1f}  {}\n", p.id, p.controls, p.reached,
                       p.deadEnds, p.restoreFaults, p.taps, p.inert, p.notTapped.size(),
                       fmt::format("{}{}", p.swipes, p.budgetSpent ? "+" : ""), p.seconds,
                       p.reachedBy);
  }
  out << "(swipes+: the page's swipe budget ran out before every direction of every control was tried)\n";
  out << fmt::format("{:<14} the return menu showed on {} return gestures\n", "return_menu", returnMenuShown_);
  std::vector<std::string> missing;
  for (const auto& row : tableRows) {
    const bool walked = std::any_of(pages_.begin(), pages_.end(), [&](const PageWalk& p) { return p.id == row; });
    if (!walked && !(row == "return_menu" && returnMenuShown_ > 0)) missing.push_back(row);
  }
  if (!missing.empty()) {
    out << "not reached by a tap from the home page:";
    for (const auto& m : missing) out << " " << m;
    out << "\n";
  }
  std::map<std::pair<std::string, std::string>, std::vector<std::string>> grouped;
  for (const auto& f : faults_) grouped[{f.page, WalkCheckName(f.check)}].push_back(f.detail);
  for (const auto& p : pages_)
    for (const auto& c : p.notTapped) out << fmt::format("untapped {} {}\n", p.id, Short(c));
  for (const auto& [key, details] : grouped) {
    out << fmt::format("fault {} {} ({}x)\n", key.first, key.second, details.size());
    for (size_t i = 0; i < details.size() && i < 8; ++i) out << "    " << details[i] << "\n";
  }
  return out.str();
}

}  // namespace mirel
