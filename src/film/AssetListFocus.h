#pragma once
// The focus rows of a category page (films, fiction, apps, the karaoke home), made from the
// page's blocks when its loads have finished: it sits beside the page's TouchMove and, while the
// page is shown in focus mode, rebuilds that manager's rows on every AssetsLoadSucceed.
//
//   {"type": "TouchMove", "minY": 200, "maxY": 860},
//   {"type": "AssetListFocus", "focusJumps": "kind"}
//
// Rows, from the children of the manager's node in order: each child's visible controls; in the
// recommendation block ("TuiJianWei") the phone tile "PhButton" comes first and the block's kind
// tile "TypeName" forms a row of its own above it; 6 controls are two rows of 3 (one row of 6 in
// "Type_tow" and "HotSingers"), 8 controls two rows of 4, any other count one row. A content line
// (IContentLine) whose items are not made yet is waited for in steps of 0.05 s; a rebuild started
// while one waits replaces it.
//
// The focus stays on the position it had (the kind the user picked in row 0); on the karaoke
// home it starts on (1,0). A move onto (0,0) lands on the selected kind of row 0 (its `isOn`
// control), except on the karaoke home. The jump table is the kind's ("Movie" for films, "KTV"
// for karaoke, "Other" for the rest) unless `focusJumps` names one ("" for none).

#include <string>

#include "core/AssetType.h"
#include "focus/FocusLayout.h"
#include "focus/TouchMove.h"
#include "platform/scene/BehaviourRegistry.h"
#include "platform/time/Routine.h"
#include "platform/time/TimerService.h"

namespace mirel {

// The rows of the page under `page` as described above, or none while a content line waits
// (`waiting` is then the index of that child).
struct AssetListRows {
  FocusRows rows;
  int waiting = -1;
};
AssetListRows AssetListFocusRows(Node& page);

// The jump table of a category page of `kind`: "kind" is the kind's own, else a table by name.
std::string AssetListJumpsName(AssetType kind, const std::string& focusJumps);

class AssetListFocus : public Behaviour {
  MIREL_BEHAVIOUR(AssetListFocus)
 public:
  Ref<TouchMove> touchMove;  // the manager it builds for; the one on its own node when not set
  std::string focusJumps = "kind";
  AssetType kind = AssetType::Null;  // the kind of the last build

  static void DeclareFields(Fields<AssetListFocus> f) {
    f.Field("touchMove", &AssetListFocus::touchMove).Field("focusJumps", &AssetListFocus::focusJumps);
  }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Rebuilds the manager's rows for a page of `mType`; spreads over frames while a content line
  // is still empty.
  void Build(AssetType mType);
  bool IsBuilding() const { return build_.Running(); }

 private:
  Routine Run(AssetType mType);
  RoutineHandle build_;
};

}  // namespace mirel
