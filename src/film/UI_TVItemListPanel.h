#pragma once
// The paged episode list of the film detail page, labelled by number or, with ShowContentName,
// by name. A page shows M_MaxItemCount episodes on the episode buttons under `itemsRoot`
// (collected on first use, tree order; the layout lays them out in two rows of five), with the
// page number as "current/count" and the previous / next page controls (`last`, `next`), each
// shown only where there is a page to go to.
//
//   list->SetFilmContents(film->M_Contents, [page](const Data_FilmContentPtr& e) { ... }, film, history);
//   list->OnEnter();              // shows the list
//   list->SetPage(history - 1);   // the page of the current episode, its button highlighted
//   list->OnButtonClick(+1);      // next page (the next control's click; -1 for previous)
//
// Pages count from 1 (`currentIndex`); `currentChildIndex` is the page of the current episode
// and `childPos` its place on that page. The list's focus manager (`touch_Full`, the Touch_Full
// on its own node) holds the focus while it is shown; turning to the first or the last page tells
// it which pager controls remain, so the focus leaves one that has just been hidden.

#include <functional>
#include <string>
#include <vector>

#include "film/UI_FilmItemBtn.h"
#include "focus/Touch_Full.h"
#include "platform/scene/Text.h"
#include "services/Data_Film.h"
#include "shell/UI_BasePanel.h"

namespace mirel {

class UI_TVItemListPanel : public UI_BasePanel {
  MIREL_BEHAVIOUR(UI_TVItemListPanel)
 public:
  int currentIndex = 1;
  int maxCount = 3;
  Ref<Text> indexTex;
  std::vector<Ref<UI_FilmItemBtn>> mBtns;
  int M_MaxItemCount = 20;
  int currentChildIndex = 1;
  int childPos = 0;
  Ref<BasePointerHandler> last, next;
  std::vector<Data_FilmContentPtr> M_FilmContents;
  std::function<void(const Data_FilmContentPtr&)> M_FilmClickEvent;
  bool ShowContentName = false;
  Data_FilmPtr Film;
  Ref<Touch_Full> touch_Full;
  NodeRef itemsRoot;                 // the episode buttons' container

  static void DeclareFields(Fields<UI_TVItemListPanel> f) {
    UI_BasePanel::DeclareFields(f);
    f.Field("indexTex", &UI_TVItemListPanel::indexTex)
        .Field("M_MaxItemCount", &UI_TVItemListPanel::M_MaxItemCount)
        .Field("last", &UI_TVItemListPanel::last)
        .Field("next", &UI_TVItemListPanel::next)
        .Field("ShowContentName", &UI_TVItemListPanel::ShowContentName)
        .Field("touch_Full", &UI_TVItemListPanel::touch_Full)
        .Field("itemsRoot", &UI_TVItemListPanel::itemsRoot);
  }

  void SetFilmContents(const std::vector<Data_FilmContentPtr>& contents,
                       std::function<void(const Data_FilmContentPtr&)> clickEvent, const Data_FilmPtr& data_Film,
                       int history);
  // Shows page `index` (from 0).
  void ShowItems(int index);
  // The page of episode position `n` (from 0), with that episode's button highlighted.
  void SetPage(int n);
  void OnButtonClick(int offset);
  void OnContentClick(const Data_FilmContentPtr& content);

  std::vector<Ref<UI_FilmItemBtn>>& Buttons();
  // The list's focus manager (looked up on first use).
  Touch_Full* TouchFull();
  // The label an episode shows.
  std::string LabelOf(const Data_FilmContent& content) const;

  void Awake() override;
  void OnDestroy() override;

 private:
  void ShowIndexText();
  bool collected_ = false;
  bool bound_ = false;
};

}  // namespace mirel
