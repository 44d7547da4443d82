#pragma once
// A small panel of screen elements of which one shows at a time (news items, hints): the layout
// lists them in `M_Contents` and binds Show(index) to what chooses one.
//
//   news->Show(2);   // element 2 only; an index outside the list hides them all

#include <vector>

#include "platform/scene/BehaviourRegistry.h"

namespace mirel {

class UI_NewsPanel : public Behaviour {
  MIREL_BEHAVIOUR(UI_NewsPanel)
 public:
  std::vector<NodeRef> M_Contents;

  static void DeclareFields(Fields<UI_NewsPanel> f) { f.Field("M_Contents", &UI_NewsPanel::M_Contents); }

  void Show(int index);
};

}  // namespace mirel
