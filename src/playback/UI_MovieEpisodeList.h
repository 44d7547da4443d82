#pragma once
// The episode list shown over the video on the movie screen: one button per episode of the open
// film, by number or by name (the layout's item template decides), a page at a time with
// previous / next page buttons. A click hands the episode to the handler given with the
// contents; the playing episode is highlighted.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/BehaviourRegistry.h"
#include "services/Data_Film.h"
#include "services/Data_FilmContent.h"

namespace mirel {

class UI_MovieEpisodeList : public Behaviour {
  MIREL_BEHAVIOUR(UI_MovieEpisodeList)
 public:
  NodeRef itemsRoot;      // where the episode buttons go
  std::string itemTemplate = "EpisodeItem";  // a template of the layout: a Mirel_Button with a child "Text"
  NodeRef prevPage;
  NodeRef nextPage;
  int pageSize = 10;
  bool byName = false;    // buttons show the episode names (else "第N集")
  // A full-screen shade under the list, shown with it: the video and its controls (the playing
  // episode's title too) sink behind the dialog.
  NodeRef dim;

  static void DeclareFields(Fields<UI_MovieEpisodeList> f) {
    f.Field("itemsRoot", &UI_MovieEpisodeList::itemsRoot)
        .Field("itemTemplate", &UI_MovieEpisodeList::itemTemplate)
        .Field("prevPage", &UI_MovieEpisodeList::prevPage)
        .Field("nextPage", &UI_MovieEpisodeList::nextPage)
        .Field("pageSize", &UI_MovieEpisodeList::pageSize)
        .Field("byName", &UI_MovieEpisodeList::byName)
        .Field("dim", &UI_MovieEpisodeList::dim);
  }

  using ItemClick = std::function<void(const std::shared_ptr<Data_FilmContent>&)>;
  // `history`: the episode number (from 1) watched last.
  void SetFilmContents(const std::vector<Data_FilmContentPtr>& contents, ItemClick onClick,
                       const std::shared_ptr<Data_Film>& film, int history);
  // Shows the page holding episode `index` (from 0) and marks it.
  void SetPage(int index);
  void OnEnter();
  void OnExit();
  bool Shown() const;
  int Page() const { return page_; }
  int ItemCount() const { return static_cast<int>(contents_.size()); }
  // Clicks the button of episode `index` when it is on the page shown (tests and scripts).
  bool ClickEpisode(int index);

  void Start() override;

 private:
  void Build();
  void ShowPage(int page);
  std::vector<Data_FilmContentPtr> contents_;
  ItemClick onClick_;
  std::vector<NodeHandle> items_;
  int page_ = 0;
  int marked_ = -1;
  bool bound_ = false;
};

}  // namespace mirel
