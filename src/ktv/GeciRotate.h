#pragma once
// The lyric wheel of the karaoke player: two bubbles on opposite sides of a slowly turning wheel.
// Each line goes into a bubble a little before it is due (lines with even index to curText, odd
// to nexText), its wipe runs for the line's length, and the wheel turns half a revolution per
// line so that the bubble with the coming line swings to the front.
//
//   wheel->SetPlayer(&player);               // where the song is
//   wheel->SetLrcUrl(lyricFile);             // a new song: not turning, orientation reset
//   wheel->StartRotate();                    // playback started: read, parse and follow
//
// Timing follows the player's playing position, read every frame, so pausing, seeking,
// replaying and stalls of the stream move the lyrics with the song:
//   - line i is due at its own time t[i] (offset applied): its wipe runs from t[i] for its length
//     d = t[i+1] − t[i] (20 s for the last line);
//   - it is shown in its bubble 0.3 × (previous line's length) before t[i] (the first at t[0]);
//   - its bubble shrinks away when its wipe is over;
//   - a jump of the position (a seek, a replay) shows the line due at the new position at once,
//     with its wipe partly done, and the other bubble is emptied.
// A line with empty text keeps its bubble hidden but its time still counts.
// Turning: while the position advances the wheel turns about its up axis by −180° per line
// length (halfTime = the current line's length); after the last line at the last rate; a
// paused song holds it still. Every node of m_Subs is turned back so that it faces the viewer.
// A line with word times also colours its words in its bubble as they are sung: each word from
// its own time to the next word's (the last to its end mark, or to the line's end).
// Hiding the wheel stops following; the bubbles hide themselves.
//
// Reading a file: a file above the karaoke area's lyricMaxBytes is refused unread (logged; no
// lyrics), and a line above LrcParser::kMaxLineBytes is skipped. With the area's lyricWorker set
// (the portal sets its picture workers) the file is read, decoded and parsed on a worker and the lyrics are taken up inside a
// later frame (the engine's completions phase); a newer file, or hiding the wheel, drops a result
// still on its way. Without one the file is read at once.

#include <string>
#include <vector>

#include "ktv/LrcParser.h"
#include "ktv/PlayPosition.h"
#include "ktv/QipaoItem.h"
#include "platform/image/PictureDecoder.h"
#include "platform/scene/Behaviour.h"
#include "platform/math/Vector.h"
#include "platform/scene/BehaviourRegistry.h"

namespace mirel {

class GeciRotate : public Behaviour {
  MIREL_BEHAVIOUR(GeciRotate)

 public:
  std::vector<NodeRef> m_Subs;  // nodes below the wheel that stay turned towards the viewer
  std::string m_Url;            // full path of the local lyric file; empty = no lyrics
  Ref<QipaoItem> curText, nexText;
  float halfTime = 30.0f;       // seconds for half a turn; 0 = not turning
  float leadTime = 0.0f;        // how early the coming line is shown before its wipe

  static constexpr float kLastLineSeconds = 20.0f;
  static constexpr float kLeadShare = 0.3f;
  static constexpr float kTilt = -30.0f;
  // A position step larger than this (or backwards) is a jump, not playback.
  static constexpr double kJumpSeconds = 1.0;

  // A lyric file read, decoded and parsed; `error` says why there are no lyrics.
  struct FileLyrics {
    LrcLyrics lyrics;
    std::string error;
  };
  static FileLyrics ReadLrcFile(const std::string& file, size_t maxBytes);

  static void DeclareFields(Fields<GeciRotate> f) {
    f.Field("m_Subs", &GeciRotate::m_Subs)
        .Field("curText", &GeciRotate::curText)
        .Field("nexText", &GeciRotate::nexText)
        .Field("halfTime", &GeciRotate::halfTime);
  }

  // Not owned; must outlive the wheel or be reset to null. Without a player nothing advances.
  void SetPlayer(const PlayPosition* player) { player_ = player; }

  void SetLrcUrl(const std::string& url);
  void StartRotate();
  // Reads, parses and sorts `file` and starts following the player; nothing for an empty name.
  // A file that cannot be read is logged and shows nothing.
  void GetLrcFile(const std::string& file);
  // Follows lyrics given as text (a file's decoded content).
  void ShowLrc(const std::string& lrcText);

  // The parsing steps on their own: the entries in file order, and their sort.
  // Times are whole milliseconds.
  static std::vector<std::string> GetLyricListAndTimeList(const std::string& lyricText, std::vector<int64_t>& times,
                                                          std::vector<std::string>& titles);
  static std::vector<std::string> SortLyricListAndTimeList(const std::vector<std::string>& lyricA,
                                                           const std::vector<int64_t>& timeA,
                                                           std::vector<int64_t>& timeArray);

  // What is followed, for tests and the page: the line shown last (-1 before the first).
  int ShownLine() const { return shown_; }
  const LrcLyrics& Lyrics() const { return lyrics_; }
  bool Following() const { return following_; }
  // A file is being read on the worker.
  bool Reading() const { return reading_; }
  float Yaw() const { return yaw_; }

  void Awake() override;
  void Update(float dt) override;
  void OnDisable() override;

  // One frame of following at `position` seconds (Update calls it with the player's position).
  void Follow(double position);

  // The orientation (Euler degrees) that turns a node below the wheel back to face the viewer
  // when the wheel has turned by `yaw` degrees on its tilt.
  static Vec3 FacingViewer(float yaw);

 private:
  QipaoItem* BubbleOf(int line) const;
  float LengthOf(int line) const;
  void Show(int line, double position);
  void Take(LrcLyrics lyrics);
  // The bytes of `line`'s text sung at `position` (its word times), 0 without word times.
  size_t SungBytes(int line, double position) const;
  void Turn(double position);

  const PlayPosition* player_ = nullptr;
  LrcLyrics lyrics_;
  std::vector<double> start_;   // each line's time in seconds
  std::vector<double> showAt_;  // when each line goes into its bubble
  bool following_ = false;
  int shown_ = -1;
  int bubbleLine_[2] = {-1, -1};  // the line each bubble holds, -1 for none
  double lastPosition_ = 0;
  bool hasLast_ = false;
  float yaw_ = 0;
  uint64_t generation_ = 0;  // bumped by every new file or text: older results are dropped
  bool reading_ = false;
};

}  // namespace mirel
