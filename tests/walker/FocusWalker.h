#pragma once
// The focus walker: a test tool that drives a whole portal (PortalApp against the reference
// server) as a wearer does and checks the focus of every page it comes to.
//
// It starts on the home page and, on each page, walks the focus graph with real swipes through
// the touchpad recogniser: from the control the highlight is on it tries every direction not yet
// tried from a known control, going back over moves it already knows (so every row, every column
// and the ends are tried). Then it taps every control it reached. A tap that opens a page is
// answered at once by the return gesture (a long press flicked left), which must bring back the
// page below with the highlight on the tapped control; the opened page is then opened again the
// same way and walked in its turn, once per row of the page table. So every page is reached by
// the taps a user makes, in the state a user finds it.
//
// It checks, and records as faults, per page:
//   reachable      every visible focusable control of the page is highlighted by some swipe, and
//                  from every control reached some moves lead back to where the focus started
//                  (else it is a dead end);
//   one-highlight  after every swipe exactly one highlight shows, on a visible control;
//   swipe-stays    a swipe never changes the page;
//   tap-effect     a tap opens a page, plays, or changes what the glasses or the phone show (a
//                  toggle, a notice, a dialog), within two seconds of the portal's time;
//   restore        the return gesture brings back the page below with the highlight where it was;
//   no-error-log   no step logs an error.
// Playback screens steered by the cursor (no focus mode) are opened and returned from, not walked.
// While a page shows several highlights (itself a fault) the walk follows the one that lit up by
// the last move. Controls the walk reached but could not come back to for their tap (the moves
// changed, or the way to the page no longer led there) are listed as untapped.
//
//   FocusWalker walker(engine, app, log);
//   walker.WalkFromHome();
//   std::cout << walker.Table();

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/PortalApp.h"
#include "platform/engine/Engine.h"
#include "input/BasePointerHandler.h"
#include "platform/log/Log.h"
#include "platform/scene/Handle.h"

namespace mirel {

class Node;
class UI_BasePanel;

enum class WalkCheck { Reachable, OneHighlight, SwipeStays, TapEffect, Restore, NoErrorLog };
const char* WalkCheckName(WalkCheck check);

struct WalkFault {
  std::string page;    // the page table's row id ("home", "film_detail")
  WalkCheck check;
  std::string detail;  // what was seen, with the controls' paths
};

// What the walk found on one row of the page table.
struct PageWalk {
  std::string id;
  std::string reachedBy;   // how the walker came to the page
  bool cursorPage = false; // a playback screen steered by the cursor: opened and returned from only
  int controls = 0;        // visible focusable controls seen while walking
  int reached = 0;         // of those, highlighted by some swipe
  int deadEnds = 0;        // reached controls from which no known move leads back to the start
  int restoreFaults = 0;   // returns to this page that did not restore it
  int taps = 0;            // controls tapped
  int inert = 0;           // taps that did nothing
  int swipes = 0;
  bool budgetSpent = false; // the swipe budget ran out before every move was tried
  double seconds = 0;      // real seconds of its own walk (deeper pages not counted)
  std::vector<std::string> unreached;  // the controls never highlighted
  std::vector<std::string> notTapped;  // reached once, but the moves to them changed before their tap
};

class FocusWalker {
 public:
  // Limits of one walk, in real seconds (waits for replies) and in steps (bounded exploration).
  struct Limits {
    double settleSeconds = 20;  // one await for the portal to be idle
    int maxDepth = 6;           // taps from the home page
    int swipesPerControl = 5;   // exploration budget per control of a page
  };

  FocusWalker(Engine& engine, PortalApp& app, LogCapture& log, Limits limits);
  FocusWalker(Engine& engine, PortalApp& app, LogCapture& log) : FocusWalker(engine, app, log, Limits{}) {}

  // Waits for the home page after the host's login, then walks it and every page its taps open.
  // False (with a fault of the home page) when the home page never showed.
  bool WalkFromHome();

  const std::vector<PageWalk>& Pages() const { return pages_; }
  const std::vector<WalkFault>& Faults() const { return faults_; }
  // The printed report: a table of the pages (controls, reached, dead ends, restore faults, taps,
  // inert taps), the rows of the page table never reached, and the faults, one line each.
  std::string Table(const std::vector<std::string>& tableRows) const;

  // The row id of a page on the stack ("?Name" when it is on no row).
  std::string PageId(const UI_BasePanel* page) const;
  // The controls whose highlight shows on the glasses, by their ids (Id).
  std::vector<std::string> Highlighted() const;
  std::vector<Node*> HighlightedNodes() const;
  // A control's name in the walk: its path, with "#2", "#3" ... for later controls of the same path.
  std::string Id(const Node& node) const;
  // Return gestures during which the return menu showed.
  int ReturnMenuShown() const { return returnMenuShown_; }

 private:
  // One hop of the way from the home page: on page `page`, tap the control `control`.
  struct Hop {
    std::string page;
    std::string control;
  };
  using Way = std::vector<Hop>;
  // The moves learnt on a page: (control, direction) -> control reached.
  struct Graph {
    std::map<std::pair<std::string, int>, std::string> edges;
    std::string start;
  };

  // ---- gestures (real touches through the recogniser, stepped as fast as the machine goes) ----
  bool Play(const std::string& script, const std::function<void()>& onDump = {});
  void Swipe(int direction);
  void Tap();
  void ReturnGesture();
  void HomeGesture();
  void Settle();
  void WaitForNotices();

  // ---- what shows ---------------------------------------------------------------------------
  UI_BasePanel* Top() const;
  int StackCount() const;
  // The focused control's id, or "<none>" / "<N: a b ...>" when it cannot be told.
  std::string State() const;
  std::vector<Node*> Focusables(const UI_BasePanel& page) const;
  bool Visible(const Node& node) const;
  std::map<std::string, std::string> Snapshot() const;  // path -> shown text or "on"
  std::string MediaState() const;

  // ---- the walk -----------------------------------------------------------------------------
  PageWalk& Report(const std::string& id);
  void Fault(const std::string& page, WalkCheck check, std::string detail);
  void CheckLog(const std::string& page, const std::string& step);
  void CheckHighlight(const std::string& page, const std::string& step);
  void WalkPage(const std::string& id, const Way& way);
  void Explore(const std::string& id, const Way& way);
  void TapAll(const std::string& id, const Way& way);
  // Swipes along the known moves of the page until the highlight is on `control`.
  bool NavigateTo(const std::string& id, const std::string& control);
  // Brings the page back from the home page along `way` (the page's own way); false when a hop
  // did not open its page.
  bool Reestablish(const Way& way, const std::string& id);
  bool OnPage(const std::string& id) const;

  Engine& engine_;
  PortalApp& app_;
  LogCapture& log_;
  Limits limits_;
  size_t errorsSeen_ = 0;
  std::vector<PageWalk> pages_;
  std::vector<WalkFault> faults_;
  std::map<std::string, Graph> graphs_;
  std::set<std::string> walked_;
  std::map<std::string, std::set<std::string>> seenControls_;
  std::map<std::string, std::set<std::string>> reachedControls_;
  struct Slot {
    Weak<BasePointerHandler> control;
    std::string id;
  };
  mutable std::map<std::string, std::vector<Slot>> ids_;  // per path, the controls seen there
  int returnMenuShown_ = 0;
  mutable std::set<std::string> lit_;  // the highlights at the last look
  mutable std::string focused_;
  double nestedSeconds_ = 0;
};

}  // namespace mirel
