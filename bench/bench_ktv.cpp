// The lyrics: decoding and parsing LRC files of 2,000 and 20,000 lines (UTF-8 and GB18030;
// shuffled lines so the sort has work; every fifth line with two time tags, every third
// word-timed), and one frame of the lyric wheel following the player's position (engine step
// with the wheel, its two bubbles and their tweens), on plain and on word-timed lines.
//
// links: mirel_ktv mirel_engine mirel_scene mirel_tween mirel_log

#include <benchmark/benchmark.h>

#include <iconv.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "ktv/GeciRotate.h"
#include "ktv/LrcParser.h"
#include "ktv/QipaoItem.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Image.h"
#include "platform/scene/Node.h"
#include "platform/scene/Text.h"

namespace {

const char* kWords[] = {"我们把心事交给夜空", "一步一步走向远方", "记得那天的阳光", "你的笑容像一束光"};

// Timed lines, every fifth with two tags and every third word-timed (angle-bracket word tags, an
// end mark), in an order that is not the time order. `words`: every line word-timed.
std::string LrcFile(int lines, bool words = false) {
  std::string text = "\xEF\xBB\xBF[ti:长歌]\r\n[ar:林晓月]\r\n[offset:120]\r\n";
  char tag[32];
  for (int i = 0; i < lines; ++i) {
    const int at = (i * 7919) % lines;  // a permutation of the line numbers
    const double t = at * 1.5;
    std::snprintf(tag, sizeof tag, "[%02d:%06.3f]", static_cast<int>(t / 60), t - 60 * static_cast<int>(t / 60));
    text += tag;
    if (i % 5 == 0) text += "[99:59.99]";
    if (words || i % 3 == 0) {
      // Four words of two or three characters, 0.3 s apart.
      const std::string line = kWords[i % 4];
      const int count = static_cast<int>(line.size() / 3);  // three bytes a character
      for (int w = 0, c = 0; w < 4 && c < count; ++w) {
        const double wt = t + 0.3 * w;
        std::snprintf(tag, sizeof tag, "<%02d:%05.2f>", static_cast<int>(wt / 60), wt - 60 * static_cast<int>(wt / 60));
        const int take = w == 3 ? count - c : std::min(2, count - c);
        text += tag + line.substr(static_cast<size_t>(c) * 3, static_cast<size_t>(take) * 3);
        c += take;
      }
      std::snprintf(tag, sizeof tag, "<%02d:%05.2f>", static_cast<int>((t + 1.3) / 60),
                    t + 1.3 - 60 * static_cast<int>((t + 1.3) / 60));
      text += tag;
    } else {
      text += kWords[i % 4];
    }
    text += "\r\n";
  }
  return text;
}

std::string ToGb18030(const std::string& utf8) {
  iconv_t cd = iconv_open("GB18030", "UTF-8");
  std::string out(utf8.size() * 2, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size(), outLeft = out.size();
  char* o = out.data();
  iconv(cd, &in, &inLeft, &o, &outLeft);
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

void BM_ParseLrc2000(benchmark::State& state) {
  const std::string file = LrcFile(2000);
  for (auto _ : state) {
    mirel::LrcLyrics lyrics = mirel::LrcParser::Parse(mirel::LrcParser::DecodeText(file));
    benchmark::DoNotOptimize(lyrics.times.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_ParseLrc2000)->Unit(benchmark::kMicrosecond);

void BM_ParseLrc2000Gb18030(benchmark::State& state) {
  const std::string file = ToGb18030(LrcFile(2000).substr(3));
  for (auto _ : state) {
    mirel::LrcLyrics lyrics = mirel::LrcParser::Parse(mirel::LrcParser::DecodeText(file));
    benchmark::DoNotOptimize(lyrics.times.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_ParseLrc2000Gb18030)->Unit(benchmark::kMicrosecond);

void BM_ParseLrc20000(benchmark::State& state) {
  const std::string file = LrcFile(20000);
  for (auto _ : state) {
    mirel::LrcLyrics lyrics = mirel::LrcParser::Parse(mirel::LrcParser::DecodeText(file));
    benchmark::DoNotOptimize(lyrics.times.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_ParseLrc20000)->Unit(benchmark::kMillisecond);

// A UTF-8 file with a stray byte on every hundredth line: both readings are counted.
void BM_ParseLrc20000StrayBytes(benchmark::State& state) {
  std::string file = LrcFile(20000);
  for (size_t at = 0, n = 0; (at = file.find('\r', at + 1)) != std::string::npos;)
    if (++n % 100 == 0) file.insert(at, 1, '\xB0');
  for (auto _ : state) {
    mirel::LrcLyrics lyrics = mirel::LrcParser::Parse(mirel::LrcParser::DecodeText(file));
    benchmark::DoNotOptimize(lyrics.times.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_ParseLrc20000StrayBytes)->Unit(benchmark::kMillisecond);

class Position : public mirel::PlayPosition {
 public:
  double PositionSeconds() const override { return seconds; }
  double seconds = 0;
};

mirel::QipaoItem* Bubble(mirel::Node* parent, const char* name) {
  mirel::Node* node = mirel::Node::Create(name, parent);
  auto* bubble = node->AddComponent<mirel::QipaoItem>();
  bubble->m_tex = mirel::Node::Create("Text", node)->AddComponent<mirel::Text>();
  bubble->mask = mirel::Node::Create("Mask", node)->AddComponent<mirel::Image>();
  return bubble;
}

// One 1/60 s frame of the engine with the wheel following a 2,000-line song (no drawing).
void BM_WheelFrame(benchmark::State& state) {
  mirel::Engine engine;
  Position player;
  mirel::Node* node = engine.GetScene().CreateNode("Wheel", &engine.GetScene().Root(mirel::Canvas::Glasses));
  mirel::QipaoItem* cur = Bubble(node, "Cur");
  mirel::QipaoItem* nex = Bubble(node, "Nex");
  auto* wheel = node->AddComponent<mirel::GeciRotate>();
  wheel->curText = cur;
  wheel->nexText = nex;
  wheel->SetPlayer(&player);
  wheel->SetLrcUrl("");
  wheel->ShowLrc(mirel::LrcParser::DecodeText(LrcFile(2000)));
  engine.Step(0);
  for (auto _ : state) {
    player.seconds += 1.0 / 60;
    if (player.seconds > 3000) player.seconds = 0;
    engine.Step(1.0f / 60);
  }
}
BENCHMARK(BM_WheelFrame)->Unit(benchmark::kMicrosecond);

// The wheel's own work per frame: finding the line due and setting wipe and turn (and, on
// word-timed lines, the sung part of the text).
void BM_WheelFollow(benchmark::State& state) {
  mirel::Engine engine;
  mirel::Node* node = engine.GetScene().CreateNode("Wheel", &engine.GetScene().Root(mirel::Canvas::Glasses));
  auto* wheel = node->AddComponent<mirel::GeciRotate>();
  wheel->curText = Bubble(node, "Cur");
  wheel->nexText = Bubble(node, "Nex");
  wheel->SetLrcUrl("");
  wheel->ShowLrc(mirel::LrcParser::DecodeText(LrcFile(2000, state.range(0) != 0)));
  engine.Step(0);
  double position = 0;
  for (auto _ : state) {
    position += 1.0 / 60;
    if (position > 3000) position = 0;
    wheel->Follow(position);
  }
}
BENCHMARK(BM_WheelFollow)->Arg(0)->Arg(1)->ArgName("words")->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
