#pragma once
// A singer tile (the KTV search page, the KTV home, the search page): portrait and name; a click
// asks for the singer's page and opens it (a fresh page for every singer opened). The tile's own
// node carries the Mirel_Button that is clicked.

#include <memory>
#include <string>

#include "controls/PosterRequest.h"
#include "platform/scene/BehaviourRegistry.h"
#include "platform/scene/Image.h"
#include "platform/scene/Text.h"
#include "services/BaseAsset.h"
#include "services/ktv/Search_Singer.h"

namespace mirel {

class SingerItem : public Behaviour {
  MIREL_BEHAVIOUR(SingerItem)
 public:
  int id = 0;
  std::string code;
  Ref<Image> singerHead;
  Ref<Text> singerName;
  JsonDataDecode::Search_SingerPtr data;

  static void DeclareFields(Fields<SingerItem> f) {
    f.Field("singerHead", &SingerItem::singerHead).Field("singerName", &SingerItem::singerName);
  }

  void InitUI(const JsonDataDecode::Search_SingerPtr& singer);
  void InitUI(const std::shared_ptr<BaseAsset>& asset);
  void OnClickEvnet();
  void OnClickMore();

  void Awake() override;
  void OnDestroy() override;

 private:
  void Show(const std::string& name, const std::string& picture);
  PosterRequest portrait_;
};

}  // namespace mirel
