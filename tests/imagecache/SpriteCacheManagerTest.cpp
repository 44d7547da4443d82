/*
 * Runs the whole picture cache against a real HTTP server on loopback, with the real curl
 * transport, decoder and engine. A request enters a queue, an engine frame moves one entry into a
 * free slot, and the picture then comes from disk or from the server, is decoded, kept in memory
 * and handed to the waiting callbacks. The fixture steps frames until the cache is idle, and tests
 * judge the result by the server's hit counts, the files on disk and the captured log. Holding the
 * server's answers freezes loads halfway, which makes the tests of overlapping requests
 * repeatable.
 */
#include "imagecache/SpriteCacheManager.h"

#include <gtest/gtest.h>

#include "platform/crypto/Digest.h"
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/StepUntil.h"
#include "support/TempFolder.h"
#include "platform/engine/Engine.h"
#include "platform/files/Files.h"
#include "platform/http/CurlTransport.h"
#include "platform/image/PictureCodec.h"
#include "platform/image/PictureDecoder.h"
#include "platform/log/Log.h"

namespace mirel {
namespace {
namespace fs = std::filesystem;

// A real 5 x 4 PNG whose header is made to declare 12000 x 12000 pixels.
std::string HugePng() {
  std::string png = PictureCodec::EncodePng(*Picture::Filled(5, 4, 0xCC6633FF, "poster")).bytes;
  // In a PNG the width starts at byte 16 and the height at byte 20, each as four bytes with the
  // highest first. 12000 is 0x2EE0, so the shifts 24, 16, 8 and 0 write 00 00 2E E0. The pixel
  // data stays that of the 5 x 4 picture, so the file is tiny while its declared size is not.
  for (size_t field : {16u, 20u}) {
    for (int i = 0; i < 4; ++i) png[field + i] = static_cast<char>(12000u >> (8 * (3 - i)));
  }
  return png;
}

// A poster server on loopback: "/p/<name>" answers a small JPEG (or a PNG for names ending in
// ".png"), "/broken.jpg" answers bytes that are no picture, "/flaky.jpg" a 404 until it is
// fixed, "/huge.png" a picture declaring 12000 x 12000 pixels, anything else a 404. Every
// request is counted by path; while held, answers wait until Release().
class PosterServer {
 public:
  PosterServer() {
    // The pictures are encoded before the listening thread starts. The handlers read them without
    // a lock, which holds only because nothing changes them afterwards.
    jpeg_ = PictureCodec::EncodeJpeg(*Picture::Filled(8, 6, 0x3366CCFF, "poster"), 90).bytes;
    png_ = PictureCodec::EncodePng(*Picture::Filled(5, 4, 0xCC6633FF, "poster")).bytes;
    server_.Get(R"(/p/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
      Enter(req.path);
      bool png = req.path.ends_with(".png");
      res.set_content(png ? png_ : jpeg_, png ? "image/png" : "image/jpeg");
    });
    // "/huge.png": a small file whose header declares 12000 x 12000 pixels.
    huge_ = HugePng();
    server_.Get("/huge.png", [this](const httplib::Request& req, httplib::Response& res) {
      Enter(req.path);
      res.set_content(huge_, "image/png");
    });
    server_.Get("/broken.jpg", [this](const httplib::Request& req, httplib::Response& res) {
      Enter(req.path);
      res.set_content("this is not a picture", "image/jpeg");
    });
    server_.Get("/flaky.jpg", [this](const httplib::Request& req, httplib::Response& res) {
      Enter(req.path);
      if (flakyFixed_) res.set_content(jpeg_, "image/jpeg");
      else res.status = 404;
    });
    // The error handler also runs for a 404 that a route set itself. "/flaky.jpg" has already been
    // counted in its own route, so without the exception one request would count as two.
    server_.set_error_handler([this](const httplib::Request& req, httplib::Response& res) {
      if (res.status == 404 && req.path != "/flaky.jpg") Enter(req.path);
    });
    // Binding happens here and not in the thread, so the port is known before any test calls
    // Url().
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Waits for the listening thread to report that the server runs, so that requests and the
    // stop() in the destructor meet a running server.
    StepUntil([] {}, [&] { return server_.is_running(); });
  }
  ~PosterServer() {
    // Handlers blocked in Enter() must be let go first. A held answer would keep the server's
    // workers busy, and join() would not return.
    Release();
    server_.stop();
    thread_.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int Hits(const std::string& path) {
    std::lock_guard lock(mutex_);
    // Looking up a path that was never requested adds it with a count of 0, which leaves
    // TotalHits() unchanged.
    return hits_[path];
  }
  int TotalHits() {
    std::lock_guard lock(mutex_);
    int total = 0;
    for (auto& [path, n] : hits_) total += n;
    return total;
  }
  // "/flaky.jpg" answers 404 until fixed.
  void FixFlaky() { flakyFixed_ = true; }
  // Holds back answers, not requests: a request is counted before it waits, so a test can see
  // through Hits() that a load is under way and still unanswered.
  void Hold() {
    std::lock_guard lock(mutex_);
    held_ = true;
  }
  void Release() {
    std::lock_guard lock(mutex_);
    held_ = false;
    changed_.notify_all();
  }

 private:
  void Enter(const std::string& path) {
    std::unique_lock lock(mutex_);
    ++hits_[path];
    // Waiting gives up the mutex, so other requests can still be counted and Release() can get in
    // while answers are held.
    changed_.wait(lock, [&] { return !held_; });
  }

  httplib::Server server_;
  std::string jpeg_, png_, huge_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, int> hits_;
  bool held_ = false;
  // Atomic because the test's thread sets it while a server thread reads it, outside the mutex.
  std::atomic<bool> flakyFixed_{false};
};

// What a requester saw: every picture delivered to it.
struct Seen {
  std::vector<PicturePtr> pictures;
  // The callback keeps a bare pointer to this object, so a Seen must stay in place until no
  // delivery can come any more. The pictures it collects also count as in use, which the memory
  // budget tests rely on.
  SpriteCacheManager::SpriteCallback Callback() {
    return [this](PicturePtr picture) { pictures.push_back(std::move(picture)); };
  }
};

class SpriteCacheManagerTest : public ::testing::Test {
 protected:
  SpriteCacheManagerTest() { Start(); }

  // A fresh cache on the same data folder, as in the next run of the portal.
  void Start(ImageCacheSettings settings = {}) {
    // The old cache has to be gone before the new one is built, because both use the single
    // Instance pointer and destroying a cache clears it. Assigning directly would build the new
    // one first and destroy the old one afterwards.
    cache.reset();
    cache = std::make_unique<SpriteCacheManager>(transport, decoder, data.Path(), settings);
    cache->Attach(engine);
  }

  // Steps the engine frame by frame (bounded) until `done` holds.
  // Lets about 2 ms pass: curl's wait returns at once when no transfer is running, and the
  // decoder's worker needs real time too.
  void Idle() {
    // Pausing between frames keeps the step loop from using up its frames before the loopback
    // transfer or a decoder thread has had time to finish.
    if (transport.Pending() > 0) transport.Wait(std::chrono::milliseconds(2));
    else std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  bool StepUntil(const std::function<bool()>& done) {
    // The mirel:: prefix is needed because this member hides the free function of the same name.
    return mirel::StepUntil([&] { engine.Step(); }, done, kRealIoLimitSeconds, [&] { Idle(); });
  }
  // Steps until nothing is queued, loading, downloading or decoding.
  bool Settle() {
    return StepUntil([&] {
      // All four counts are needed, since a load passes from one to the next. The transport alone,
      // for instance, has nothing pending while a downloaded picture is still being decoded.
      return cache->QueuedCount() == 0 && cache->BusySlots() == 0 && transport.Pending() == 0 &&
             decoder.Pending() == 0;
    });
  }
  std::vector<std::string> FilesInCache() {
    std::vector<std::string> names;
    auto listed = Files::ListDirectory(data.Path() / "ImageCache");
    // A folder that cannot be listed gives an empty list, just as an empty folder does, so tests
    // that expect files check the number of names.
    if (!listed) return names;
    for (auto& entry : listed.Value()) names.push_back(entry.name);
    return names;
  }

  // Members are destroyed in reverse order. The cache goes first, while the engine, decoder,
  // transport and server it works with still exist, and the data folder goes last.
  TempFolder data;
  PosterServer server;
  CurlTransport transport;
  PictureDecoder decoder{2};
  Engine engine;
  // Finished transfers and decodes are handed over inside an engine step by this hook. A test that
  // wants them delivered without a frame calls the two pumps itself.
  HookId pumps = engine.AddHook(HookKind::Completion, [this](float) {
    transport.Pump();
    decoder.Pump();
  });
  std::unique_ptr<SpriteCacheManager> cache;
};

TEST_F(SpriteCacheManagerTest, RegistersAsTheSingleInstanceAndMakesTheImageCacheFolder) {
  EXPECT_EQ(SpriteCacheManager::Instance, cache.get());
  EXPECT_TRUE(Files::IsDirectory(data.Path() / "ImageCache"));
  cache.reset();
  EXPECT_EQ(SpriteCacheManager::Instance, nullptr);
}

TEST_F(SpriteCacheManagerTest, ADownloadIsDeliveredInALaterFrameAndStoredAsPngUnderTheAddressName) {
  std::string url = server.Url("/p/film1.jpg");
  Seen seen;
  cache->GetSpriteFormUrl(url, seen.Callback());
  // Callers can rely on their code after the call running before the callback, unless the picture
  // was already in memory.
  EXPECT_TRUE(seen.pictures.empty()) << "only a picture in memory is delivered inside the call";
  ASSERT_TRUE(Settle());
  ASSERT_EQ(seen.pictures.size(), 1u);
  EXPECT_EQ(seen.pictures[0]->Width(), 8);
  EXPECT_EQ(seen.pictures[0]->Height(), 6);
  EXPECT_TRUE(cache->InMemory(url));

  fs::path file = data.Path() / "ImageCache" / (Sha256Hex(url) + ".png");
  EXPECT_EQ(cache->LocalPath(url), file);
  std::string bytes = Files::ReadFile(file).ValueOr("");
  EXPECT_TRUE(bytes.starts_with("\x89PNG")) << "a .jpg address is stored as PNG";
  DecodeResult stored = PictureCodec::Decode(bytes, "stored");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored.picture->Width(), 8);
}

TEST_F(SpriteCacheManagerTest, APictureInMemoryIsDeliveredAtOnceWithoutAnyRequest) {
  std::string url = server.Url("/p/film1.jpg");
  Seen first;
  cache->GetSpriteFormUrl(url, first.Callback());
  ASSERT_TRUE(Settle());
  Seen again;
  cache->GetSpriteFormUrl(url, again.Callback());
  ASSERT_EQ(again.pictures.size(), 1u) << "delivered inside the call";
  EXPECT_EQ(again.pictures[0], first.pictures.at(0)) << "the same picture, not a copy";
  // Settling again shows that the request answered at once left nothing behind that would deliver
  // a second time.
  ASSERT_TRUE(Settle());
  EXPECT_EQ(server.Hits("/p/film1.jpg"), 1);
  EXPECT_EQ(again.pictures.size(), 1u);
}

TEST_F(SpriteCacheManagerTest, ASecondRunIsServedFromDiskWithNoRequest) {
  std::string url = server.Url("/p/film2.png");
  Seen first;
  cache->GetSpriteFormUrl(url, first.Callback());
  ASSERT_TRUE(Settle());
  ASSERT_EQ(first.pictures.size(), 1u);

  // The new cache starts with empty memory on the same folder, so the disk is the only place left
  // that can spare a request.
  Start();
  EXPECT_FALSE(cache->InMemory(url));
  Seen second;
  cache->GetSpriteFormUrl(url, second.Callback());
  ASSERT_TRUE(Settle());
  ASSERT_EQ(second.pictures.size(), 1u);
  EXPECT_EQ(second.pictures[0]->Width(), 5);
  // PNG keeps colours exactly, so the pixel can be compared by value after its trip through the
  // file. A JPEG poster could differ slightly.
  EXPECT_EQ(second.pictures[0]->PixelAt(0, 0), 0xCC6633FFu);
  EXPECT_EQ(server.Hits("/p/film2.png"), 1) << "the second run made no request";
}

struct FailureCase {
  // Names the case in test output through PrintTo.
  const char* what;
  std::string path;  // on the poster server; empty: `url` as given
  std::string url;
  std::string logged;  // in the error line after the address
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.what; }

class SpriteCacheFailures : public SpriteCacheManagerTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SpriteCacheFailures, LogOneErrorCallNothingStoreNothingAndFreeTheSlot) {
  const FailureCase& c = GetParam();
  // The server's port is known only at run time, so a case on the poster server stores just its
  // path, and the full address is built here.
  std::string url = c.path.empty() ? c.url : server.Url(c.path);
  LogCapture log;
  Seen seen;
  cache->GetSpriteFormUrl(url, seen.Callback());
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(seen.pictures.empty());
  EXPECT_FALSE(cache->InMemory(url));
  EXPECT_EQ(cache->BusySlots(), 0);
  EXPECT_TRUE(FilesInCache().empty());
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << c.logged;
  if (!url.empty()) {
    EXPECT_TRUE(log.Contains(LogLevel::Error, url)) << "the line names the address";
  }
  // A failure does not drop the waiting callback, and it gets no null picture either. The
  // requester simply hears nothing until a later load of the same address succeeds.
  EXPECT_EQ(cache->WaitingCallbacks(url), 1u) << "the callback stays for a later request";
}

// The cases fail at different stages: the server's answer, the decoding, the connection, and the
// address itself. An address that cannot be used is reported like a failed connection, so callers
// need no check of their own.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteCacheFailures,
    ::testing::Values(FailureCase{"a 404", "/missing.jpg", "", "ProtocolError (HTTP 404)"},
                      FailureCase{"bytes that are no picture", "/broken.jpg", "", "broken.jpg"},
                      FailureCase{"a refused connection", "", "http://127.0.0.1:1/p/x.jpg", "ConnectionError"},
                      FailureCase{"not an address", "", "not an address", "ConnectionError"},
                      FailureCase{"an empty address", "", "", "ConnectionError"}));

TEST_F(SpriteCacheManagerTest, APictureBeyondTheLimitsIsRefusedNeverKeptAndTheImageKeepsItsPlaceholder) {
  struct Case {
    const char* what;
    std::string path;
    PictureLimits limits;
  } cases[] = {
      {"12000 x 12000 against the default limits", "/huge.png", {}},
      {"a 5 x 4 poster against a setting of 4 pixels wide", "/p/wide.png", {4, 100, 1000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ImageCacheSettings settings;
    settings.pictureLimits = c.limits;
    // Limits are handed over when the cache is built, so each case needs a new one. In the second
    // case the poster is 5 pixels wide against a limit of 4, which is enough to refuse it.
    Start(settings);
    const std::string url = server.Url(c.path);
    LogCapture log;
    Seen seen;
    cache->GetSpriteFormUrl(url, seen.Callback());
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(seen.pictures.empty());
    EXPECT_FALSE(cache->InMemory(url));
    EXPECT_TRUE(FilesInCache().empty()) << "a refused picture is never kept";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "beyond the limit"));
    EXPECT_EQ(cache->BusySlots(), 0);
  }
}

TEST_F(SpriteCacheManagerTest, AFileBeyondTheLimitsFoundInTheFolderIsRemovedAndNotFetchedAgain) {
  const std::string url = server.Url("/huge.png");
  // The file is written past the running cache, whose count does not include it. The restart below
  // reads the folder again and takes the file into its books.
  ASSERT_TRUE(SpriteCacheManager::SaveFile(cache->LocalPath(url).string(), HugePng()));
  Start();  // the next run finds it
  ASSERT_EQ(cache->Disk().Count(), 1u);
  LogCapture log;
  Seen seen;
  cache->GetSpriteFormUrl(url, seen.Callback());
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(seen.pictures.empty());
  EXPECT_TRUE(FilesInCache().empty());
  EXPECT_EQ(cache->Disk().Count(), 0u);
  EXPECT_EQ(cache->Disk().BytesHeld(), 0u);
  // This differs from a damaged file, which is downloaded again. A picture that is too large would
  // come back just as large, so each view would cost a useless transfer.
  EXPECT_EQ(server.TotalHits(), 0) << "it would be refused again";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "beyond the limit"));
}

TEST_F(SpriteCacheManagerTest, CallbacksLeftByAFailedLoadAreServedWhenALaterRequestLoads) {
  std::string url = server.Url("/flaky.jpg");
  Seen waiting, later;
  cache->GetSpriteFormUrl(url, waiting.Callback());
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(waiting.pictures.empty());
  EXPECT_EQ(cache->QueuedCount(), 0u) << "a failed address is no longer queued";

  server.FixFlaky();
  ASSERT_TRUE(Settle());
  // Settling after the fix gives a hidden retry the chance to show itself, and the hit count
  // proves that there is none.
  EXPECT_EQ(server.Hits("/flaky.jpg"), 1) << "nothing loads again until it is asked for";
  cache->GetSpriteFormUrl(url, later.Callback());
  ASSERT_TRUE(Settle());
  EXPECT_EQ(server.Hits("/flaky.jpg"), 2);
  EXPECT_EQ(waiting.pictures.size(), 1u) << "the earlier caller gets it too";
  EXPECT_EQ(later.pictures.size(), 1u);
  EXPECT_EQ(cache->WaitingCallbacks(url), 0u);
}

TEST_F(SpriteCacheManagerTest, TwoRequestsForOneAddressBothGetThePictureExactlyOnce) {
  std::string url = server.Url("/p/twice.jpg");
  Seen a, b;
  // With answers held, the first load cannot finish before the next frame starts the second queue
  // entry. Without this, the entry might be dropped and only one request made.
  server.Hold();
  cache->GetSpriteFormUrl(url, a.Callback());
  cache->GetSpriteFormUrl(url, b.Callback());
  // The second queue entry comes up while the first load still runs, so it loads too.
  ASSERT_TRUE(StepUntil([&] { return server.Hits("/p/twice.jpg") == 2; }));
  EXPECT_EQ(cache->BusySlots(), 2);
  server.Release();
  ASSERT_TRUE(Settle());
  ASSERT_EQ(a.pictures.size(), 1u);
  ASSERT_EQ(b.pictures.size(), 1u);
  EXPECT_EQ(a.pictures[0], b.pictures[0]) << "both from the load that ended first";
  EXPECT_EQ(cache->WaitingCallbacks(url), 0u);
  EXPECT_TRUE(cache->InMemory(url));
  // Both loads lead to the same file name, so the second one leaves no extra file.
  EXPECT_EQ(FilesInCache().size(), 1u);
}

TEST_F(SpriteCacheManagerTest, ASecondQueueEntryThatComesUpAfterTheLoadEndedIsDropped) {
  std::string url = server.Url("/p/once.jpg");
  Seen a, b;
  cache->GetSpriteFormUrl(url, a.Callback());
  cache->GetSpriteFormUrl(url, b.Callback());
  // Run the first load to its end without starting anything else, then let the queue move.
  cache->Update();
  ASSERT_EQ(cache->BusySlots(), 1);
  // Only the pumps run here, not the engine, because an engine step would also move the queue and
  // take up the second entry before it can be examined.
  mirel::StepUntil(
      [&] {
        transport.Pump();
        decoder.Pump();
      },
      [&] { return cache->BusySlots() == 0; }, kRealIoLimitSeconds, [&] { Idle(); });
  ASSERT_EQ(cache->BusySlots(), 0);
  // The first load served both callbacks, yet the entry of the second request is still queued. It
  // is recognised as needless only when its turn comes.
  EXPECT_EQ(cache->QueuedCount(), 1u);
  cache->Update();
  EXPECT_EQ(cache->QueuedCount(), 0u);
  EXPECT_EQ(cache->BusySlots(), 0) << "nobody waits any more, so it is dropped";
  ASSERT_TRUE(Settle());
  EXPECT_EQ(server.Hits("/p/once.jpg"), 1);
  EXPECT_EQ(a.pictures.size(), 1u);
  EXPECT_EQ(b.pictures.size(), 1u);
}

TEST_F(SpriteCacheManagerTest, ARequestWhileItsAddressLoadsIsServedByThatLoad) {
  std::string url = server.Url("/p/running.jpg");
  Seen a, b;
  server.Hold();
  cache->GetSpriteFormUrl(url, a.Callback());
  ASSERT_TRUE(StepUntil([&] { return server.Hits("/p/running.jpg") == 1; }));
  // This request arrives after the download began, so its callback has to be looked up at delivery
  // time and not when the load starts.
  cache->GetSpriteFormUrl(url, b.Callback());
  server.Release();
  ASSERT_TRUE(StepUntil([&] { return !a.pictures.empty(); }));
  EXPECT_EQ(b.pictures.size(), 1u) << "served in the same delivery";
  // The second request left its own queue entry. Settling lets it come up, and the counts below
  // show that it delivers nothing twice.
  ASSERT_TRUE(Settle());
  EXPECT_EQ(a.pictures.size(), 1u);
  EXPECT_EQ(b.pictures.size(), 1u);
}

TEST_F(SpriteCacheManagerTest, SevenAddressesInOneFrameStartOnePerFrameAndTheSeventhWaitsForASlot) {
  server.Hold();
  std::vector<Seen> seen(7);
  // The vector already has its full size, so the elements that the callbacks point to do not move.
  for (int i = 0; i < 7; ++i) cache->GetSpriteFormUrl(server.Url("/p/seven" + std::to_string(i) + ".jpg"), seen[i].Callback());
  for (int frame = 1; frame <= 6; ++frame) {
    engine.Step();
    // After frame 1 one slot is busy and six addresses are queued; after frame 6 six are busy and
    // one is queued. Held answers keep any slot from becoming free in between.
    EXPECT_EQ(cache->BusySlots(), frame) << "one start per frame";
    EXPECT_EQ(cache->QueuedCount(), 7u - frame);
  }
  // Ten more frames show that the limit is on busy slots and not just on the number of starts per
  // frame.
  for (int frame = 0; frame < 10; ++frame) engine.Step();
  EXPECT_EQ(cache->BusySlots(), 6);
  EXPECT_EQ(cache->QueuedCount(), 1u) << "the seventh waits while all six slots are busy";
  EXPECT_EQ(server.Hits("/p/seven6.jpg"), 0);
  server.Release();
  ASSERT_TRUE(Settle());
  for (int i = 0; i < 7; ++i) EXPECT_EQ(seen[i].pictures.size(), 1u) << i;
  EXPECT_EQ(server.Hits("/p/seven6.jpg"), 1);
  EXPECT_EQ(FilesInCache().size(), 7u);
}

TEST_F(SpriteCacheManagerTest, AnAddressWithQueryCharactersIsFetchedWhole_AndItsFileIsNamedByTheWholeAddress) {
  std::string url = server.Url("/p/q.jpg?w=2&h=3");
  Seen seen;
  cache->GetSpriteFormUrl(url, seen.Callback());
  ASSERT_TRUE(Settle());
  ASSERT_EQ(seen.pictures.size(), 1u);
  std::vector<std::string> files = FilesInCache();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0], Sha256Hex(url) + ".png");
  EXPECT_EQ(data.Path() / "ImageCache" / files[0], cache->LocalPath(url));
}

TEST_F(SpriteCacheManagerTest, ARequestWithoutACallbackQueuesTheAddressButNeverLoadsIt) {
  // With no callback nobody waits for the address, so its queue entry is dropped when its turn
  // comes, the same rule that removes a duplicate entry.
  cache->GetSpriteFormUrl(server.Url("/p/nobody.jpg"), nullptr);
  EXPECT_EQ(cache->QueuedCount(), 1u);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(server.TotalHits(), 0);
  EXPECT_TRUE(FilesInCache().empty());
}

TEST_F(SpriteCacheManagerTest, ADestroyedRequesterIsNotCalled_AHiddenOneIsServedLikeTheOthers) {
  std::string url = server.Url("/p/owners.jpg");
  auto destroyed = std::make_shared<TaskOwner>();
  auto hidden = std::make_shared<TaskOwner>();
  auto hiddenAndShownAgain = std::make_shared<TaskOwner>();
  auto alive = std::make_shared<TaskOwner>();
  Seen a, b, c, d;
  cache->GetSpriteFormUrl(url, a.Callback(), destroyed);
  cache->GetSpriteFormUrl(url, b.Callback(), hidden);
  cache->GetSpriteFormUrl(url, c.Callback(), hiddenAndShownAgain);
  cache->GetSpriteFormUrl(url, d.Callback(), alive);
  // This gives up the test's reference to the owner, so the cache must not keep the owner alive
  // itself. Disable() leaves the object in existence, and existence alone decides whether a
  // callback runs.
  destroyed.reset();
  hidden->Disable();  // a page hidden before its posters arrived
  hiddenAndShownAgain->Disable();
  hiddenAndShownAgain->Enable();
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(a.pictures.empty());
  EXPECT_EQ(b.pictures.size(), 1u) << "a hidden page comes back with its poster";
  EXPECT_EQ(c.pictures.size(), 1u);
  EXPECT_EQ(d.pictures.size(), 1u);
  EXPECT_TRUE(cache->InMemory(url)) << "the picture is kept for the next page";
  EXPECT_EQ(FilesInCache().size(), 1u);

  // A page refilled while hidden is served from memory at once.
  Seen refill;
  // The owner is still disabled at this point, so delivery from memory does not depend on its
  // state either.
  cache->GetSpriteFormUrl(url, refill.Callback(), hidden);
  EXPECT_EQ(refill.pictures.size(), 1u);
}

TEST_F(SpriteCacheManagerTest, ACallbackThatAsksAgainIsServedFromMemory) {
  std::string url = server.Url("/p/again.jpg");
  Seen inner;
  int outer = 0;
  cache->GetSpriteFormUrl(url, [&](PicturePtr) {
    ++outer;
    // This runs in the middle of a delivery. The picture must already be in memory by then, and
    // the inner request must not disturb the callbacks being served, or it would load again or be
    // answered twice.
    cache->GetSpriteFormUrl(url, inner.Callback());
  });
  ASSERT_TRUE(Settle());
  EXPECT_EQ(outer, 1);
  EXPECT_EQ(inner.pictures.size(), 1u);
  EXPECT_EQ(server.Hits("/p/again.jpg"), 1);
}

TEST_F(SpriteCacheManagerTest, ADamagedFileOnDiskIsReplacedByADownload) {
  std::string url = server.Url("/p/damaged.jpg");
  ASSERT_TRUE(Files::WriteFileAtomic(cache->LocalPath(url), "half a png"));
  LogCapture log;
  Seen seen;
  cache->GetSpriteFormUrl(url, seen.Callback());
  ASSERT_TRUE(Settle());
  ASSERT_EQ(seen.pictures.size(), 1u);
  // The one error comes from the file on disk. The request still succeeds, because the download
  // takes over and its result overwrites the damaged file.
  EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "the damaged file is logged";
  EXPECT_EQ(server.Hits("/p/damaged.jpg"), 1);
  EXPECT_TRUE(Files::ReadFile(cache->LocalPath(url)).ValueOr("").starts_with("\x89PNG"));
}

TEST_F(SpriteCacheManagerTest, PicturesPastTheMemoryBudgetAreServedFromDiskAgain) {
  ImageCacheSettings small;
  // 8 x 6 pixels of 4 bytes are 192 bytes, so two posters need 384, twice the budget.
  small.memoryBudgetBytes = 8 * 6 * 4;  // one poster of the server
  Start(small);
  std::string first = server.Url("/p/m1.jpg"), second = server.Url("/p/m2.jpg");
  Seen a, b;
  cache->GetSpriteFormUrl(first, a.Callback());
  cache->GetSpriteFormUrl(second, b.Callback());
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(cache->InMemory(first) && cache->InMemory(second)) << "both are shown: both stay";
  // Giving up these references makes both pictures idle. The next engine step then trims memory
  // back to the budget.
  a.pictures.clear();  // their pages go
  b.pictures.clear();
  engine.Step();
  // Which poster stays depends on the order in which the two loads ended, so the test accepts
  // either one and works out the dropped one below.
  EXPECT_NE(cache->InMemory(first), cache->InMemory(second)) << "only one fits";
  EXPECT_EQ(cache->Memory().Count(), 1u);
  std::string dropped = cache->InMemory(first) ? "/p/m2.jpg" : "/p/m1.jpg";
  Seen again;
  cache->GetSpriteFormUrl(server.Url(dropped), again.Callback());
  ASSERT_TRUE(Settle());
  EXPECT_EQ(again.pictures.size(), 1u);
  EXPECT_EQ(server.Hits(dropped), 1) << "from the disk, not the network";
}

TEST_F(SpriteCacheManagerTest, APageThatIsDestroyedLeavesItsPicturesWithoutTexturesAfterOneFrame) {
  std::string url = server.Url("/p/shown.jpg");
  auto page = std::make_unique<Seen>();
  cache->GetSpriteFormUrl(url, page->Callback());
  ASSERT_TRUE(Settle());
  ASSERT_EQ(page->pictures.size(), 1u);
  auto rendererLife = std::make_shared<int>(0);
  int freed = 0;
  // The deleter stands in for a renderer's release of a texture, so the counter shows the moment
  // when the picture lets go of it.
  page->pictures[0]->StoreTexture(1, rendererLife, std::shared_ptr<void>(new int(0), [&freed](void* t) {
    ++freed;
    delete static_cast<int*>(t);
  }));
  engine.Step();
  EXPECT_EQ(freed, 0) << "a page on the stack keeps its textures";
  page.reset();
  // The picture itself stays in memory and only its texture goes, so the next page saves both the
  // download and the decoding.
  engine.Step();
  EXPECT_EQ(freed, 1);
  Seen next;
  cache->GetSpriteFormUrl(url, next.Callback());
  ASSERT_EQ(next.pictures.size(), 1u) << "still served from memory, at once";
  EXPECT_EQ(next.pictures[0]->TextureCount(), 0u);
  EXPECT_EQ(server.Hits("/p/shown.jpg"), 1);
}

TEST_F(SpriteCacheManagerTest, TheDiskBudgetKeepsTheFolderBounded) {
  ImageCacheSettings small;
  small.diskBudgetBytes = 1;  // each new file pushes out the one before
  Start(small);
  for (int i = 0; i < 3; ++i) {
    Seen seen;
    cache->GetSpriteFormUrl(server.Url("/p/d" + std::to_string(i) + ".jpg"), seen.Callback());
    // Settling in each round fixes the order of the files, so the last address is surely the
    // newest. Even a budget of 1 byte keeps that one, as the file just stored is exempt.
    ASSERT_TRUE(Settle());
    ASSERT_EQ(seen.pictures.size(), 1u);
  }
  std::vector<std::string> files = FilesInCache();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0], Sha256Hex(server.Url("/p/d2.jpg")) + ".png");
}

TEST_F(SpriteCacheManagerTest, DestroyingTheCacheWithLoadsInFlightCallsNothingAfterwards) {
  Seen seen;
  server.Hold();
  cache->GetSpriteFormUrl(server.Url("/p/late.jpg"), seen.Callback());
  // The hit proves that the request has reached the server, so the cache is destroyed with a
  // transfer truly under way and not merely queued.
  ASSERT_TRUE(StepUntil([&] { return server.Hits("/p/late.jpg") == 1; }));
  cache.reset();
  server.Release();
  // The answer is free to arrive now, and the frames keep pumping the transport, so a callback
  // that survived the cache would have the time to run.
  for (int i = 0; i < 50; ++i) {
    engine.Step();
    transport.Wait(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(seen.pictures.empty());
  EXPECT_EQ(transport.Pending(), 0u) << "its request was cancelled";
}

TEST(SpriteCacheManagerFilesTest, LoadPngDecodesAFileAndLogsOneThatIsMissing) {
  TempFolder temp;
  std::string png = PictureCodec::EncodePng(*Picture::Filled(3, 2, 0x11223344, "x")).bytes;
  // The folder "a" does not exist yet, so SaveFile has to create it.
  ASSERT_TRUE(SpriteCacheManager::SaveFile((temp.Path() / "a" / "x.png").string(), png));
  PicturePtr picture = SpriteCacheManager::LoadPNG((temp.Path() / "a" / "x.png").string());
  ASSERT_TRUE(picture);
  // (2, 1) is the last pixel of a 3 x 2 picture, so a decoder that mixed up rows and columns or
  // stopped early would be noticed.
  EXPECT_EQ(picture->PixelAt(2, 1), 0x11223344u);
  LogCapture log;
  EXPECT_EQ(SpriteCacheManager::LoadPNG((temp.Path() / "none.png").string()), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

}  // namespace
}  // namespace mirel
