/*
 * Opens karaoke pages and songs for other pages and keeps no state of its own: pages go through
 * the panel stack in UIManager::Instance, songs through a CallBackMgr slot. A singer travels from
 * ShowSinger's request into OpenSinger, which loads a new page with OpenFresh and then fills it.
 * FlyToBadge animates a marker to a badge and leaves the counting to CountUp, which uses the
 * badge's text as its counter.
 */
#include "ktv/KtvPages.h"

#include "core/CallBackMgr.h"
#include "ktv/UI_SingerContents.h"
#include "platform/log/Log.h"
#include "services/BaseAsset.h"
#include "services/ktv/DataHeader_NewKTV.h"
#include "shell/PageLoader.h"
#include "shell/UIManager.h"

namespace mirel::KtvPages {

UI_BasePanel* OpenFresh(const char* id) {
  if (!UIManager::Instance) {
    Log::Error("karaoke: no panel stack to open \"{}\" from", id);
    return nullptr;
  }
  return UIManager::Instance->OpenFreshPage(id);
}

void OpenRequestDesk() {
  Log::Debug("显示点歌台界面");
  if (UIManager::Instance) {
    UIManager::Instance->Show_UIShipindg();
  } else {
    Log::Error("karaoke: no panel stack to open the request desk from");
  }
}

void OpenSinger(const JsonDataDecode::SingerContentsPtr& data) {
  if (!data) {
    Log::Error("karaoke: no singer to show");
    return;
  }
  UI_BasePanel* page = OpenFresh(kPageKtvSinger);
  // OpenFresh returns the base panel type, so the cast finds out whether this page can take a
  // singer. A null page is kept apart from a wrong one, as only the latter is reported here.
  if (auto* singer = page ? dynamic_cast<UI_SingerContents*>(page) : nullptr) {
    singer->InitUI(data);
  } else if (page) {
    Log::Error("karaoke: the singer page row has no UI_SingerContents");
  }
}

ReplyHandle ShowSinger(const TaskOwnerPtr& owner, const std::string& code) {
  return DataHeader_NewKTV::SingerContent(owner, [](JsonDataDecode::SingerContentsPtr page) {
    // The check guards only the log line; a null reply still goes on to OpenSinger, which logs it
    // and stops.
    if (page) Log::Debug("{}={}={}", page->id, page->name, page->musicList.size());
    OpenSinger(page);
  }, code);
}

ReplyHandle TrackSongRequest(ReplyHandle request) {
  // The stack watches the request; the caller keeps the handle that may cancel it.
  if (UIManager::Instance) UIManager::Instance->TrackSongRequest(request.Observe());
  return request;
}

void PlaySong(int songId, const std::string& name) {
  auto asset = std::make_shared<BaseAsset>();
  asset->type = AssetType::KTV;
  asset->id = songId;
  asset->contentId = std::to_string(songId);
  asset->name = name;
  asset->contentName = name;
  CallBackMgr::Invoke(CallBackMgr::ShowAssetContentPanel, "ShowAssetContentPanel", asset);
}

}  // namespace mirel::KtvPages

#include <charconv>

#include "platform/scene/Text.h"
#include "platform/tween/TweenService.h"

namespace mirel::KtvPages {

namespace {
void CountUp(Text* badgeText) {
  if (!badgeText) return;
  int n = 0;
  const std::string& t = badgeText->text;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
  // from_chars stops at the first character it can't use, so the end test is what rejects a text
  // such as "12 songs": n goes back to 0 and the badge shows 1. "12" becomes 13, and an empty text
  // becomes 1.
  if (ec != std::errc() || end != t.data() + t.size()) n = 0;
  badgeText->text = std::to_string(n + 1);
}
}  // namespace

void FlyToBadge(Behaviour& page, const Node* marker, const Node& from, const Node* badge, Text* badgeText) {
  TweenService* tweens = page.HasScene() ? page.Services().tweens : nullptr;
  if (!marker || !badge || !tweens) {
    CountUp(badgeText);
    return;
  }
  Node* fly = Node::Instantiate(*marker, &page.GetNode());
  if (!fly) {
    CountUp(badgeText);
    return;
  }
  fly->SetActive(true);
  fly->SetAsLastSibling();
  fly->SetPosition(from.Position());
  NodeHandle flying = fly->Handle();
  NodeHandle text = badgeText ? badgeText->GetNode().Handle() : NodeHandle();
  // Handles are captured instead of pointers because either node may be gone when the move ends.
  // Each is looked up on its own, so the count still grows if the marker has already disappeared.
  tweens->DOMove(fly, badge->Position(), kFlySeconds).SetOwner(page.Owner()).OnComplete([flying, text]() mutable {
    if (Node* n = flying.Get()) n->Destroy();
    if (Node* t = text.Get()) CountUp(t->GetComponent<Text>());
  });
}

}  // namespace mirel::KtvPages
