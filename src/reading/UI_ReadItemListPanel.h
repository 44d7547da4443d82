#pragma once
// The paged chapter list of a fiction, shown over the fiction detail page and over the reader.
// A page shows M_MaxItemCount chapters (20) by name on the chapter buttons under `itemRoot`, three
// to a row (the buttons are collected on first use, in tree order), with the page number as
// "current/count" and the previous / next page controls (`last`, `next`), each shown only where
// there is a page to go to.
//
//   list->SetReadContents(fiction->M_Contents, [page](const Data_ReadContentPtr& c) { ... }, fiction, 1);
//   list->OnEnter();     // shows the list
//   list->SetPage(7);    // the page of chapter position 7 (from 0), its button highlighted
//   list->OnButtonClick(+1);
//
// Its focus (the Touch_Full on its own node): the rows the layout names (the page base's
// `focusRows`: one node per row of chapter buttons, then the pager), rebuilt from the visible controls whenever the page
// changes while the list is shown.

#include <functional>
#include <string>
#include <vector>

#include "film/UI_FilmItemBtn.h"
#include "focus/Touch_Full.h"
#include "platform/scene/Text.h"
#include "services/Data_Read.h"
#include "shell/UI_BasePanel.h"

namespace mirel {

class UI_ReadItemListPanel : public UI_BasePanel {
  MIREL_BEHAVIOUR(UI_ReadItemListPanel)
 public:
  static constexpr int kColumns = 3;      // chapter buttons in a row
  static constexpr float kRowHeight = 100;

  int currentIndex = 1;  // page shown, from 1
  int maxCount = 3;      // number of pages
  Ref<Text> indexTex;
  std::vector<Ref<UI_FilmItemBtn>> mBtns;
  NodeRef itemRoot;
  NodeRef content;
  int M_MaxItemCount = 20;
  Ref<Touch_Full> touch_Full;
  std::vector<Data_ReadContentPtr> M_FilmContents;
  std::function<void(const Data_ReadContentPtr&)> M_FilmClickEvent;
  Ref<BasePointerHandler> last, next;
  Data_ReadPtr Read;

  static void DeclareFields(Fields<UI_ReadItemListPanel> f) {
    UI_BasePanel::DeclareFields(f);
    f.Field("indexTex", &UI_ReadItemListPanel::indexTex)
        .Field("itemRoot", &UI_ReadItemListPanel::itemRoot)
        .Field("content", &UI_ReadItemListPanel::content)
        .Field("M_MaxItemCount", &UI_ReadItemListPanel::M_MaxItemCount)
        .Field("touch_Full", &UI_ReadItemListPanel::touch_Full)
        .Field("last", &UI_ReadItemListPanel::last)
        .Field("next", &UI_ReadItemListPanel::next);
  }

  UI_ReadItemListPanel() {
    EnterTime = 0.5f;
    Hidelast = true;
  }

  void SetReadContents(const std::vector<Data_ReadContentPtr>& contents,
                       std::function<void(const Data_ReadContentPtr&)> clickEvent, const Data_ReadPtr& data_Read,
                       int history);
  // Shows page `index` (from 0).
  void ShowItems(int index);
  // The page of chapter position `n` (from 0), with that chapter's button highlighted.
  void SetPage(int n);
  void OnButtonClick(int offset);
  void OnContentClick(const Data_ReadContentPtr& content);
  void OnEnter() override;

  std::vector<Ref<UI_FilmItemBtn>>& Buttons();
  Touch_Full* TouchFull();
  // The labels of the buttons shown, in order (for tests and the focus).
  std::vector<std::string> ShownLabels();
  std::string PageText() const;
  float ItemRootHeight() const;
  bool Shown() const { return GetNode().ActiveSelf(); }

  void Awake() override;
  void OnDestroy() override;

 private:
  void ShowIndexText();
  // The focus rows again from the visible controls, the focus at `at` (row, column).
  void BuildFocus(FocusPos at);
  bool collected_ = false;
  bool bound_ = false;
};

}  // namespace mirel
