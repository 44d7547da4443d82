#pragma once
// The video player: libmpv playing an http(s) address or a local file of the portal's own (plain
// media files and HLS playlists), its sound through libmpv's own audio output. Its pictures are
// a live Picture the scene shows (through a VideoSurface on an Image): the renderer asks libmpv's
// software renderer to draw each new frame straight into the texture, at the size the image is
// shown and in the texture's own pixel format, so a frame is scaled and converted once and never
// copied on the way. A frame that no renderer draws (the image is hidden, covered, or not shown at
// all) is let go at the next Pump() without being converted.
//
// Threading. Every call is made on the main thread and none blocks it: commands go to libmpv
// asynchronously, and what the player reports (time, duration, pause, rate, ranges, the end of
// the media, errors) arrives as libmpv events that Pump() drains once per frame, so the getters
// read values cached on the main thread. libmpv's render call is told not to wait for the frame's
// display time. Listeners are called from Pump() (and never from another thread).
//
// Memory. A stopped media (Stop) keeps its place but lets its video decoder go: its frame pools
// are tens of megabytes, and a still of the last frame stands for it until it plays again. What
// a closed media held (decoder, frames, the demuxer's cache) goes too. Either way the freed
// memory is handed back to the system a moment later; the player itself stays for the next media.
//
// Life of a media: OpenMedia() starts loading (MediaPath() names it at once), Opened follows
// when it has loaded, Started / Paused as it plays or pauses, FinishedPlaying when it reaches
// its end (the player then stays paused on the last frame with the media still open, so
// Rewind() and Play() watch it again), Error when it cannot be played (the media is closed and
// ErrorText() says why). Stop() pauses and keeps the media; CloseMedia() unloads it.
//
//   VideoPlayer player({.audio = false});
//   player.AddListener([](MediaPlayerEvent e, int code) { ... });
//   player.OpenMedia("http://127.0.0.1:9715/files/watch/demo_1.mp4", /*autoPlay=*/true);
//   engine.AddHook(HookKind::Completion, [&](float) { player.Pump(); });

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/FrameSource.h"
#include "platform/media/LocalMediaFile.h"

struct mpv_handle;
struct mpv_render_context;
struct mpv_event;

namespace mirel {

enum class MediaPlayerEvent { Opened, Started, Paused, FinishedPlaying, Closed, Error };

struct MediaTimeRange {
  double start = 0;     // seconds
  double duration = 0;  // seconds
};

struct VideoPlayerOptions {
  // Sound through libmpv's default audio output; false gives no audio device at all (headless
  // runs and tests).
  bool audio = true;
  // The largest size the picture reports (bigger videos report a size scaled down into this
  // box, their aspect kept); frames are drawn at the size they are shown.
  int maxWidth = 1920;
  int maxHeight = 1080;
  // Bounds of libmpv's demuxer cache in MB: what is read ahead of the playing position, and what
  // is kept behind it for seeking back (a live stream that never ends stays within the two; the
  // room one does not use is not lent to the other).
  int cacheMb = 64;
  int backCacheMb = 16;
};

// What libmpv's demuxer holds now, in bytes: ahead of the playing position, and in all.
struct MediaCacheBytes {
  int64_t ahead = 0;
  int64_t total = 0;
};

class VideoPlayer : public FrameSource {
 public:
  using Listener = std::function<void(MediaPlayerEvent event, int errorCode)>;
  using ListenerId = uint64_t;

  explicit VideoPlayer(VideoPlayerOptions options = {});
  ~VideoPlayer() override;
  VideoPlayer(const VideoPlayer&) = delete;
  VideoPlayer& operator=(const VideoPlayer&) = delete;

  // False when libmpv could not be set up; every operation is then refused (and logged once)
  // and ErrorText() says why.
  bool Ready() const { return mpv_ != nullptr && render_ != nullptr; }

  // Opens an http(s) address, replacing what was open; with `autoPlay` it plays as soon as it has
  // loaded, else it waits paused on its first frame. Anything else (an empty address, a file
  // path, file://, another scheme) is refused (false) and changes nothing: addresses come from
  // the content server, and a reply must not make the player open a file of this machine.
  bool OpenMedia(const std::string& url, bool autoPlay = true);
  // Opens a local file the portal resolved itself inside a folder of its own (LocalMediaFile).
  bool OpenLocalFile(const LocalMediaFile& file, bool autoPlay = true);
  void Play();
  void Pause();
  // Pauses and keeps the media open where it is, its decoder let go until it plays again (a
  // still of the last frame shows meanwhile).
  void Stop();
  // Unloads the media: no path, no picture, no time.
  void CloseMedia();
  // Back to the start (keeps playing or paused as it was).
  void Rewind();
  // To `seconds` from the start, clamped to the media.
  void Seek(double seconds);
  void SetPlaybackRate(float rate);

  const std::string& MediaPath() const { return path_; }
  double CurrentTimeSeconds() const { return time_; }
  double DurationSeconds() const { return duration_; }
  // True once the media has loaded and its length is known.
  bool HasMediaInfo() const { return loaded_; }
  // The parts of the media that can be reached by a seek: the whole media for a file with a
  // known length, the demuxer's seekable ranges for a live stream (empty when nothing is open).
  std::vector<MediaTimeRange> SeekableRanges() const;
  bool IsPlaying() const { return !path_.empty() && loaded_ && !paused_ && !finished_; }
  bool IsPaused() const { return path_.empty() || paused_ || finished_; }
  bool IsFinished() const { return finished_; }
  // The demuxer cache's fill (zeros when nothing is open).
  MediaCacheBytes CacheBytes() const { return path_.empty() ? MediaCacheBytes{} : cacheBytes_; }
  float PlaybackRate() const { return rate_; }
  const std::string& ErrorText() const { return error_; }

  ListenerId AddListener(Listener listener);
  void RemoveListener(ListenerId id);

  // Once per frame on the main thread: drains libmpv's events (calling listeners), then draws
  // a new picture when libmpv has one ready. Never waits.
  void Pump();

  // FrameSource: the live picture of the open media (at most maxWidth x maxHeight, the video's
  // aspect; one picture while its size stays, its producer's serial moving with every frame),
  // null when closed or before the first frame.
  PicturePtr Frame() const override { return frame_; }
  uint64_t FrameSerial() const override { return frameSerial_; }

  // Frames drawn into a renderer's texture since the player was made, frames let go because
  // nothing drew them, and frames libmpv dropped (decoder and output).
  uint64_t FramesDrawn() const;
  uint64_t FramesSkipped() const;
  int64_t FramesDropped() const { return dropped_; }

  // The picture size for a video of `width` x `height` within a box (aspect kept, even sizes).
  static void FitSize(int width, int height, int maxWidth, int maxHeight, int& outWidth, int& outHeight);
  // Turns libmpv's "rgb0" pixels (the fourth byte undefined) into straight RGBA in place.
  static void OpaqueRgb0(uint8_t* pixels, size_t count);

 private:
  void Load(const std::string& target, bool autoPlay);
  void HandleEvent(const mpv_event& event);
  void Emit(MediaPlayerEvent event, int code = 0);
  void NewFrame();
  void ShowFrame();
  void LetGoOfPending();
  void RestoreVideo();
  void Command(std::initializer_list<const char*> args);
  void SetFlag(const char* name, bool value);
  bool Refuse(const char* what) const;
  void ResetMediaState();

  VideoPlayerOptions options_;
  mpv_handle* mpv_ = nullptr;
  mpv_render_context* render_ = nullptr;
  std::atomic<bool> frameReady_{false};
  class Frames;  // the live picture's producer: libmpv drawing into the renderer's memory
  std::shared_ptr<Frames> frames_;
  bool released_ = false;  // stopped: the video decoder is let go
  double trimAt_ = -1;     // steady-clock seconds at which freed memory goes back to the system

  std::string path_;
  std::string error_;
  double time_ = 0;
  double duration_ = 0;
  bool loaded_ = false;
  bool paused_ = false;
  // What the portal last asked for (open with or without autoplay, Play, Pause). A media opened
  // right after another one ended can inherit the pause that libmpv's keep-open puts on the
  // ended one, so the pause is set again to this once the new media has loaded.
  bool wantPaused_ = false;
  bool reportedPause_ = false;  // the state listeners were last told
  bool finished_ = false;
  bool seekable_ = false;
  float rate_ = 1.0f;
  int videoWidth_ = 0;
  int videoHeight_ = 0;
  std::vector<MediaTimeRange> cacheRanges_;
  MediaCacheBytes cacheBytes_;
  int64_t dropped_ = 0;
  int64_t decoderDropped_ = 0;
  int64_t outputDropped_ = 0;

  PicturePtr frame_;
  uint64_t frameSerial_ = 0;

  struct Entry {
    ListenerId id;
    std::shared_ptr<Listener> fn;
  };
  std::vector<Entry> listeners_;
  ListenerId nextListener_ = 1;
  mutable bool refusedLogged_ = false;
};

}  // namespace mirel
