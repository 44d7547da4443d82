/*
 * Reads a lyric file, works out when each line goes into one of two bubbles, and then places,
 * wipes and colours the lines and turns the wheel from the player's position alone. GetLrcFile (on
 * a worker or at once) and ShowLrc both end in Take, which rebuilds the timing tables and resets
 * the following state. Update then calls Follow once a frame, which picks the line to show,
 * updates both bubbles and finishes with Turn. The tables are indexed by line number and must
 * ascend, because lines are found by binary search.
 */
#include "ktv/GeciRotate.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "core/PortalContext.h"
#include "ktv/KtvArea.h"
#include "platform/files/Files.h"
#include "platform/image/PictureDecoder.h"
#include "platform/log/Log.h"
#include "platform/scene/Node.h"

namespace mirel {

// Children are collected only when the scene lists no nodes in m_Subs; a list from the scene is
// kept as it is.
void GeciRotate::Awake() {
  halfTime = 30.0f;
  if (m_Subs.empty()) {
    for (int i = 0; i < GetNode().ChildCount(); ++i) m_Subs.emplace_back(GetNode().Child(i));
  }
}

void GeciRotate::OnDisable() {
  following_ = false;
  reading_ = false;  // a file on its way is dropped (the owner's epoch moved on)
  for (Ref<QipaoItem>* bubble : {&curText, &nexText})
    if (QipaoItem* q = bubble->Get(); q && q->Showing()) q->Hide();
  bubbleLine_[0] = bubbleLine_[1] = -1;
}

// Only remembers the file and stops following; nothing is read before StartRotate. The nodes in
// m_Subs are set to the counter-rotation for yaw 0, so they stay upright on the tilted wheel.
void GeciRotate::SetLrcUrl(const std::string& url) {
  m_Url = url;
  GetNode().localRotation = {0, 0, kTilt};
  yaw_ = 0;
  for (const NodeRef& sub : m_Subs)
    if (Node* node = sub.Get()) node->localRotation = FacingViewer(0);
  halfTime = 0;
  leadTime = 0;
  following_ = false;
}

void GeciRotate::StartRotate() { GetLrcFile(m_Url); }

// Uses no member of the wheel, which lets GetLrcFile run it on a worker. A non-empty `error` is
// the only sign of failure: an empty file gives no error, just lyrics without lines. A file of
// exactly maxBytes is still accepted.
GeciRotate::FileLyrics GeciRotate::ReadLrcFile(const std::string& file, size_t maxBytes) {
  FileLyrics out;
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) {
    out.error = "the lyric file cannot be read: " + file + ": " + ec.message();
    return out;
  }
  // Measured before reading, so that an oversized file is never loaded into memory.
  if (size > maxBytes) {
    out.error = "the lyric file " + file + " holds " + std::to_string(size) + " bytes, more than the " +
                std::to_string(maxBytes) + " a lyric file may hold; it is not read";
    return out;
  }
  auto bytes = Files::ReadFile(file);
  if (!bytes) {
    out.error = "the lyric file cannot be read: " + bytes.Error();
    return out;
  }
  if (bytes.Value().size() > maxBytes) {  // it grew since it was measured
    out.error = "the lyric file " + file + " grew past " + std::to_string(maxBytes) + " bytes; it is not read";
    return out;
  }
  out.lyrics = LrcParser::Parse(LrcParser::DecodeText(bytes.Value()));
  return out;
}

// The work has two stages: the outer function reads and parses without touching the wheel's state,
// and the function it returns applies the result on the main thread. Following stops at once, so
// the former lyrics do not run on during the read, and it stays off if the read fails.
void GeciRotate::GetLrcFile(const std::string& file) {
  if (file.empty()) return;
  const uint64_t generation = ++generation_;
  following_ = false;
  // The karaoke area says how lyric files are read: on its workers and up to its limit.
  const KtvArea* ktv = PortalOf(*this).Area<KtvArea>();
  PictureDecoder* worker = ktv ? ktv->lyricWorker : nullptr;
  const size_t maxBytes = ktv ? ktv->lyricMaxBytes : KtvArea::kDefaultLyricMaxBytes;
  auto work = [file, limit = maxBytes, generation, this]() -> std::function<void()> {
    auto result = std::make_shared<FileLyrics>(ReadLrcFile(file, limit));
    // Runs on the main thread, inside a frame, only while this wheel lives and stays shown.
    return [result, generation, this] {
      // A stale result leaves before reading_ is cleared, because that flag now belongs to the
      // newer read.
      if (generation != generation_) return;
      reading_ = false;
      if (!result->error.empty()) {
        Log::Error("GeciRotate: {}", result->error);
        return;
      }
      if (result->lyrics.longLinesSkipped > 0)
        Log::Error("GeciRotate: {} line(s) longer than {} bytes skipped", result->lyrics.longLinesSkipped,
                   LrcParser::kMaxLineBytes);
      Take(std::move(result->lyrics));
    };
  };
  if (worker) {
    reading_ = true;
    worker->Run(std::move(work), Owner());
  } else {
    // Both stages run here one after the other, so the lyrics are in place when GetLrcFile
    // returns.
    work()();
  }
}

// Raising the generation makes a file still being read lose to this text when it arrives.
void GeciRotate::ShowLrc(const std::string& lrcText) {
  ++generation_;
  reading_ = false;
  Take(LrcParser::Parse(lrcText));
}

// Every set of lyrics comes in through here, and all state tied to the former lines is reset,
// since line numbers in bubbleLine_ and shown_ would otherwise index into the new tables.
void GeciRotate::Take(LrcLyrics lyrics) {
  lyrics_ = std::move(lyrics);
  start_.resize(lyrics_.times.size());
  for (size_t i = 0; i < start_.size(); ++i) start_[i] = LrcLyrics::Seconds(lyrics_.times[i]);
  showAt_.resize(start_.size());
  for (size_t i = 0; i < showAt_.size(); ++i) {
    // With lines at 10 s and 20 s the second is shown at 20 − 0.3 × 10 = 17 s. As the share is
    // below 1, showAt_ ascends whenever start_ does, and a line never appears before the previous
    // one has started.
    const double lead = i == 0 ? 0.0 : kLeadShare * (start_[i] - start_[i - 1]);
    showAt_[i] = start_[i] - lead;
  }
  for (Ref<QipaoItem>* bubble : {&curText, &nexText})
    if (QipaoItem* q = bubble->Get(); q && q->Showing()) q->Hide();
  bubbleLine_[0] = bubbleLine_[1] = -1;
  shown_ = -1;
  // Without a last position the first Follow counts neither as a jump nor as a step that turns the
  // wheel.
  hasLast_ = false;
  halfTime = 0;
  leadTime = 0;
  following_ = !lyrics_.times.empty();
  if (!following_) Log::Info("GeciRotate: the lyrics hold no timed line; nothing is shown");
}

std::vector<std::string> GeciRotate::GetLyricListAndTimeList(const std::string& lyricText, std::vector<int64_t>& times,
                                                             std::vector<std::string>& titles) {
  LrcLyrics lyrics;
  LrcParser::GetLyricListAndTimeList(lyricText, lyrics);
  times = std::move(lyrics.times);
  titles = std::move(lyrics.titles);
  return std::move(lyrics.texts);
}

std::vector<std::string> GeciRotate::SortLyricListAndTimeList(const std::vector<std::string>& lyricA,
                                                              const std::vector<int64_t>& timeA,
                                                              std::vector<int64_t>& timeArray) {
  LrcLyrics lyrics;
  lyrics.texts = lyricA;
  lyrics.times = timeA;
  LrcParser::SortLyricListAndTimeList(lyrics);
  timeArray = std::move(lyrics.times);
  return std::move(lyrics.texts);
}

// Even lines use curText and odd ones nexText, so neighbouring lines never share a bubble. The
// result can be null, and callers check for it.
QipaoItem* GeciRotate::BubbleOf(int line) const { return (line % 2 == 0 ? curText : nexText).Get(); }

// Lines at 10 s and 20 s give the first a length of 10 s. Two lines with the same time give 0,
// which the callers have to cope with.
float GeciRotate::LengthOf(int line) const {
  const auto n = static_cast<int>(start_.size());
  return line + 1 < n ? static_cast<float>(start_[line + 1] - start_[line]) : kLastLineSeconds;
}

void GeciRotate::Update(float /*dt*/) {
  if (following_ && player_) Follow(player_->PositionSeconds());
}

// An empty line also clears the bubble's entry, so Follow has no wipe to run for it. leadTime is 3
// s for a line due at 20 s and shown at 17 s, and 0 when a seek lands after its start.
void GeciRotate::Show(int line, double position) {
  const int b = line % 2;
  QipaoItem* bubble = BubbleOf(line);
  const std::string& text = lyrics_.texts[line];
  if (text.empty()) {
    if (bubble && bubble->Showing()) bubble->Hide();
    bubbleLine_[b] = -1;
  } else {
    if (bubble) bubble->ShowLine(text);
    bubbleLine_[b] = line;
  }
  leadTime = static_cast<float>(std::max(0.0, start_[line] - position));
}

void GeciRotate::Follow(double position) {
  if (!following_) return;
  const bool jump = hasLast_ && (position < lastPosition_ || position - lastPosition_ > kJumpSeconds);
  // Counts the lines whose show time has come, less one: the newest such line, or -1 before the
  // first.
  const int target = static_cast<int>(std::upper_bound(showAt_.begin(), showAt_.end(), position) - showAt_.begin()) - 1;
  if (target != shown_) {
    // In normal playback the other bubble is left alone, because its line is still being wiped
    // while the next one waits. After a jump or a skipped line both are emptied, as what they hold
    // no longer fits the position.
    if (jump || target != shown_ + 1) {
      for (int b = 0; b < 2; ++b) {
        if (bubbleLine_[b] >= 0)
          if (QipaoItem* q = BubbleOf(b); q && q->Showing()) q->Hide();
        bubbleLine_[b] = -1;
      }
    }
    if (target >= 0) Show(target, position);
    shown_ = target;
  }
  // The wipes of the lines on the bubbles; a line whose wipe is over leaves its bubble.
  for (int b = 0; b < 2; ++b) {
    const int line = bubbleLine_[b];
    if (line < 0) continue;
    QipaoItem* bubble = BubbleOf(line);
    const double start = start_[line], length = LengthOf(line);
    // Tested before the division below: a line of length 0 gets past it only while the position is
    // before its start, where the negative quotient is clamped to 0.
    if (position >= start + length) {
      if (bubble) bubble->Hide();
      bubbleLine_[b] = -1;
    } else if (bubble) {
      bubble->SetRemaining(static_cast<float>(1.0 - std::clamp((position - start) / length, 0.0, 1.0)));
      if (!lyrics_.words[line].empty()) bubble->SetSung(SungBytes(line, position));
    }
  }
  // Must come before lastPosition_ is updated, since the turn is computed from the difference
  // between the two positions.
  Turn(position);
  lastPosition_ = position;
  hasLast_ = true;
}

void GeciRotate::Turn(double position) {
  // The line being sung sets the rate: half a turn in its length.
  const int sung = static_cast<int>(std::upper_bound(start_.begin(), start_.end(), position) - start_.begin()) - 1;
  halfTime = sung >= 0 ? LengthOf(sung) : 0.0f;
  const double step = hasLast_ ? position - lastPosition_ : 0.0;
  // In a 10 s line a frame of 0.02 s turns the wheel by 180 × 0.02 / 10 = 0.36°. Paused, backward
  // and large steps leave the yaw as it is, and so does the time before the first line, where
  // halfTime is 0.
  if (halfTime > 0 && step > 0 && step <= kJumpSeconds) {
    yaw_ -= static_cast<float>(180.0 * step / halfTime);
    yaw_ = std::fmod(yaw_, 360.0f);
  }
  Node& wheel = GetNode();
  wheel.localRotation = {0, yaw_, kTilt};
  const Vec3 facing = FacingViewer(yaw_);
  for (const NodeRef& sub : m_Subs)
    if (Node* node = sub.Get()) node->localRotation = facing;
}

// Returns a byte offset that falls on a character boundary within the word, so the bubble can
// split the text there without cutting a UTF-8 character.
size_t GeciRotate::SungBytes(int line, double position) const {
  const std::vector<LrcWord>& words = lyrics_.words[line];
  const std::string& text = lyrics_.texts[line];
  const double ms = position * 1000.0;
  // The word being sung: the last one whose time has come.
  const auto next = std::upper_bound(words.begin(), words.end(), ms,
                                     [](double t, const LrcWord& w) { return t < static_cast<double>(w.ms); });
  if (next == words.begin()) return 0;
  const LrcWord& word = *(next - 1);
  const size_t from = std::min<size_t>(word.at, text.size());
  const size_t to = next != words.end() ? std::min<size_t>(next->at, text.size()) : text.size();
  const double endMs = next != words.end() ? static_cast<double>(next->ms) : (start_[line] + LengthOf(line)) * 1000.0;
  // An entry without text of its own, such as an end mark, adds nothing: everything before it
  // counts as sung.
  if (from >= to) return from;
  // Within the word its characters light up one after another up to the next word's time.
  size_t characters = 0;
  // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so "K歌" has 4 bytes
  // but 2 characters.
  for (size_t i = from; i < to; ++i) characters += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
  const double span = endMs - static_cast<double>(word.ms);
  const double part = span > 0 ? std::clamp((ms - static_cast<double>(word.ms)) / span, 0.0, 1.0) : 1.0;
  // For a word of 4 characters from 1000 to 2000 ms, 1300 ms gives ceil(0.3 × 4) = 2 lit
  // characters, and the loop below stops at the first byte of the third.
  auto lit = static_cast<size_t>(std::ceil(part * static_cast<double>(characters)));
  if (lit == 0) lit = 1;  // a word is coloured from its own time on
  if (lit >= characters) return to;
  size_t i = from;
  for (size_t seen = 0; i < to; ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == lit) break;
  }
  return i;
}

Vec3 GeciRotate::FacingViewer(float yaw) {
  // The inverse of the wheel's turn, Rz(−tilt)·Ry(−yaw), as Euler angles of the scene's order
  // (R = Ry(y)·Rx(x)·Rz(z)).
  constexpr double kDeg = 3.14159265358979323846 / 180.0;
  const double cz = std::cos(-kTilt * kDeg), sz = std::sin(-kTilt * kDeg);
  const double cy = std::cos(-yaw * kDeg), sy = std::sin(-yaw * kDeg);
  // M = Rz · Ry
  const double m02 = cz * sy, m22 = cy;
  const double m10 = sz * cy, m11 = cz, m12 = sz * sy;
  // m12 is at most sin 30° = 0.5 in size, so this angle stays within ±30° and the other two are
  // always well defined. Yaw 0 gives (0, 0, 30), which just undoes the tilt.
  const double b = std::asin(std::clamp(-m12, -1.0, 1.0));
  const double a = std::atan2(m02, m22);
  const double c = std::atan2(m10, m11);
  return {static_cast<float>(b / kDeg), static_cast<float>(a / kDeg), static_cast<float>(c / kDeg)};
}

}  // namespace mirel
