#pragma once
// The page table: every page of the glasses is one row, and one generic loader (PageLoader)
// builds any of them. A page is a folder of its own under src/ (its behaviour classes) with its
// layouts under assets/layouts/<area>/; the table of the portal lives in src/app/PortalPages.cpp.
//
//   {.id = "home", .layout = "home/main_panel", .field = "mainPanel", .lifetime = PageLifetime::Kept,
//    .behaviour = "UI_MainPanel", .registerBehaviours = RegisterHomeBehaviours},
//
// A kept page is loaded once at start-up, hidden, and stays; a page destroyed on pop is loaded
// when it is opened and destroyed when it leaves the stack, so the next opening starts fresh.

#include <string>
#include <vector>

namespace mirel {

enum class PageLifetime {
  Kept,            // loaded at start-up (hidden) and kept
  DestroyedOnPop,  // loaded when opened, destroyed when popped
  // Loaded when first opened and kept; a row of this kind may be loaded more than once, one
  // page per instance key (the hot list once per ordering), see PageLoader::Load.
  OnDemand,
};

// Where the page's root goes: among the pages (under the status bar), or over the pages and
// the status bar (the overlays: the return menu, the login prompt).
enum class PageLayer { Pages, Overlay };

struct PageRow {
  std::string id;      // the name the stack opens it by ("home", "return_menu")
  std::string layout;  // layout asset under assets/layouts, without ".json" ("home/main_panel")
  // The UIManager field that holds the page (by its declared name, "mainPanel"); empty for a
  // page the stack holds no field for.
  std::string field;
  PageLifetime lifetime = PageLifetime::Kept;
  // The behaviour class on the layout's root: UI_BasePanel or a class derived from it.
  std::string behaviour = "UI_BasePanel";
  // Registers the behaviour classes the page's layouts name (its folder's classes); may be null.
  void (*registerBehaviours)() = nullptr;
  PageLayer layer = PageLayer::Pages;
};

using PageTable = std::vector<PageRow>;

}  // namespace mirel
