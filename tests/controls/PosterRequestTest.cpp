#include "controls/PosterRequest.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "ControlStage.h"
#include "controls/Mirel_RecordItem.h"
#include "controls/SubItemButton.h"
#include "platform/http/HttpTransport.h"
#include "platform/image/PictureCodec.h"
#include "platform/image/PictureDecoder.h"
#include "imagecache/SpriteCacheManager.h"
#include "support/StepUntil.h"

namespace mirel {
namespace {

using testing_controls::ControlStage;
namespace fs = std::filesystem;

// A transport that answers only when told: Answer(url) sends the PNG of that address (or a 404)
// in the next Pump.
class HeldTransport : public HttpTransport {
 public:
  // Keeps the callback under its address without calling it. A second request for the same address
  // before an answer replaces the first callback, so each test uses distinct addresses.
  HttpRequestHandle Send(HttpRequest request, HttpCallback callback) override {
    HttpRequestHandle handle(next_++);
    held_[request.url] = std::move(callback);
    return handle;
  }
  bool Cancel(HttpRequestHandle) override { return false; }
  void Pump() override {
    auto due = std::move(due_);
    // A moved-from vector is only promised to be valid, so it is cleared explicitly. Working on
    // the local copy lets a callback queue another reply in due_ without disturbing the loop; that
    // reply waits for the next Pump.
    due_.clear();
    for (auto& [callback, response] : due) callback(std::move(response));
  }
  size_t Pending() const override { return held_.size() + due_.size(); }
  void Wait(std::chrono::milliseconds) override {}
  RedirectLookup BlockingGetNoRedirect(const std::string&) override { return {}; }

  bool Asked(const std::string& url) const { return held_.count(url) > 0; }
  // The address must still be held, since at() throws for an unknown one. A status other than 200
  // leaves the body empty and the colour unused.
  void Answer(const std::string& url, uint32_t rgba, int status = 200) {
    HttpResponse response;
    response.status = status;
    if (status == 200) response.body = PictureCodec::EncodePng(*Picture::Filled(3, 3, rgba, url)).bytes;
    due_.emplace_back(std::move(held_.at(url)), std::move(response));
    held_.erase(url);
  }

 private:
  uint64_t next_ = 1;
  std::map<std::string, HttpCallback> held_;
  std::vector<std::pair<HttpCallback, HttpResponse>> due_;
};

struct PosterStage : ControlStage {
  PosterStage() {
    // mkdtemp replaces the six X characters in place, so the pattern has to be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/mirel-controls-XXXXXX";
    folder = mkdtemp(pattern);
    cache = std::make_unique<SpriteCacheManager>(transport, decoder, folder);
    cache->Attach(engine);
    // The hook captures this and is handed to the engine, which belongs to the base and outlives
    // transport and decoder, so no step may run once destruction has begun.
    engine.AddHook(HookKind::Completion, [this](float) {
      transport.Pump();
      decoder.Pump();
    });
  }
  ~PosterStage() {
    // The cache goes first, while the transport and decoder it was built with still exist and
    // before its folder is removed.
    cache.reset();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  // Steps (bounded in real seconds, letting the decoder's workers run) until `done` holds.
  bool StepUntil(const std::function<bool()>& done) { return StepEngineUntil(engine, done); }
  // One pixel is enough because the test pictures have a single flat colour. Zero means no sprite
  // and cannot be mistaken for one of those colours, whose alpha is FF.
  static uint32_t Colour(const Image* image) { return image->sprite ? image->sprite->PixelAt(0, 0) : 0; }

  fs::path folder;
  HeldTransport transport;
  PictureDecoder decoder{1};
  std::unique_ptr<SpriteCacheManager> cache;
};

// A tile with a poster and a pointer handler.
SubItemButton* MakeTile(PosterStage& s, Image** poster) {
  Node* node = s.Slot("Left");
  *poster = Node::Create("m_Icon", node)->AddComponent<Image>();
  (*poster)->sprite = Picture::Filled(2, 2, 0x111111FF, "placeholder");
  node->AddComponent<BasePointerHandler>();
  return node->AddComponent<SubItemButton>();
}

TEST(PosterRequest, ATileShowsItsPosterWhenItArrives) {
  PosterStage s;
  Image* poster = nullptr;
  SubItemButton* tile = MakeTile(s, &poster);
  BaseAssetPtr film = ControlStage::Asset("A", "1");
  film->imgUrl = "http://posters/a.png";
  tile->Init(film, AssetType::MOVIE);
  // Answer throws for an address that is not held yet, so the test first waits until the request
  // has reached the transport.
  ASSERT_TRUE(s.StepUntil([&] { return s.transport.Asked(film->imgUrl); }));
  s.transport.Answer(film->imgUrl, 0xAA0000FF);
  ASSERT_TRUE(s.StepUntil([&] { return PosterStage::Colour(poster) == 0xAA0000FFu; }));
}

TEST(PosterRequest, AReusedTileNeverShowsThePosterOfItsPreviousRecord) {
  PosterStage s;
  Image* poster = nullptr;
  SubItemButton* tile = MakeTile(s, &poster);
  BaseAssetPtr first = ControlStage::Asset("A", "1");
  first->imgUrl = "http://posters/a.png";
  BaseAssetPtr second = ControlStage::Asset("B", "2");
  second->imgUrl = "http://posters/b.png";
  tile->Init(first, AssetType::MOVIE);
  ASSERT_TRUE(s.StepUntil([&] { return s.transport.Asked(first->imgUrl); }));
  tile->Init(second, AssetType::MOVIE);
  ASSERT_TRUE(s.StepUntil([&] { return s.transport.Asked(second->imgUrl); }));

  s.transport.Answer(second->imgUrl, 0x00BB00FF);
  ASSERT_TRUE(s.StepUntil([&] { return PosterStage::Colour(poster) == 0x00BB00FFu; }));
  s.transport.Answer(first->imgUrl, 0xAA0000FF);  // the earlier answer comes last
  // InMemory shows that the late picture went all the way into the cache. Without this wait the
  // colour check could pass merely because the reply had not been handled yet.
  ASSERT_TRUE(s.StepUntil([&] { return s.cache->InMemory(first->imgUrl); }));
  EXPECT_EQ(PosterStage::Colour(poster), 0x00BB00FFu);
}

TEST(PosterRequest, AHistoryTileWhosePosterFailsKeepsItsPlaceholder) {
  PosterStage s;
  Node* node = s.Slot("Left");
  auto* item = node->AddComponent<Mirel_RecordItem>();
  Image* icon = Node::Create("Icon", node)->AddComponent<Image>();
  icon->sprite = Picture::Filled(2, 2, 0x111111FF, "placeholder");
  item->M_icon = icon;
  BaseAssetPtr film = ControlStage::Asset("A", "1");
  film->imgUrl = "http://posters/missing.png";
  item->Init(film, nullptr, nullptr);
  ASSERT_TRUE(s.StepUntil([&] { return s.transport.Asked(film->imgUrl); }));
  s.transport.Answer(film->imgUrl, 0, 404);
  // Waiting for the slots to empty lets the 404 run its course, so the placeholder is checked
  // after the failure and not before it.
  ASSERT_TRUE(s.StepUntil([&] { return s.cache->BusySlots() == 0; }));
  EXPECT_EQ(PosterStage::Colour(icon), 0x111111FFu);
}

}  // namespace
}  // namespace mirel
