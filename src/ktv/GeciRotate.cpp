/*
 * Shows timed lyrics on two alternating bubbles and turns a tilted wheel at the pace of the line
 * being sung. SetLrcUrl stores the path and resets the wheel, StartRotate loads the file, and
 * ShowLrc parses it and starts following. From then on Update passes the player's position to
 * Follow, which chooses the line, updates the wipes and calls Turn. The state from the previous
 * call tells normal playback from a jump.
 */
#include "ktv/GeciRotate.h"

#include <algorithm>
#include <cmath>

#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/scene/Node.h"

namespace mirel {

void GeciRotate::Awake() {
  halfTime = 30.0f;
  // The children serve as the list only when the scene gives none.
  if (m_Subs.empty()) {
    for (int i = 0; i < GetNode().ChildCount(); ++i) m_Subs.emplace_back(GetNode().Child(i));
  }
}

void GeciRotate::OnDisable() {
  // Enabling the component does not resume following; ShowLrc sets the flag again.
  following_ = false;
  for (Ref<QipaoItem>* bubble : {&curText, &nexText})
    if (QipaoItem* q = bubble->Get(); q && q->Showing()) q->Hide();
  bubbleLine_[0] = bubbleLine_[1] = -1;
}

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

void GeciRotate::GetLrcFile(const std::string& file) {
  if (file.empty()) return;
  auto bytes = Files::ReadFile(file);
  if (!bytes) {
    Log::Error("GeciRotate: the lyric file cannot be read: {}", bytes.Error());
    return;
  }
  ShowLrc(LrcParser::DecodeText(bytes.Value()));
}

void GeciRotate::ShowLrc(const std::string& lrcText) {
  lyrics_ = LrcParser::Parse(lrcText);
  showAt_.resize(lyrics_.times.size());
  for (size_t i = 0; i < showAt_.size(); ++i) {
    // Each line after the first appears early by a share of the gap before it: for lines at 10 s
    // and 14 s the second leads by 4 * kLeadShare. With a share from 0 to 1, ascending times give
    // ascending showAt_, which the binary search in Follow needs.
    const double lead = i == 0 ? 0.0 : kLeadShare * (lyrics_.times[i] - lyrics_.times[i - 1]);
    showAt_[i] = lyrics_.times[i] - lead;
  }
  for (Ref<QipaoItem>* bubble : {&curText, &nexText})
    if (QipaoItem* q = bubble->Get(); q && q->Showing()) q->Hide();
  bubbleLine_[0] = bubbleLine_[1] = -1;
  shown_ = -1;
  // The first Follow after loading has no earlier position, so it counts as no jump and does not
  // turn the wheel.
  hasLast_ = false;
  halfTime = 0;
  leadTime = 0;
  following_ = !lyrics_.times.empty();
  if (!following_) Log::Info("GeciRotate: the lyrics hold no timed line; nothing is shown");
}

std::vector<std::string> GeciRotate::GetLyricListAndTimeList(const std::string& lyricText, std::vector<float>& times,
                                                             std::vector<std::string>& titles) {
  LrcLyrics lyrics;
  LrcParser::GetLyricListAndTimeList(lyricText, lyrics);
  times = std::move(lyrics.times);
  titles = std::move(lyrics.titles);
  return std::move(lyrics.texts);
}

std::vector<std::string> GeciRotate::SortLyricListAndTimeList(const std::vector<std::string>& lyricA,
                                                              const std::vector<float>& timeA,
                                                              std::vector<float>& timeArray) {
  LrcLyrics lyrics;
  lyrics.texts = lyricA;
  lyrics.times = timeA;
  // Sorting works on pairs, so the texts are brought to the number of times: surplus ones are
  // dropped, lacking ones become empty.
  lyrics.texts.resize(lyrics.times.size());
  LrcParser::SortLyricListAndTimeList(lyrics);
  timeArray = std::move(lyrics.times);
  return std::move(lyrics.texts);
}

// Even lines use curText and odd ones nexText, so a new line can appear while the one before it is
// still being wiped.
QipaoItem* GeciRotate::BubbleOf(int line) const { return (line % 2 == 0 ? curText : nexText).Get(); }

float GeciRotate::LengthOf(int line) const {
  const auto n = static_cast<int>(lyrics_.times.size());
  return line + 1 < n ? lyrics_.times[line + 1] - lyrics_.times[line] : kLastLineSeconds;
}

void GeciRotate::Update(float /*dt*/) {
  if (following_ && player_) Follow(player_->PositionSeconds());
}

void GeciRotate::Show(int line, double position) {
  const int b = line % 2;
  QipaoItem* bubble = BubbleOf(line);
  const std::string& text = lyrics_.texts[line];
  // An untexted line is a gap: it clears its own bubble and gets no wipe, while the other bubble
  // carries on.
  if (text.empty()) {
    if (bubble && bubble->Showing()) bubble->Hide();
    bubbleLine_[b] = -1;
  } else {
    if (bubble) bubble->ShowLine(text);
    bubbleLine_[b] = line;
  }
  leadTime = static_cast<float>(std::max(0.0, lyrics_.times[line] - position));
}

void GeciRotate::Follow(double position) {
  if (!following_) return;
  const bool jump = hasLast_ && (position < lastPosition_ || position - lastPosition_ > kJumpSeconds);
  // Index of the last line due to be shown: with showAt_ at 10, 13 and 17, position 14 gives 1,
  // and anything before 10 gives -1.
  const int target = static_cast<int>(std::upper_bound(showAt_.begin(), showAt_.end(), position) - showAt_.begin()) - 1;
  if (target != shown_) {
    // A step to the next line leaves the previous one to finish its wipe. After a jump or a
    // skipped line both bubbles are stale and are cleared.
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
    const double start = lyrics_.times[line], length = LengthOf(line);
    // For a line at 20 s lasting 4 s, position 21 leaves 0.75 and position 24 hides the bubble.
    // Before 20 s the clamp keeps it at 1.
    if (position >= start + length) {
      if (bubble) bubble->Hide();
      bubbleLine_[b] = -1;
    } else if (bubble) {
      bubble->SetRemaining(static_cast<float>(1.0 - std::clamp((position - start) / length, 0.0, 1.0)));
    }
  }
  Turn(position);
  lastPosition_ = position;
  hasLast_ = true;
}

void GeciRotate::Turn(double position) {
  // The line being sung sets the rate: half a turn in its length.
  const int sung = static_cast<int>(std::upper_bound(lyrics_.times.begin(), lyrics_.times.end(), position) -
                                    lyrics_.times.begin()) - 1;
  // Before the first line is sung this is 0, and the wheel stands still.
  halfTime = sung >= 0 ? LengthOf(sung) : 0.0f;
  const double step = hasLast_ ? position - lastPosition_ : 0.0;
  // A paused player gives a step of 0 and a seek back a negative one; neither turns the wheel, nor
  // does a leap beyond kJumpSeconds.
  if (halfTime > 0 && step > 0 && step <= kJumpSeconds) {
    // With a 4 s line, a step of 0.1 s turns the wheel by 4.5 degrees.
    yaw_ -= static_cast<float>(180.0 * step / halfTime);
    yaw_ = std::fmod(yaw_, 360.0f);
  }
  Node& wheel = GetNode();
  wheel.localRotation = {0, yaw_, kTilt};
  // Each sub takes the inverse of the wheel's rotation, so the two cancel and it stays upright
  // while it is carried round.
  const Vec3 facing = FacingViewer(yaw_);
  for (const NodeRef& sub : m_Subs)
    if (Node* node = sub.Get()) node->localRotation = facing;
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
  // In this order m12 is -sin(x), and the other two angles come from ratios in which cos(x)
  // cancels. The clamp keeps rounding from pushing the value outside what asin accepts. At yaw 0
  // only the z angle is left, equal to -kTilt.
  const double b = std::asin(std::clamp(-m12, -1.0, 1.0));
  const double a = std::atan2(m02, m22);
  const double c = std::atan2(m10, m11);
  return {static_cast<float>(b / kDeg), static_cast<float>(a / kDeg), static_cast<float>(c / kDeg)};
}

}  // namespace mirel
