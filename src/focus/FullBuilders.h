#pragma once
// The row builders of the panel focus manager (Touch_Full), as plain functions over a page's
// root, so a page can build its rows itself and hand them over (Touch_Full::Apply) or let its
// manager run the builder by name. Each reads the page by fixed child paths (StrPath.h and the
// names below) and returns the rows, the number of title rows and where the focus goes.
//
//   FullLayout rows = FullGenericRows(page, StrPath::HOTchildTitlePath, StrPath::HOTchildContentPath,
//                                     TitleRows::OneRow, touch->columnCount);
//   touch->Apply(rows);
//
// "Cut into rows" means the controls in tree order in rows of `columnCount` (the last shorter).
// A path that finds nothing gives no rows for that part and is logged once per build.

#include <string_view>

#include "focus/FocusPos.h"
#include "focus/FocusRows.h"

namespace mirel {

class Node;

// Where the focus goes after the rows are taken.
enum class FullFocus {
  EnterPos,     // enter the control at the manager's `pos` (kept)
  EnterAt,      // `pos` = `at`, entered
  KeepOrReset,  // the generic build's rule: keep `pos` when inside (or after asking for more), else (0,0) unentered
  NotEntered,   // `pos` = `at` (when set by the builder), nothing entered
  Keep,         // nothing entered, `pos` untouched
};

struct FullLayout {
  FocusRows rows;
  int contentLine = 0;  // the first rows that are title rows
  FullFocus focus = FullFocus::EnterPos;
  FocusPos at{0, 0};
  bool initialised = true;  // the search builders leave the manager unbuilt
};

// How the title area gives its rows: all its controls as one row (hidden ones included), or one
// row per visible child (hidden controls included, empty children skipped).
enum class TitleRows { OneRow, PerChild };

// The generic build: title rows from `titlePath`, then the visible controls under `contentPath`
// cut into rows. Empty paths mean the default ones ("Panel/Content/Items", "Panel/Content/content").
FullLayout FullGenericRows(const Node& page, std::string_view titlePath, std::string_view contentPath, TitleRows titles,
                           int columnCount);
// The karaoke history: row 0 = every control under "Panel/Typebuttons" (hidden ones included),
// then "SongList/PlayAll" and "SongList/DelAll"; the controls under "SongList/SongItems" cut.
FullLayout FullKTVRecordRows(const Node& page, int columnCount);
// The user page: one row of every visible control; focus (0,0).
FullLayout FullUserPanelRows(const Node& page);
// The app detail page: under "Contents", row 0 = the first control, row 1 = the others.
FullLayout FullAppContentRows(const Node& page);
// The enlarged screenshots: ["Complete"], ["Left_Btn", "Right_Btn"]; focus (1,1).
FullLayout FullAppEnlargeRows(const Node& page);
// The topics entry page: its controls (hidden ones included), the first three and the next three.
FullLayout FullSpecialEntryRows(const Node& page);
// One topic: one row of the visible controls under "Panel/ContentPanel/itemRoot".
FullLayout FullSpecialDetailsRows(const Node& page);
// The episode-name and chapter pickers: for each child of the page's first child, its controls
// (hidden ones included) cut into rows when there are at least `columnCount`, else one row per
// control; focus (0,0).
FullLayout FullReadListRows(const Node& page, int columnCount);
// The episode-index picker: one row per child of the page's first child (hidden controls
// included, empty children skipped).
FullLayout FullTVListIndexRows(const Node& page);
// The score dialog: as the index picker; focus (1,1).
FullLayout FullScoreRows(const Node& page);
// The chapter page: the visible controls of child 0 of the first child cut into rows (none when
// fewer than `columnCount`), then one row per control under its child 1 (hidden ones included).
FullLayout FullReadSectionRows(const Node& page, int columnCount);
// The search input page: for each child, its visible controls cut when more than `columnCount`,
// else one row; focus (1,0) unentered, left unbuilt.
FullLayout FullSearchInputRows(const Node& page, int columnCount);
// Search suggestions: the controls under the page's first child cut into rows; unentered.
FullLayout FullSearchSameRows(const Node& page, int columnCount);
// Search results: one row per child of "Panel"'s child 0, then the controls under its child 1 cut.
FullLayout FullSearchContentRows(const Node& page, int columnCount);
// Karaoke search results: all controls of the page cut into rows; unentered.
FullLayout FullSearchKTVRows(const Node& page, int columnCount);
// The singer page: ["PlayAll", "OrderList"], then the controls under "SongList" cut; focus
// (1,0) when a song row exists.
FullLayout FullSingerRows(const Node& page, int columnCount);
// The reading recommendation page: per child a row; a child "TuiJianWei" first gives its first
// control a row of its own ("TypeName" is moved to the front of it first).
FullLayout FullReadRecommendRows(Node& page);

// The controls on the first node named `name` at or below `node` (breadth first); none when no
// such node holds one.
FocusRow NamedControls(const Node& node, std::string_view name);

}  // namespace mirel
