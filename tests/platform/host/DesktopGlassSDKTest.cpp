// The desktop host SDK against the reference content server in-process: play addresses through
// the redirect endpoint on the worker thread, usage events as JSON lines, init, and refused
// requests.

#include "platform/host/DesktopGlassSDK.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "../../server/ServerFixture.h"
#include "platform/host/DesktopActivity.h"
#include "platform/http/CurlTransport.h"

namespace mirel {
namespace {

// One callback as it arrived, with the id of the thread that delivered it.
struct Answer {
  bool succeed = false;
  std::string message, data;
  std::thread::id thread;
};

class Recorder final : public HostResultCallback {
 public:
  void onResult(bool succeed, const std::string& message, const std::string& data) override {
    // The id is taken inside the callback, so it names the delivering thread, which the test later
    // compares with its own.
    answers.push_back({succeed, message, data, std::this_thread::get_id()});
  }
  std::vector<Answer> answers;  // read only after Flush()
};

class InitRecorder final : public HostSDKCallback {
 public:
  void onResult(int c, const std::string& t) override {
    code = c;
    text = t;
  }
  // Neither 0 nor -1, the codes the test expects, so a callback that did not come shows up as a
  // mismatch.
  int code = 99;
  std::string text;
};

class DesktopGlassSDKTest : public ServerFixture {
 protected:
  void SetUp() override {
    // The base fixture goes first, since DataDir() and Port() below come from it.
    ServerFixture::SetUp();
    std::filesystem::create_directories(DataDir() / "media" / "clips");
    std::ofstream(DataDir() / "media" / "clips" / "film_001_01.mp4") << "clip";
    settings_.serverBase = "http://127.0.0.1:" + std::to_string(Port());
    // Must equal the default key in Request(), or requests built with the defaults are refused.
    settings_.privateKey = "ABCDEF";
    settings_.usageEventsFile = DataDir() / "usage-events.jsonl";
  }
  // Builds the JSON by plain concatenation without escaping. The serial goes in without quotes, so
  // the caller picks its JSON type: 1 gives a number and "x" with its own quotes gives a string.
  static std::string Request(const std::string& fileName, const std::string& key = "ABCDEF",
                             const std::string& serial = "1") {
    return R"({"fileName":")" + fileName + R"(","videoName":"x","userName":"u","privateKey":")" + key +
           R"(","protocal":"hls","serial":)" + serial + R"(,"quality":"1","phone":"u","videoType":"2","viewingTime":"1"})";
  }
  DesktopGlassSDKSettings settings_;
  CurlTransport transport_;
};

TEST_F(DesktopGlassSDKTest, PlayAddressesAreCheckedAgainstTheServersRedirectOnTheWorkerThread) {
  struct Case {
    std::string fileName;
    std::string serial;
    bool succeed;
  };
  const Case cases[] = {
      {"clips/film_001_01.mp4", "1", true},
      {"TP0001", "1", true},    // a film's code and an episode number
      {"1", "1", true},         // a film's id
      {"TP0001", "9", false},   // no ninth episode
      {"clips/none.mp4", "1", false},
  };
  DesktopGlassSDK sdk(settings_, transport_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileName + " " + c.serial);
    auto recorder = std::make_shared<Recorder>();
    // A true result only means that the request was accepted; whether the address works is told
    // later through the recorder.
    ASSERT_TRUE(sdk.getVideoURL(Request(c.fileName, "ABCDEF", c.serial), recorder));
    // Waits for the worker to deliver. Reading the answers without it would race with the
    // callback.
    sdk.Flush();
    ASSERT_EQ(recorder->answers.size(), 1u);
    const Answer& a = recorder->answers[0];
    EXPECT_EQ(a.succeed, c.succeed) << a.message;
    EXPECT_NE(a.thread, std::this_thread::get_id());
    if (c.succeed) {
      // The answer is the address of the redirect endpoint itself, not the place it leads to.
      EXPECT_EQ(a.data, sdk.PlayAddress(c.fileName, std::stoll(c.serial)));
      // The address redirects to the stream, as the portal's resolution expects.
      const RedirectLookup hop = transport_.BlockingGetNoRedirect(a.data);
      // The lookup does not follow the redirect, so the status and the target can be checked
      // separately. A code with an episode, a film id and a plain file name all have to end at the
      // same clip.
      EXPECT_EQ(hop.status, 302);
      ASSERT_TRUE(hop.location);
      EXPECT_NE(hop.location->find("/files/clips/film_001_01.mp4"), std::string::npos) << *hop.location;
    } else {
      // A missing film or episode is found only by asking the server, so the call succeeds and the
      // failure arrives in the answer.
      EXPECT_NE(a.message.find("HTTP 404"), std::string::npos) << a.message;
    }
  }
}

// These requests are refused by the call itself, with the reason in its return value. The key
// cases cover a wrong key, an empty one and a request with no such member; the serial cases cover
// 0 and a string that is not a number.
TEST_F(DesktopGlassSDKTest, RequestsItCannotServeFailTheCallAndNeverAnswer) {
  struct Case {
    std::string json;
    const char* error;
  };
  const Case cases[] = {
      {Request("clips/film_001_01.mp4", "WRONGK"), "private key"},
      {Request("clips/film_001_01.mp4", ""), "private key"},
      {R"({"fileName":"a","serial":1})", "private key"},
      {Request(""), "no fileName"},
      {Request("a", "ABCDEF", "0"), "serial"},
      {Request("a", "ABCDEF", "\"x\""), "serial"},
      {"not json", "not a JSON object"},
  };
  DesktopGlassSDK sdk(settings_, transport_);
  // One recorder serves all the cases, so a single Flush() and an empty list at the end show that
  // none of them was answered.
  auto recorder = std::make_shared<Recorder>();
  for (const Case& c : cases) {
    HostCallResult r = sdk.getVideoURL(c.json, recorder);
    EXPECT_FALSE(r) << c.json;
    EXPECT_NE(r.message.find(c.error), std::string::npos) << r.message;
    // A refusal may say that the key is wrong but must not quote the configured one.
    EXPECT_EQ(r.message.find("ABCDEF"), std::string::npos) << "the key never appears in a message";
  }
  sdk.Flush();
  EXPECT_TRUE(recorder->answers.empty());
}

TEST_F(DesktopGlassSDKTest, UsageEventsAreAppendedAsJsonLinesKeepingMemberOrder) {
  const std::string first =
      R"({"dataSources":"1","eventType":"1","moduleName":"ARFilm","startTime":"2024-01-02 03:04:05","outTime":"","remark":"首页点击事件","createBy":"u","actionType":"IN","fileName":null,"serial":null,"schedule":null})";
  const std::string second =
      R"({"dataSources":"1","eventType":"2","moduleName":"FilmStop","startTime":"2024-01-02 03:04:05","outTime":"2024-01-02 03:09:00","remark":"FilmStop_f","createBy":"u","actionType":"OUT","fileName":"f","serial":"1","schedule":"0.5"})";
  {
    // The scope ends this SDK before the next is built, so the second append cannot lean on a file
    // or state still held here.
    DesktopGlassSDK sdk(settings_, transport_);
    auto recorder = std::make_shared<Recorder>();
    ASSERT_TRUE(sdk.dataCollection(first, recorder));
    // An array is valid JSON but not an event. It is refused at once, which is why only one answer
    // is expected below.
    EXPECT_FALSE(sdk.dataCollection("[1,2]", recorder));
    sdk.Flush();
    ASSERT_EQ(recorder->answers.size(), 1u);
    EXPECT_TRUE(recorder->answers[0].succeed);
  }
  DesktopGlassSDK later(settings_, transport_);  // a new run appends to the same file
  // A null callback is allowed: the event is written and nobody is told.
  ASSERT_TRUE(later.dataCollection(second, nullptr));
  later.Flush();
  std::ifstream in(settings_.usageEventsFile);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Comparing whole lines with the original text catches reordered members, changed spacing and
  // dropped nulls, which a comparison of parsed values could miss.
  EXPECT_EQ(lines, (std::vector<std::string>{first, second}));
}

TEST_F(DesktopGlassSDKTest, UsageEventsFileIsReadableByTheUserOnly_AlsoOneAnEarlierRunLeftOpen) {
  namespace fs = std::filesystem;
  // The mask keeps the nine read, write and execute bits and leaves out set-id and sticky bits.
  const auto mode = [&] { return fs::status(settings_.usageEventsFile).permissions() & fs::perms::all; };
  const std::string record = R"({"createBy":"13800138000"})";
  for (const bool earlierFile : {false, true}) {
    SCOPED_TRACE(earlierFile ? "an earlier world-readable file" : "a new file");
    fs::remove(settings_.usageEventsFile);
    if (earlierFile) {
      std::ofstream(settings_.usageEventsFile) << record << '\n';
      // Sets the mode explicitly, so the starting point is readable by others whatever the umask
      // is.
      fs::permissions(settings_.usageEventsFile, fs::perms::owner_read | fs::perms::owner_write |
                                                     fs::perms::group_read | fs::perms::others_read);
    }
    DesktopGlassSDK sdk(settings_, transport_);
    ASSERT_TRUE(sdk.dataCollection(record, nullptr));
    sdk.Flush();
    EXPECT_EQ(mode(), fs::perms::owner_read | fs::perms::owner_write);
    // Each line is the record plus a line break. The record has 26 characters, so a new file holds
    // 27 bytes and the earlier one 54, which shows that tightening the mode did not discard its
    // content.
    EXPECT_EQ(fs::file_size(settings_.usageEventsFile), (record.size() + 1) * (earlierFile ? 2 : 1));
  }
}

TEST_F(DesktopGlassSDKTest, UsageEventsFileIsBoundedAndKeepsTheNewestRecordsWhole) {
  settings_.usageEventsMaxBytes = 100;
  // The single digit keeps all five records equally long: 72 characters, or 73 bytes with the line
  // break. Two would need 146 bytes, more than the cap of 100, so each file holds one.
  auto record = [](int i) { return R"({"dataSources":"1","remark":")" + std::string(40, 'x') + std::to_string(i) + R"("})"; };
  DesktopGlassSDK sdk(settings_, transport_);
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(sdk.dataCollection(record(i), nullptr));
  sdk.Flush();
  auto lines = [](const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  };
  std::filesystem::path older = settings_.usageEventsFile;
  // Appends to the file name, giving "usage-events.jsonl.1"; the / operator would add a path
  // component instead. Only record 3 is expected there, so each move replaces the older file
  // before it.
  older += ".1";
  // One 60-byte line fits under the cap; each new line moves the file before it aside.
  EXPECT_EQ(lines(older), std::vector<std::string>{record(3)});
  EXPECT_EQ(lines(settings_.usageEventsFile), std::vector<std::string>{record(4)});
}

TEST_F(DesktopGlassSDKTest, InitAnswersWithCodeZeroForAUser) {
  DesktopGlassSDK sdk(settings_, transport_);
  DesktopActivity activity(DesktopActivitySettings{});
  struct Case {
    const char* json;
    int code;
  };
  // An empty user and a missing one are both accepted by the call and then reported as -1 through
  // the callback.
  for (const Case& c : {Case{R"({"user":"13800138000"})", 0}, Case{R"({"user":""})", -1}, Case{"{}", -1}}) {
    auto recorder = std::make_shared<InitRecorder>();
    ASSERT_TRUE(sdk.init(activity, c.json, recorder));
    sdk.Flush();
    EXPECT_EQ(recorder->code, c.code) << c.json;
  }
  // Text that does not parse fails the call itself, unlike a missing user.
  EXPECT_FALSE(sdk.init(activity, "[", std::make_shared<InitRecorder>()));
}

}  // namespace
}  // namespace mirel
