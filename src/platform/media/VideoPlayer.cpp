#include "platform/media/VideoPlayer.h"

#include <mpv/client.h>
#include <mpv/render.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstring>

#include "platform/log/Log.h"

namespace mirel {
namespace {

// Properties watched through libmpv's change events (the reply id names which).
enum Watched : uint64_t {
  kTimePos = 1,
  kDuration,
  kPause,
  kSpeed,
  kEofReached,
  kWidth,
  kHeight,
  kSeekable,
  kCacheState,
  kDecoderDrops,
  kOutputDrops,
};

// Addresses from outside (the content server, the host) are played over http(s) only: a file
// path, file://, or one of libmpv's own schemes (lavfi://, av://, memory://, edl://...) could make
// the player open a FIFO, a device or a file of this machine on a reply's word.
bool PlayableAddress(const std::string& url) {
  if (url.find_first_of(std::string("\0\r\n", 3)) != std::string::npos) return false;
  const size_t colon = url.find("://");
  if (colon == std::string::npos || colon + 3 >= url.size()) return false;
  std::string scheme = url.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return scheme == "http" || scheme == "https";
}

double NodeDouble(const mpv_node& node) {
  if (node.format == MPV_FORMAT_DOUBLE) return node.u.double_;
  if (node.format == MPV_FORMAT_INT64) return static_cast<double>(node.u.int64);
  return 0;
}

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// How long after a media is closed or stopped its freed memory is handed back: libmpv frees the
// decoder on its own thread meanwhile.
constexpr double kTrimDelay = 1.0;

// Keys and values are parallel arrays in a libmpv map. The result points into the node, so it is
// usable only as long as the event that carried it.
const mpv_node* MapMember(const mpv_node& node, const char* key) {
  if (node.format != MPV_FORMAT_NODE_MAP || !node.u.list) return nullptr;
  for (int i = 0; i < node.u.list->num; ++i) {
    if (std::strcmp(node.u.list->keys[i], key) == 0) return &node.u.list->values[i];
  }
  return nullptr;
}

}  // namespace

// The producer of the live picture: libmpv's software renderer drawing the newest frame into the
// memory a renderer hands over (its texture), scaled to the size asked for. Main thread only.
class VideoPlayer::Frames : public LivePixels {
 public:
  explicit Frames(mpv_render_context* render) : render_(render) {}

  uint64_t FrameSerial() const override { return serial_; }

  bool DrawInto(uint8_t* pixels, size_t pitch, int width, int height, Order order) override {
    if (!render_ || !hasFrame_ || !pixels || width <= 0 || height <= 0 || pitch < static_cast<size_t>(width) * 4)
      return false;
    if (stillMode_) return DrawStill(pixels, pitch, width, height, order);
    int size[2] = {width, height};
    int block = 0;  // never wait for the frame's display time on the main thread
    auto render = [&](const char* format) {
      mpv_render_param params[] = {
          {MPV_RENDER_PARAM_SW_SIZE, size},
          {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char*>(format)},
          {MPV_RENDER_PARAM_SW_STRIDE, &pitch},
          {MPV_RENDER_PARAM_SW_POINTER, pixels},
          {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
          {MPV_RENDER_PARAM_INVALID, nullptr},
      };
      return mpv_render_context_render(render_, params);
    };
    // "bgra" / "rgba" come out opaque from libmpv's converter; a libmpv that takes only the
    // padded formats leaves the fourth byte undefined, and it is set here.
    const bool bgr = order == Order::Bgra;
    int rc = padded_ ? -1 : render(bgr ? "bgra" : "rgba");
    if (rc < 0 && !padded_) {
      padded_ = true;
      Log::Info("video player: libmpv draws no opaque formats; the padded ones are made opaque");
    }
    if (rc < 0) {
      rc = render(bgr ? "bgr0" : "rgb0");
      if (rc < 0) return false;
      for (int y = 0; y < height; ++y) OpaqueRgb0(pixels + static_cast<size_t>(y) * pitch, static_cast<size_t>(width));
    }
    pending_ = false;
    ++drawn_;
    return true;
  }

  // Keeps the current frame as a still of at most 960 x 540 (what a stopped media shows).
  void TakeStill(int videoWidth, int videoHeight) {
    DropStill();
    int w = 0, h = 0;
    FitSize(videoWidth, videoHeight, 960, 540, w, h);
    if (w == 0 || !hasFrame_) return;
    std::vector<uint8_t> still(static_cast<size_t>(w) * h * 4);
    if (!DrawInto(still.data(), static_cast<size_t>(w) * 4, w, h, Order::Bgra)) return;
    still_ = std::move(still);
    stillW_ = w;
    stillH_ = h;
  }
  void DropStill() {
    std::vector<uint8_t>().swap(still_);
    stillW_ = stillH_ = 0;
    stillMode_ = false;
  }
  // The still scaled to the size asked for (nearest pixels: a still of a stopped media).
  bool DrawStill(uint8_t* pixels, size_t pitch, int width, int height, Order order) const {
    if (still_.empty()) return false;
    const bool swap = order != Order::Bgra;
    for (int y = 0; y < height; ++y) {
      const uint8_t* row = still_.data() + static_cast<size_t>(y * stillH_ / height) * stillW_ * 4;
      uint8_t* out = pixels + static_cast<size_t>(y) * pitch;
      for (int x = 0; x < width; ++x) {
        const uint8_t* p = row + static_cast<size_t>(x * stillW_ / width) * 4;
        out[x * 4 + 0] = swap ? p[2] : p[0];
        out[x * 4 + 1] = p[1];
        out[x * 4 + 2] = swap ? p[0] : p[2];
        out[x * 4 + 3] = 255;
      }
    }
    return true;
  }

  // Lets libmpv go past the new frame without drawing it (nobody showed it).
  void Skip() {
    if (!render_) return;
    static uint8_t scratch[64 * 4];
    int size[2] = {16, 4};
    size_t stride = 64;
    int skip = 1;
    int block = 0;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_SW_SIZE, size},
        {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char*>("bgr0")},
        {MPV_RENDER_PARAM_SW_STRIDE, &stride},
        {MPV_RENDER_PARAM_SW_POINTER, scratch},
        {MPV_RENDER_PARAM_SKIP_RENDERING, &skip},
        {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context_render(render_, params);
    pending_ = false;
    ++skipped_;
  }

  mpv_render_context* render_;  // null once the player is gone
  uint64_t serial_ = 0;
  bool hasFrame_ = false;  // the open media has shown a frame (a render draws it)
  bool pending_ = false;   // libmpv holds a new frame that nobody has drawn yet
  bool padded_ = false;
  bool stillMode_ = false;  // the decoder is let go: frames are drawn from the still
  std::vector<uint8_t> still_;  // BGRA
  int stillW_ = 0;
  int stillH_ = 0;
  uint64_t drawn_ = 0;
  uint64_t skipped_ = 0;
};

VideoPlayer::VideoPlayer(VideoPlayerOptions options) : options_(options) {
  // libmpv refuses to start unless numbers are read and written the C way.
  std::setlocale(LC_NUMERIC, "C");
  mpv_ = mpv_create();
  if (!mpv_) {
    error_ = "libmpv could not be created";
    Log::Error("video player: {}", error_);
    return;
  }
  auto option = [this](const char* name, const char* value) {
    if (mpv_set_option_string(mpv_, name, value) < 0) Log::Error("video player: option {}={} refused", name, value);
  };
  option("config", "no");
  option("terminal", "no");
  option("load-scripts", "no");
  option("input-default-bindings", "no");
  option("vo", "libmpv");
  option("hwdec", "no");
  option("ytdl", "no");
  option("idle", "yes");
  // At the end the media stays open, paused on its last frame, so it can be rewound.
  option("keep-open", "yes");
  option("audio-display", "no");
  option("ao", options_.audio ? "pulse,alsa,null" : "null");
  option("network-timeout", "10");
  // A bounded cache: by default libmpv keeps 150 MB ahead and 50 MB behind and lends the unused
  // room ahead to what lies behind, so an endless live stream (little to read ahead) fills
  // 200 MB of memory with what it has played.
  const std::string ahead = std::to_string(std::max(1, options_.cacheMb)) + "MiB";
  const std::string behind = std::to_string(std::max(0, options_.backCacheMb)) + "MiB";
  option("demuxer-max-bytes", ahead.c_str());
  option("demuxer-max-back-bytes", behind.c_str());
  option("demuxer-donate-buffer", "no");
  // Starts playback without waiting out a frame or two of display timing: the first picture of
  // a local file comes about 150 ms sooner.
  option("video-latency-hacks", "yes");
  if (mpv_initialize(mpv_) < 0) {
    error_ = "libmpv could not be initialised";
    Log::Error("video player: {}", error_);
    mpv_terminate_destroy(mpv_);
    mpv_ = nullptr;
    return;
  }
  mpv_request_log_messages(mpv_, "warn");

  mpv_render_param params[] = {
      {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
      {MPV_RENDER_PARAM_INVALID, nullptr},
  };
  if (mpv_render_context_create(&render_, mpv_, params) < 0) {
    error_ = "libmpv's software renderer could not be set up";
    Log::Error("video player: {}", error_);
    render_ = nullptr;
    mpv_terminate_destroy(mpv_);
    mpv_ = nullptr;
    return;
  }
  frames_ = std::make_shared<Frames>(render_);
  // Called on one of libmpv's threads: only a flag is set; the main thread looks in Pump().
  mpv_render_context_set_update_callback(
      render_, [](void* self) { static_cast<VideoPlayer*>(self)->frameReady_.store(true); }, this);

  mpv_observe_property(mpv_, kTimePos, "time-pos", MPV_FORMAT_DOUBLE);
  mpv_observe_property(mpv_, kDuration, "duration", MPV_FORMAT_DOUBLE);
  mpv_observe_property(mpv_, kPause, "pause", MPV_FORMAT_FLAG);
  mpv_observe_property(mpv_, kSpeed, "speed", MPV_FORMAT_DOUBLE);
  mpv_observe_property(mpv_, kEofReached, "eof-reached", MPV_FORMAT_FLAG);
  mpv_observe_property(mpv_, kWidth, "dwidth", MPV_FORMAT_INT64);
  mpv_observe_property(mpv_, kHeight, "dheight", MPV_FORMAT_INT64);
  mpv_observe_property(mpv_, kSeekable, "seekable", MPV_FORMAT_FLAG);
  mpv_observe_property(mpv_, kCacheState, "demuxer-cache-state", MPV_FORMAT_NODE);
  mpv_observe_property(mpv_, kDecoderDrops, "decoder-frame-drop-count", MPV_FORMAT_INT64);
  mpv_observe_property(mpv_, kOutputDrops, "frame-drop-count", MPV_FORMAT_INT64);
}

VideoPlayer::~VideoPlayer() {
  // Pictures that outlive the player draw nothing.
  if (frames_) frames_->render_ = nullptr;
  // The render context goes first, while the core still runs.
  if (render_) mpv_render_context_free(render_);
  if (mpv_) mpv_terminate_destroy(mpv_);
}

// Returns true when the caller must give up. Only the first refusal is logged, so repeated calls
// on a player that failed to start do not flood the log.
bool VideoPlayer::Refuse(const char* what) const {
  if (Ready()) return false;
  if (!refusedLogged_) {
    Log::Error("video player: cannot {}: {}", what, error_);
    refusedLogged_ = true;
  }
  return true;
}

void VideoPlayer::Command(std::initializer_list<const char*> args) {
  std::vector<const char*> argv(args);
  argv.push_back(nullptr);
  mpv_command_async(mpv_, 0, argv.data());
}

void VideoPlayer::SetFlag(const char* name, bool value) {
  int flag = value ? 1 : 0;
  mpv_set_property_async(mpv_, 0, name, MPV_FORMAT_FLAG, &flag);
}

uint64_t VideoPlayer::FramesDrawn() const { return frames_ ? frames_->drawn_ : 0; }
uint64_t VideoPlayer::FramesSkipped() const { return frames_ ? frames_->skipped_ : 0; }

void VideoPlayer::LetGoOfPending() {
  if (frames_ && frames_->pending_) frames_->Skip();
}

void VideoPlayer::RestoreVideo() {
  if (!released_) return;
  released_ = false;
  // The still shows until the first frame of the decoder made anew replaces it.
  char* track = const_cast<char*>("auto");
  mpv_set_property_async(mpv_, 0, "vid", MPV_FORMAT_STRING, &track);
}

void VideoPlayer::ResetMediaState() {
  time_ = 0;
  duration_ = 0;
  loaded_ = false;
  finished_ = false;
  seekable_ = false;
  cacheRanges_.clear();
  cacheBytes_ = {};
  videoWidth_ = 0;
  videoHeight_ = 0;
  if (frames_) {
    frames_->hasFrame_ = false;
    frames_->DropStill();
  }
}

bool VideoPlayer::OpenMedia(const std::string& url, bool autoPlay) {
  if (Refuse("open a media")) return false;
  if (!PlayableAddress(url)) {
    Log::Error("video player: refused to open {:?}: only http(s) addresses are played", url);
    return false;
  }
  Load(url, autoPlay);
  return true;
}

bool VideoPlayer::OpenLocalFile(const LocalMediaFile& file, bool autoPlay) {
  if (Refuse("open a media")) return false;
  // An absolute path: libmpv takes it as a file, never as one of its schemes.
  Load(file.Path().string(), autoPlay);
  return true;
}

void VideoPlayer::Load(const std::string& target, bool autoPlay) {
  LetGoOfPending();
  if (frame_) {
    frame_.reset();  // the old media's picture does not stand for the new one
    ++frameSerial_;
    frames_->serial_ = frameSerial_;
  }
  RestoreVideo();
  path_ = target;
  error_.clear();
  ResetMediaState();
  paused_ = wantPaused_ = !autoPlay;
  SetFlag("pause", !autoPlay);
  Command({"loadfile", target.c_str(), "replace"});
}

void VideoPlayer::Play() {
  if (Refuse("play") || path_.empty()) return;
  RestoreVideo();
  if (finished_) {
    // Playing a finished media starts it again from the start.
    finished_ = false;
    Command({"seek", "0", "absolute"});
    time_ = 0;
  }
  paused_ = wantPaused_ = false;
  SetFlag("pause", false);
}

void VideoPlayer::Pause() {
  if (Refuse("pause") || path_.empty()) return;
  paused_ = wantPaused_ = true;
  SetFlag("pause", true);
}

void VideoPlayer::Stop() {
  Pause();
  if (!Ready() || path_.empty() || released_) return;
  // The media keeps its place; its video decoder goes (a decoder's frame pools hold tens of
  // megabytes), and a still of the last frame stands for it until it plays again.
  frames_->TakeStill(videoWidth_, videoHeight_);
  frames_->stillMode_ = true;
  released_ = true;
  char* track = const_cast<char*>("no");
  mpv_set_property_async(mpv_, 0, "vid", MPV_FORMAT_STRING, &track);
  trimAt_ = SteadySeconds() + kTrimDelay;
}

void VideoPlayer::CloseMedia() {
  if (Refuse("close a media")) return;
  const bool wasOpen = !path_.empty();
  LetGoOfPending();
  RestoreVideo();
  Command({"stop"});
  path_.clear();
  ResetMediaState();
  frame_.reset();
  ++frameSerial_;
  frames_->serial_ = frameSerial_;
  if (wasOpen) trimAt_ = SteadySeconds() + kTrimDelay;
  if (wasOpen) Emit(MediaPlayerEvent::Closed);
}

void VideoPlayer::Rewind() { Seek(0); }

void VideoPlayer::Seek(double seconds) {
  if (Refuse("seek") || path_.empty()) return;
  if (!std::isfinite(seconds)) return;
  // With a duration of 90, 120 becomes 90 and -5 becomes 0. While the duration is unknown (0)
  // there is no upper limit.
  seconds = std::max(0.0, seconds);
  if (duration_ > 0) seconds = std::min(seconds, duration_);
  const std::string target = fmt::format("{:.3f}", seconds);
  Command({"seek", target.c_str(), "absolute", "exact"});
  time_ = seconds;
  finished_ = false;
}

void VideoPlayer::SetPlaybackRate(float rate) {
  if (Refuse("set the rate")) return;
  if (!std::isfinite(rate) || rate <= 0) {
    Log::Error("video player: refused playback rate {}", rate);
    return;
  }
  rate_ = rate;
  double value = rate;
  mpv_set_property_async(mpv_, 0, "speed", MPV_FORMAT_DOUBLE, &value);
}

// A known duration makes the whole media one range; otherwise only the parts reported from the
// cache are offered. Ranges hold a start and a length.
std::vector<MediaTimeRange> VideoPlayer::SeekableRanges() const {
  if (path_.empty() || !loaded_) return {};
  if (duration_ > 0) return {{0, duration_}};
  return cacheRanges_;
}

// The function sits in a shared_ptr, so a listener that removes itself while running stays alive
// through Emit's copy of the list.
VideoPlayer::ListenerId VideoPlayer::AddListener(Listener listener) {
  const ListenerId id = nextListener_++;
  listeners_.push_back({id, std::make_shared<Listener>(std::move(listener))});
  return id;
}

void VideoPlayer::RemoveListener(ListenerId id) {
  std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

void VideoPlayer::Emit(MediaPlayerEvent event, int code) {
  // A listener may add or remove listeners: call a copy, skipping those removed meanwhile.
  const auto snapshot = listeners_;
  for (const auto& entry : snapshot) {
    const bool present =
        std::any_of(listeners_.begin(), listeners_.end(), [&](const Entry& e) { return e.id == entry.id; });
    if (present) (*entry.fn)(event, code);
  }
}

void VideoPlayer::Pump() {
  if (!Ready()) return;
  for (;;) {
    mpv_event* event = mpv_wait_event(mpv_, 0);
    if (!event || event->event_id == MPV_EVENT_NONE) break;
    HandleEvent(*event);
  }
  // A frame reported at the last Pump that no renderer drew since is let go: libmpv waits for
  // each frame to be taken before it goes on with the next.
  LetGoOfPending();
  if (trimAt_ >= 0 && SteadySeconds() >= trimAt_) {
    // What a stopped or closed media held is freed by now: the heap's free pages go back to the
    // system (the allocator would keep them, and they are tens of megabytes of frame pools).
    trimAt_ = -1;
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
  }
  if (frameReady_.exchange(false)) {
    if (mpv_render_context_update(render_) & MPV_RENDER_UPDATE_FRAME) NewFrame();
  }
}

void VideoPlayer::NewFrame() {
  if (path_.empty()) {
    frames_->Skip();  // a frame of a media closed meanwhile
    return;
  }
  frames_->pending_ = true;
  frames_->hasFrame_ = true;
  // A frame of the decoder made anew after a stop: the still has done its work.
  if (!released_ && frames_->stillMode_) frames_->DropStill();
  ShowFrame();
}

void VideoPlayer::ShowFrame() {
  // The first frame of a media can be ready before its size has been reported: it shows as
  // soon as the size is known (a renderer then draws libmpv's current frame).
  if (path_.empty() || !frames_->hasFrame_) return;
  int width = 0;
  int height = 0;
  FitSize(videoWidth_, videoHeight_, options_.maxWidth, options_.maxHeight, width, height);
  if (width == 0) return;
  if (!frame_ || frame_->Width() != width || frame_->Height() != height) frame_ = Picture::Live(width, height, frames_, path_);
  ++frameSerial_;
  frames_->serial_ = frameSerial_;
}

void VideoPlayer::HandleEvent(const mpv_event& event) {
  switch (event.event_id) {
    case MPV_EVENT_LOG_MESSAGE: {
      const auto* message = static_cast<const mpv_event_log_message*>(event.data);
      std::string text = message->text ? message->text : "";
      while (!text.empty() && text.back() == '\n') text.pop_back();
      Log::Info("video player: [{}] {}", message->prefix ? message->prefix : "", text);
      break;
    }
    case MPV_EVENT_FILE_LOADED:
      if (path_.empty()) break;  // closed meanwhile
      loaded_ = true;
      paused_ = wantPaused_;
      SetFlag("pause", wantPaused_);
      reportedPause_ = paused_;
      Emit(MediaPlayerEvent::Opened);
      Emit(paused_ ? MediaPlayerEvent::Paused : MediaPlayerEvent::Started);
      break;
    case MPV_EVENT_END_FILE: {
      const auto* end = static_cast<const mpv_event_end_file*>(event.data);
      if (end->reason == MPV_END_FILE_REASON_ERROR && !path_.empty()) {
        error_ = mpv_error_string(end->error);
        Log::Error("video player: cannot play {:?}: {}", path_, error_);
        path_.clear();
        ResetMediaState();
        frame_.reset();
        ++frameSerial_;
        frames_->serial_ = frameSerial_;
        RestoreVideo();
        trimAt_ = SteadySeconds() + kTrimDelay;
        Emit(MediaPlayerEvent::Error, end->error);
      }
      break;
    }
    case MPV_EVENT_PROPERTY_CHANGE: {
      const auto* property = static_cast<const mpv_event_property*>(event.data);
      const bool has = property->format != MPV_FORMAT_NONE && property->data;
      switch (event.reply_userdata) {
        case kTimePos:
          if (has && !path_.empty()) time_ = *static_cast<double*>(property->data);
          break;
        case kDuration:
          duration_ = has ? *static_cast<double*>(property->data) : 0;
          break;
        case kPause: {
          if (!has) break;
          paused_ = *static_cast<int*>(property->data) != 0;
          if (loaded_ && !finished_ && !path_.empty() && paused_ != reportedPause_) {
            reportedPause_ = paused_;
            Emit(paused_ ? MediaPlayerEvent::Paused : MediaPlayerEvent::Started);
          }
          break;
        }
        case kSpeed:
          if (has) rate_ = static_cast<float>(*static_cast<double*>(property->data));
          break;
        case kEofReached: {
          const bool eof = has && *static_cast<int*>(property->data) != 0;
          // With its decoder let go a media with no sound reads as ended; it is not.
          if (eof && released_) break;
          if (eof && !finished_ && loaded_ && !path_.empty()) {
            finished_ = true;
            if (duration_ > 0) time_ = duration_;
            Emit(MediaPlayerEvent::FinishedPlaying);
          } else if (!eof) {
            finished_ = false;
          }
          break;
        }
        case kWidth:
          videoWidth_ = has ? static_cast<int>(*static_cast<int64_t*>(property->data)) : 0;
          ShowFrame();
          break;
        case kHeight:
          videoHeight_ = has ? static_cast<int>(*static_cast<int64_t*>(property->data)) : 0;
          ShowFrame();
          break;
        case kSeekable:
          seekable_ = has && *static_cast<int*>(property->data) != 0;
          break;
        case kCacheState: {
          cacheRanges_.clear();
          cacheBytes_ = {};
          if (!has) break;
          const auto& node = *static_cast<mpv_node*>(property->data);
          if (const mpv_node* ahead = MapMember(node, "fw-bytes")) cacheBytes_.ahead = static_cast<int64_t>(NodeDouble(*ahead));
          if (const mpv_node* total = MapMember(node, "total-bytes"))
            cacheBytes_.total = static_cast<int64_t>(NodeDouble(*total));
          const mpv_node* ranges = MapMember(node, "seekable-ranges");
          if (!ranges || ranges->format != MPV_FORMAT_NODE_ARRAY || !ranges->u.list) break;
          for (int i = 0; i < ranges->u.list->num; ++i) {
            const mpv_node* start = MapMember(ranges->u.list->values[i], "start");
            const mpv_node* finish = MapMember(ranges->u.list->values[i], "end");
            if (!start || !finish) continue;
            const double a = NodeDouble(*start);
            const double b = NodeDouble(*finish);
            if (b > a) cacheRanges_.push_back({a, b - a});
          }
          break;
        }
        case kDecoderDrops:
          decoderDropped_ = has ? *static_cast<int64_t*>(property->data) : 0;
          dropped_ = decoderDropped_ + outputDropped_;
          break;
        case kOutputDrops:
          outputDropped_ = has ? *static_cast<int64_t*>(property->data) : 0;
          dropped_ = decoderDropped_ + outputDropped_;
          break;

        default:
          break;
      }
      break;
    }
    default:
      break;
  }
}

// Shrinks to fit while keeping the shape, never enlarges a normal picture, and takes even sizes of
// at least 2. For 1920x800 in 1280x720 the scale is min(1, 0.667, 0.9), giving 1280 x 533, then
// 532. Any size of 0 or less gives 0 x 0.
void VideoPlayer::FitSize(int width, int height, int maxWidth, int maxHeight, int& outWidth, int& outHeight) {
  outWidth = 0;
  outHeight = 0;
  if (width <= 0 || height <= 0 || maxWidth <= 0 || maxHeight <= 0) return;
  const double scale = std::min({1.0, static_cast<double>(maxWidth) / width, static_cast<double>(maxHeight) / height});
  outWidth = std::max(2, static_cast<int>(std::lround(width * scale)) & ~1);
  outHeight = std::max(2, static_cast<int>(std::lround(height * scale)) & ~1);
}

// The rgb0 format leaves the fourth byte as padding, so it is set to 255 to serve as alpha: 10 20
// 30 00 becomes 10 20 30 ff. memcpy avoids alignment and aliasing trouble with the byte buffer.
void VideoPlayer::OpaqueRgb0(uint8_t* pixels, size_t count) {
  // Written over whole 32-bit pixels so the compiler turns it into wide vector ors.
  for (size_t i = 0; i < count; ++i) {
    uint32_t p;
    std::memcpy(&p, pixels + i * 4, 4);
    p |= 0xff000000u;  // little-endian: the fourth byte is the top one
    std::memcpy(pixels + i * 4, &p, 4);
  }
}

}  // namespace mirel
