#pragma once
// A tab switcher: `tabs` and `contents` of equal length; ShowContent(index) shows every tab but
// tab `index` (its button gives way to its content) and only content `index`.

#include <vector>

#include "platform/scene/BehaviourRegistry.h"
#include "platform/log/Log.h"

namespace mirel {

class UI_MovieContentPanel : public Behaviour {
  MIREL_BEHAVIOUR(UI_MovieContentPanel)
 public:
  std::vector<NodeRef> tabs;
  std::vector<NodeRef> contents;

  static void DeclareFields(Fields<UI_MovieContentPanel> f) {
    f.Field("tabs", &UI_MovieContentPanel::tabs).Field("contents", &UI_MovieContentPanel::contents);
  }

  void ShowContent(int index) {
    if (tabs.size() != contents.size()) {
      Log::Error("UI_MovieContentPanel: {} tabs but {} contents", tabs.size(), contents.size());
      return;
    }
    for (size_t i = 0; i < tabs.size(); ++i) {
      const bool chosen = static_cast<int>(i) == index;
      if (Node* t = tabs[i].Get()) t->SetActive(!chosen);
      if (Node* c = contents[i].Get()) c->SetActive(chosen);
    }
  }
};

}  // namespace mirel
