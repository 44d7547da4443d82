// The web view driving chromium-headless-shell against the reference server's web player page:
// the page sees the user agent we set, clicks at the normalised points we send (clamped to the
// page), and its leaving when about:blank is loaded; its frames reach the scene as pictures.
// Skipped with a message where the browser is not installed; waits are bounded in real seconds.

#include "platform/media/WebView.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <nlohmann/json.hpp>

#include "MediaServer.h"
#include "platform/media/MediaDevices.h"
#include "platform/log/Log.h"
#include "support/TempFolder.h"

namespace mirel {
namespace {

// The user agent the movie screen gives its web view.
constexpr const char* kAgent =
    "Mozilla/5.0 (Windows NT 6.1; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/43.0.2357.134 Safari/537.36";

// Both conversions run as a chain and are checked at the far end. The middle, (960, 540), lands on
// 959.5 and 539.5, half of 1919 and 1079, so the page range is 0 to size minus one, and the right
// edge at 1920 still hits the last column. The y axis turns over on the way: glasses y 0 is page
// row 1079.
TEST(WebViewPointTest, GlassesPointsBecomeClampedPagePoints) {
  struct Case {
    float px, py;      // on the glasses, origin bottom-left
    double x, y;       // page pixel of a 1920 x 1080 page, origin top-left
  };
  const Case cases[] = {
      {0, 0, 0, 1079},          // bottom-left corner
      {1920, 1080, 1919, 0},    // top-right corner
      {960, 540, 959.5, 539.5}, // the middle
      {-300, 5000, 0, 0},       // outside: clamped
      {2500, -10, 1919, 1079},
  };
  for (const Case& c : cases) {
    float nx = -1;
    float ny = -1;
    WebView::FromGlassesPoint(c.px, c.py, nx, ny);
    // No expected value is negative, so an output that PagePoint left unwritten would fail the
    // comparison.
    double x = -1;
    double y = -1;
    WebView::PagePoint(nx, ny, 1920, 1080, x, y);
    EXPECT_NEAR(x, c.x, 0.01) << c.px << "," << c.py;
    EXPECT_NEAR(y, c.y, 0.01) << c.px << "," << c.py;
  }
}

TEST(WebViewAddressTest, OnlyWebAddressesAndTheBlankPageAreLoaded) {
  struct Case {
    const char* url;
    bool loaded;
  };
  // The scheme decides, whatever its case. The last row has an accepted scheme but carries a line
  // break, which is enough to have it refused.
  const Case cases[] = {
      {"http://127.0.0.1:8086/index?video=film_005_01", true},
      {"HTTPS://example.org/a", true},
      {"about:blank", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"chrome://settings", false},
      {"data:text/html,<b>x</b>", false},
      {"", false},
      {"http://a/\nb", false},
  };
  for (const Case& c : cases) {
    // The log and the view are new for each row, so a refusal logged or an address kept by an
    // earlier row can't satisfy a later one. The browser path leads nowhere, so the answers come
    // without a browser process.
    LogCapture log;
    WebView web({.browser = "/nonexistent/chromium-headless-shell"});
    EXPECT_EQ(web.LoadUrl(c.url), c.loaded) << c.url;
    EXPECT_EQ(web.RequestedUrl().empty(), !c.loaded) << c.url;
    EXPECT_EQ(log.Contains(LogLevel::Error, "refused"), !c.loaded) << c.url;
  }
}

TEST(WebViewAddressTest, HostsAreComparedAsTheBrowserReadsThem) {
  struct Case {
    const char* url;
    const char* host;
  };
  const Case cases[] = {
      {"http://127.0.0.1:8086/index?video=a", "127.0.0.1:8086"},
      {"HTTP://Player.Example.ORG/x", "player.example.org:80"},
      {"https://player.example.org", "player.example.org:443"},
      {"http://player.example.org:080/", "player.example.org:80"},
      {"http://player.example.org@evil.example/", "evil.example:80"},  // the part before @ is a login
      {"http://evil.example\\@player.example.org/", "evil.example:80"},  // a backslash ends the host
      {"http://player.example.org./a", "player.example.org:80"},
      {"http://[::1]:9/a", "[::1]:9"},
      {"http://host:12ab/", ""},
      {"about:blank", ""},
      {"file:///etc/passwd", ""},
      {"ws://player.example.org/", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(WebView::HostOf(c.url), c.host) << c.url;
}

// A test's own profile folders: what a run leaves, and who owns it.
std::vector<std::filesystem::path> RunFolders(const std::filesystem::path& root) {
  // Lock files share the "run-" prefix, so they are listed next to their folders: one running
  // browser accounts for two entries.
  std::vector<std::filesystem::path> out;
  std::error_code ignored;
  // With the error code passed in, a root that can't be read gives an empty list instead of an
  // exception.
  for (const auto& e : std::filesystem::directory_iterator(root, ignored))
    if (e.path().filename().string().rfind("run-", 0) == 0) out.push_back(e.path());
  // The directory iterator promises no order, and the sweep test compares the whole list.
  std::sort(out.begin(), out.end());
  return out;
}

TEST(WebViewProfileTest, FoldersLeftByEndedRunsAreSweptAndOnesInUseAreKept) {
  TempFolder root;
  const auto& r = root.Path();
  // The nested Cookies file keeps the folder from being empty, so removing it takes a recursive
  // delete. The lock file is created and closed at once, which leaves it present but locked by
  // nobody.
  auto folder = [&](const std::string& name, bool withLock) {
    std::filesystem::create_directories(r / name / "Default");
    std::ofstream(r / name / "Default" / "Cookies") << "x";
    if (withLock) std::ofstream(r / (name + ".lock"));
  };
  folder("run-ended1", true);    // its portal ended: the lock is free
  folder("run-nolock", false);   // ended before it took its lock
  folder("run-inuse1", true);    // held below, as a running portal holds it
  std::ofstream(r / "run-orphan.lock");  // a lock whose folder went
  std::filesystem::create_directories(r / "keepme");
  // A flock belongs to the open file description, not to the process. Another open of the same
  // file therefore conflicts with this one even inside this test, which lets the test stand in for
  // a running portal.
  const int held = open((r / "run-inuse1.lock").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);

  // The two counted are run-ended1 and run-nolock. The orphaned lock file goes as well, as the
  // next check shows, but it isn't part of the count.
  EXPECT_EQ(BrowserProcess::SweepStaleProfiles(r), 2);
  EXPECT_EQ(RunFolders(r), std::vector<std::filesystem::path>({r / "run-inuse1", r / "run-inuse1.lock"}));
  // This name lacks the "run-" prefix, so the sweep must leave it alone although nothing locks it.
  EXPECT_TRUE(std::filesystem::exists(r / "keepme"));

  close(held);  // the portal ends (as with kill -9: the kernel lets go of the lock)
  // Nothing but the lock changed since the first sweep, so this shows that the held lock alone had
  // kept run-inuse1.
  EXPECT_EQ(BrowserProcess::SweepStaleProfiles(r), 1);
  EXPECT_TRUE(RunFolders(r).empty());
}

TEST(WebViewMissingTest, AMissingBrowserGivesAMessageAndTheLogSaysHowToInstallIt) {
  LogCapture log;
  WebView web({.browser = "/nonexistent/chromium-headless-shell"});
  // A failed start is told three ways: by the return value, by a text for the user, and by a log
  // line for whoever installs the machine.
  EXPECT_FALSE(web.Start());
  EXPECT_FALSE(web.ErrorText().empty());
  EXPECT_FALSE(web.IsInitialised());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "apt-get install chromium-headless-shell"));
  EXPECT_TRUE(web.LoadUrl("about:blank"));  // harmless
  // There is no browser behind these calls. They must simply return, and no frame may appear.
  web.Click(0.5f, 0.5f);
  web.Pump();
  EXPECT_EQ(web.Frame(), nullptr);
}

TEST(WebViewMissingTest, TheSharedWebViewSaysAtOnceThatTheBrowserIsMissingAndStartsNothing) {
  TempFolder profiles;
  LogCapture log;
  MediaDevices media({.audio = false,
                      .web = {.browser = "/nonexistent/chromium-headless-shell", .profileRoot = profiles.Path()}});
  // Reaching for the shared view is enough to find out that the browser is missing; the error text
  // is checked before any address is loaded.
  WebView& web = media.Web();
  EXPECT_EQ(web.ErrorText(), "网页播放器未安装，无法打开网页") << "before any page is asked for";
  EXPECT_EQ(web.Browser(), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "apt-get install chromium-headless-shell"));
  // A plain WebView with the same missing path accepts web addresses, as the address table above
  // shows. The shared one needs its browser at the moment of loading, so here the load itself
  // fails.
  EXPECT_FALSE(web.LoadUrl("http://127.0.0.1:1/index?video=a"));
  EXPECT_TRUE(web.LoadUrl("about:blank"));
  EXPECT_EQ(web.Browser(), nullptr);
  // Repeated calls hand out the same object, so the error found at first use is still there for a
  // later caller.
  EXPECT_EQ(&media.Web(), &web);
  EXPECT_FALSE(media.Web().ErrorText().empty());
}

// Fixture for tests that need a real browser and the reference server. The page posts what it sees
// to the server, Reports() fetches that list, and WaitReport() keeps pumping the view until a
// wanted entry turns up. The list only grows while a test runs, so a test notes its length before
// an action and passes that as `skip`, or it would match the trace of an earlier action.
class WebViewTest : public MediaServerSuite {
 protected:
  void SetUp() override {
    // The skip returns from SetUp before the server is asked for, and gtest then leaves out the
    // test body.
    if (BrowserProcess::FindBrowser().empty()) {
      GTEST_SKIP() << "chromium-headless-shell is not installed (" << WebView::kInstallHint << ")";
    }
    ASSERT_TRUE(server_->Ready());
  }

  nlohmann::json Reports() {
    httplib::Client client("127.0.0.1", server_->Application().Port());
    auto res = client.Get("/index/reports");
    // A failed request counts as no reports yet, so a polling caller simply tries again in its
    // next round.
    if (!res || res->status != 200) return nlohmann::json::array();
    return nlohmann::json::parse(res->body, nullptr, false);
  }
  // The first report of `kind` after the first `skip` reports, waiting up to 20 s.
  nlohmann::json WaitReport(WebView& web, const std::string& kind, size_t skip = 0) {
    // Stays null if the time runs out; callers test for that with is_null() before they read any
    // field.
    nlohmann::json found;
    PumpUntil([&] { web.Pump(); },
              [&] {
                // The whole list is fetched anew in each round, since the wanted report may arrive
                // while the view is being pumped.
                const auto list = Reports();
                for (size_t i = skip; i < list.size(); ++i) {
                  if (list[i]["kind"] == kind) {
                    found = list[i];
                    return true;
                  }
                }
                return false;
              },
              20);
    return found;
  }

};

TEST_F(WebViewTest, ThePageSeesOurAgentOurClicksAndItsEnd) {
  TempFolder profiles;
  WebView web({.playerAddress = server_->Base() + "/index?video=", .profileRoot = profiles.Path()});
  bool initialised = false;
  // Registered before Start(), so the event can't pass before anyone listens.
  web.OnInitialised([&] { initialised = true; });
  ASSERT_TRUE(web.Start()) << web.ErrorText();
  // Asked before the page exists: kept and sent in order once it does.
  web.SetUserAgent(kAgent);
  web.LoadUrl(server_->Base() + "/index?video=film_web_01");
  ASSERT_TRUE(PumpUntil([&] { web.Pump(); }, [&] { return web.IsInitialised(); }, 20)) << web.ErrorText();
  EXPECT_TRUE(initialised);

  const auto open = WaitReport(web, "open");
  ASSERT_FALSE(open.is_null()) << "the page never reported its load";
  // The agent was set and the address loaded before the view was initialised, so these fields show
  // that both requests were kept and that the agent was in force for the first load.
  EXPECT_EQ(open["ua"], kAgent);
  EXPECT_EQ(open["video"], "film_web_01");
  EXPECT_EQ(open["w"], 1920);
  EXPECT_EQ(open["h"], 1080);

  struct Case {
    float px, py;  // glasses point
    double x, y;   // where the page saw the press
  };
  const Case cases[] = {{0, 0, 0, 1079}, {1920, 1080, 1919, 0}, {-50, 2000, 0, 0}};
  for (const Case& c : cases) {
    // Taken before the click, so that the "down" report of the previous row is not mistaken for
    // this one.
    const size_t before = Reports().size();
    float nx = 0;
    float ny = 0;
    WebView::FromGlassesPoint(c.px, c.py, nx, ny);
    web.Click(nx, ny);
    const auto down = WaitReport(web, "down", before);
    ASSERT_FALSE(down.is_null()) << c.px << "," << c.py;
    // These are the coordinates the page itself reported, so the check covers the way through the
    // browser as well as the arithmetic tested without it above.
    EXPECT_NEAR(down["x"].get<double>(), c.x, 1.0) << c.px << "," << c.py;
    EXPECT_NEAR(down["y"].get<double>(), c.y, 1.0) << c.px << "," << c.py;
  }

  // Its frames arrive as pictures of the page's size.
  ASSERT_TRUE(PumpUntil([&] { web.Pump(); }, [&] { return web.Frame() != nullptr; }, 20));
  EXPECT_EQ(web.Frame()->Width(), 1920);
  EXPECT_EQ(web.Frame()->Height(), 1080);

  // Marks the reports up to here; the "leave" that counts must come after the blank page is asked
  // for.
  const size_t before = Reports().size();
  web.LoadUrl("about:blank");
  EXPECT_FALSE(WaitReport(web, "leave", before).is_null()) << "the page did not see its end";
  // The page address changes when the browser has moved on, not when the load is requested, so it
  // has to be waited for.
  EXPECT_TRUE(PumpUntil([&] { web.Pump(); }, [&] { return web.PageUrl() == "about:blank"; }, 20));
  EXPECT_TRUE(web.ErrorText().empty()) << web.ErrorText();
}

// The portal's shared web view: the browser starts when a page is loaded and ends once the page
// has been blanked, each browser with the user agent last set.
TEST_F(WebViewTest, AWebViewThatStartsOnLoadRunsItsBrowserOnlyWhileAPageIsShown) {
  TempFolder profiles;
  WebView web({.playerAddress = server_->Base() + "/index?video=",
               .profileRoot = profiles.Path(),
               .startOnLoad = true,
               .stopAfterBlankSeconds = 0.5});
  // No browser exists yet. The agent has to be remembered by the view and given to each browser it
  // starts, which the check inside the loop makes for both films.
  web.SetUserAgent(kAgent);
  EXPECT_TRUE(web.LoadUrl("about:blank"));
  EXPECT_EQ(web.Browser(), nullptr) << "nothing to blank, nothing started";
  // No browser can have pid 0, so the first round passes the comparison below; the second round
  // compares with the browser of the first.
  pid_t earlier = 0;
  for (int film = 0; film < 2; ++film) {
    const size_t before = Reports().size();
    ASSERT_TRUE(web.LoadUrl(server_->Base() + "/index?video=film_web_01")) << web.ErrorText();
    // Checked without pumping in between: LoadUrl itself starts the browser rather than leaving it
    // to a later Pump().
    ASSERT_NE(web.Browser(), nullptr) << film;
    const pid_t pid = web.Browser()->Pid();
    EXPECT_NE(pid, earlier) << "a fresh browser";
    const auto open = WaitReport(web, "open", before);
    ASSERT_FALSE(open.is_null()) << "the page never reported its load";
    EXPECT_EQ(open["ua"], kAgent) << film;
    // Counted while the page is up, so the "leave" found next belongs to this film and not to the
    // one before.
    const size_t shown = Reports().size();
    web.LoadUrl("about:blank");
    EXPECT_FALSE(WaitReport(web, "leave", shown).is_null()) << "the page sees its end before the browser goes";
    // The browser ends from within Pump() some time after the blank page, here set to half a
    // second, so the view must go on being pumped after its page is gone.
    ASSERT_TRUE(PumpUntil([&] { web.Pump(); }, [&] { return web.Browser() == nullptr; }, 20))
        << "the browser still runs with its page blank";
    // Signal 0 delivers nothing and just asks whether the pid exists. A dead child that was not
    // yet reaped would still be found, so this also shows that the view has collected its process.
    EXPECT_NE(kill(pid, 0), 0) << "its process is gone";
    EXPECT_TRUE(web.ErrorText().empty()) << web.ErrorText();
    earlier = pid;
  }
}

// A small web server of a test's own on a loopback port: serves the pages it is given and
// remembers every path asked for.
class HostServer {
 public:
  HostServer() {
    // The pattern matches every path, so a request that should have been stopped is recorded and
    // answered like any other. A test can then trust that a path missing from the list never
    // arrived.
    server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
      std::string page;
      {
        // The handler runs on the server's own threads while the test reads the list. The page is
        // copied out under the lock, and the answer is built after it is released.
        std::lock_guard lock(mutex_);
        hits_.push_back(req.path);
        if (auto it = pages_.find(req.path); it != pages_.end()) page = it->second;
      }
      res.set_content(page.empty() ? std::string("<html><body>ok</body></html>") : page, "text/html");
    });
    // The port is bound before the thread starts, so Base() is right as soon as the constructor
    // returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~HostServer() {
    // The thread sits inside listen_after_bind() until the server is told to stop; joining first
    // would wait forever. The join must also finish before the mutex and the lists are destroyed.
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  void Page(const std::string& path, const std::string& html) {
    std::lock_guard lock(mutex_);
    pages_[path] = html;
  }
  // Compares whole paths. httplib keeps the query string out of the path, so a hit is found
  // without it.
  bool Saw(const std::string& path) {
    std::lock_guard lock(mutex_);
    return std::find(hits_.begin(), hits_.end(), path) != hits_.end();
  }
  // Each path is followed by a space, including the last. The memory test relies on that space to
  // find the end of a number.
  std::string Hits() {
    std::lock_guard lock(mutex_);
    std::string out;
    for (const auto& h : hits_) out += h + " ";
    return out;
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> hits_;
  std::map<std::string, std::string> pages_;
};

// For tests that don't use the WebViewTest fixture and so don't get its skip.
bool BrowserInstalled() { return !BrowserProcess::FindBrowser().empty(); }

uid_t BrowserUid() {
  // Without root the browser can't change user and runs as we do. As root it is expected to run as
  // nobody; a machine without that account gives 0 here.
  if (geteuid() != 0) return geteuid();
  const passwd* nobody = getpwnam("nobody");
  return nobody ? nobody->pw_uid : 0;
}

// The uid a process runs as, from /proc.
long ProcessUid(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  // The line reads like "Uid:", a tab and four ids; stol skips the tab and stops after the first,
  // the real uid. A process that has ended has no such file and gives -1.
  for (std::string line; std::getline(status, line);)
    if (line.rfind("Uid:", 0) == 0) return std::stol(line.substr(4));
  return -1;
}

// Gives an empty string when the process is gone. Arguments in cmdline are separated by zero
// bytes, which are kept, so a search in the result sees them all.
std::string ProcFile(pid_t pid, const char* name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The processes below `root` (its children, theirs...).
std::set<pid_t> Descendants(pid_t root) {
  // A snapshot of child to parent for the whole machine, taken first because /proc offers no list
  // of all descendants.
  std::map<pid_t, pid_t> parent;
  std::error_code ignored;
  for (const auto& e : std::filesystem::directory_iterator("/proc", ignored)) {
    const std::string name = e.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string stat = ProcFile(std::stoi(name), "stat");
    // The program name stands in brackets and may itself hold spaces or brackets, so the fields
    // are counted from the last one: in "12 (a) b) S 7" the text after it starts with state S and
    // parent 7.
    const size_t close = stat.rfind(')');
    // The process may end between the listing and the read, which leaves nothing to parse.
    if (close == std::string::npos) continue;
    std::istringstream rest(stat.substr(close + 2));
    char state = 0;
    pid_t ppid = 0;
    rest >> state >> ppid;
    parent[std::stoi(name)] = ppid;
  }
  std::set<pid_t> out{root};
  // The map runs in order of pid, and a child can have a lower pid than its parent once the
  // numbers wrap. One pass could miss it, so passes repeat until one adds nothing.
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& [pid, ppid] : parent)
      if (out.count(ppid) && !out.count(pid)) grew = out.insert(pid).second;
  }
  out.erase(root);
  return out;
}

bool ProcessGone(pid_t pid) {
  // A process of another user can answer EPERM, which means that it exists; ESRCH alone proves
  // that it is gone.
  if (kill(pid, 0) != 0) return errno == ESRCH;
  return ProcFile(pid, "stat").find(") Z") != std::string::npos;  // a zombie no one reaped yet
}

TEST_F(WebViewTest, TheBrowserRunsSandboxedAsItsOwnUserAndItsProfileGoesWithIt) {
  TempFolder profiles;
  // Declared outside the inner block so that the path can still be checked after the view is
  // destroyed at its end.
  std::filesystem::path profile;
  {
    WebView web({.playerAddress = server_->Base() + "/index?video=", .profileRoot = profiles.Path()});
    ASSERT_TRUE(web.Start()) << web.ErrorText();
    ASSERT_NE(web.Browser(), nullptr);
    const pid_t pid = web.Browser()->Pid();
    profile = web.Browser()->ProfileFolder();
    EXPECT_EQ(ProcessUid(pid), static_cast<long>(BrowserUid())) << "as root the browser runs as nobody";
    ASSERT_EQ(RunFolders(profiles.Path()).size(), 2u) << "one profile folder and its lock";
    struct stat info {};
    ASSERT_EQ(stat(profile.c_str(), &info), 0);
    // The folder belongs to the user the browser runs as, and nobody else may enter it.
    EXPECT_EQ(info.st_uid, BrowserUid());
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    const size_t before = Reports().size();
    web.LoadUrl(server_->Base() + "/index?video=film_web_01");
    ASSERT_FALSE(WaitReport(web, "open", before).is_null()) << "the page never loaded";
    // Whether the sandbox comes up depends on the kernel's settings, so that is asked here, after
    // the ownership checks that hold either way.
    if (!web.Browser()->Sandboxed()) {
      GTEST_SKIP() << "this machine gives no user namespaces: the browser runs without its sandbox";
    }
    EXPECT_EQ(ProcFile(pid, "cmdline").find("--no-sandbox"), std::string::npos);
    // The page's renderer (forked by the zygote, so named like it) lives in a user namespace
    // of its own: the sandbox is up.
    char ours[128] = {};
    // readlink adds no terminating zero. The cleared array and the size less one keep the text a
    // valid C string.
    ASSERT_GT(readlink("/proc/self/ns/user", ours, sizeof ours - 1), 0);
    // The link's text names the namespace, so a different text means a different namespace.
    // Besides counting, each round also checks that the descendants run as the browser's user.
    auto sandboxedProcesses = [&] {
      int count = 0;
      for (pid_t child : Descendants(pid)) {
        EXPECT_EQ(ProcessUid(child), static_cast<long>(BrowserUid())) << ProcFile(child, "cmdline");
        char theirs[128] = {};
        if (readlink(("/proc/" + std::to_string(child) + "/ns/user").c_str(), theirs, sizeof theirs - 1) <= 0) continue;
        if (std::string(theirs) != ours) ++count;
      }
      return count;
    };
    int renderers = 0;
    // The renderer may come up after the page's first report, so the count is polled and its last
    // value kept for the check below.
    PumpUntil([&] { web.Pump(); }, [&] { return (renderers = sandboxedProcesses()) > 0; }, 20);
    EXPECT_GT(renderers, 0);
  }
  EXPECT_FALSE(std::filesystem::exists(profile)) << "the profile outlived its run";
  EXPECT_TRUE(RunFolders(profiles.Path()).empty());
}

// Three processes take part: this test, a forked child that plays the portal, and the browser
// started by that child. The child passes the browser's pid back through a pipe, since its memory
// is not shared.
TEST(WebViewKillTest, APortalKilledWithSignalNineTakesItsBrowserAlongAndTheNextSweepTakesItsProfile) {
  if (!BrowserInstalled()) GTEST_SKIP() << "chromium-headless-shell is not installed";
  TempFolder profiles;
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  const pid_t portal = fork();
  ASSERT_GE(portal, 0);
  if (portal == 0) {
    // The "portal": starts a browser, says its pid, then waits to be killed.
    close(report[0]);
    BrowserLaunch launch;
    launch.program = BrowserProcess::FindBrowser();
    launch.profileRoot = profiles.Path();
    // The child never leaves the loop below, so no destructor gets to stop this browser. Its end
    // must follow from the death of the portal alone.
    auto* browser = new BrowserProcess();
    // Pid 0 tells the test that the start failed, rather than leaving it to wait.
    const pid_t pid = browser->Start(launch) ? browser->Pid() : 0;
    if (write(report[1], &pid, sizeof pid) != sizeof pid) _exit(1);
    for (;;) pause();
  }
  // With our copy of the write end closed, the read sees the end of the pipe if the child dies
  // early instead of blocking.
  close(report[1]);
  pid_t browser = 0;
  ASSERT_EQ(read(report[0], &browser, sizeof browser), static_cast<ssize_t>(sizeof browser));
  close(report[0]);
  ASSERT_GT(browser, 0) << "the browser did not start";
  EXPECT_EQ(RunFolders(profiles.Path()).size(), 2u);
  EXPECT_EQ(BrowserProcess::SweepStaleProfiles(profiles.Path()), 0) << "a profile in use is kept";

  kill(portal, SIGKILL);
  int status = 0;
  // Signal 9 can't be caught, so the portal had no chance to clean up; its lock goes with its
  // process.
  waitpid(portal, &status, 0);
  // The browser is not a child of this test and can't be waited for, so its pid is polled.
  EXPECT_TRUE(PumpUntil([] {}, [&] { return ProcessGone(browser); }, 20)) << "the browser outlived its portal";
  EXPECT_EQ(BrowserProcess::SweepStaleProfiles(profiles.Path()), 1);
  EXPECT_TRUE(RunFolders(profiles.Path()).empty());
}

TEST_F(WebViewTest, PagesReachOnlyTheirHostsAndNoNewWindowOpens) {
  struct Mode {
    bool sandboxed;
    std::vector<std::pair<std::string, bool>> reached;  // a path on the other host, and whether it got there
    bool namedOtherLoads;                                // a page the server named on the other host loads
  };
  // The modes differ in /sub, a plain fetch from the page: it may go to another host inside the
  // sandbox but not without it. The wait below therefore asks for one more blocked request in the
  // second mode.
  const Mode modes[] = {
      {true, {{"/popup", false}, {"/frame", false}, {"/nav", false}, {"/sub", true}}, true},
      {false, {{"/popup", false}, {"/frame", false}, {"/nav", false}, {"/sub", false}}, false},
  };
  for (const Mode& mode : modes) {
    SCOPED_TRACE(mode.sandboxed ? "sandboxed" : "without the sandbox");
    TempFolder profiles;
    HostServer otherRun;   // anyone else (fresh per mode, so its hits are this mode's)
    const std::string other2 = otherRun.Base();
    // Popup, fetch and frame are tried at once. After 300 ms the page fetches /done from its own
    // host and then navigates away, so seeing /done means that the first three were already
    // attempted.
    const std::string pageHtml = std::string("<html><body><script>") + "window.open('" + other2 + "/popup');" +
                                 "fetch('" + other2 + "/sub').catch(function(){});" +
                                 "var f = document.createElement('iframe'); f.src = '" + other2 + "/frame';" +
                                 "document.body.appendChild(f);" +
                                 "setTimeout(function(){ fetch('/done').then(function(){ location = '" + other2 +
                                 "/nav'; }); }, 300);" + "</script></body></html>";
    HostServer playerRun;  // the web player page's host
    playerRun.Page("/page", pageHtml);
    WebView web({.playerAddress = playerRun.Base() + "/index?video=", .profileRoot = profiles.Path(),
                 .userNamespaces = mode.sandboxed});
    ASSERT_TRUE(web.Start()) << web.ErrorText();
    if (mode.sandboxed && !web.Browser()->Sandboxed()) GTEST_SKIP() << "no user namespaces on this machine";
    ASSERT_EQ(web.Browser()->Sandboxed(), mode.sandboxed);
    ASSERT_TRUE(web.LoadUrl(playerRun.Base() + "/page"));
    ASSERT_TRUE(PumpUntil([&] { web.Pump(); }, [&] { return playerRun.Saw("/done"); }, 20)) << playerRun.Hits();
    // The navigation after /done is refused before it leaves; the other host never sees it.
    EXPECT_TRUE(PumpUntil([&] { web.Pump(); }, [&] { return web.RequestsBlocked() >= (mode.sandboxed ? 2 : 3); }, 20))
        << web.RequestsBlocked();
    // The condition is never true, so this just pumps for half a second and gives a late request
    // time to show up before the checks that it did not.
    PumpUntil([&] { web.Pump(); }, [] { return false; }, 0.5);
    for (const auto& [path, reached] : mode.reached) EXPECT_EQ(otherRun.Saw(path), reached) << path << ": " << otherRun.Hits();
    EXPECT_TRUE(web.ErrorText().empty()) << web.ErrorText();

    // Started here so that it holds the messages of the next load and not those of the page's own
    // attempts.
    LogCapture log;
    // This address comes from the caller rather than from the page. With the sandbox the other
    // host is then allowed; without it the load is refused and the reason logged.
    EXPECT_EQ(web.LoadUrl(other2 + "/named"), mode.namedOtherLoads);
    if (mode.namedOtherLoads) {
      EXPECT_TRUE(PumpUntil([&] { web.Pump(); }, [&] { return otherRun.Saw("/named"); }, 20)) << otherRun.Hits();
    } else {
      EXPECT_TRUE(log.Contains(LogLevel::Error, "without its sandbox"));
    }
  }
}

TEST_F(WebViewTest, APageOverTheMemoryCapIsRefusedItsMemoryAndItsDeathIsReported) {
  TempFolder profiles;
  HostServer host;
  // Asks for 1.5 GB of buffers and says how much it got; then grows its script heap without end.
  host.Page("/hog", "<html><body><script>"
                    "var keep = [], mb = 0;"
                    "try { for (var i = 0; i < 24; i++) { var a = new Uint8Array(64 << 20); a.fill(1); keep.push(a); mb += 64; } }"
                    "catch (e) {}"
                    "fetch('/got' + mb).then(function(){ keep = []; var s = [];"
                    "  for (;;) s.push(new Array(1000000).fill(Math.random())); });"
                    "</script></body></html>");
  // The page tries for 24 buffers of 64 MB, 1536 MB in all, against this cap. Filling each one
  // makes its memory really used.
  WebView web({.playerAddress = host.Base() + "/", .profileRoot = profiles.Path(), .memoryMb = 512});
  std::vector<std::string> failures;
  web.OnFailure([&](const std::string& text) { failures.push_back(text); });
  ASSERT_TRUE(web.Start()) << web.ErrorText();
  ASSERT_TRUE(web.LoadUrl(host.Base() + "/hog"));
  std::string got;
  ASSERT_TRUE(PumpUntil([&] { web.Pump(); },
                        [&] {
                          const std::string hits = host.Hits();
                          const size_t at = hits.find("/got");
                          if (at == std::string::npos) return false;
                          // For "/got448 " the number starts 4 characters in and ends at the
                          // space, which gives "448".
                          got = hits.substr(at + 4, hits.find(' ', at) - at - 4);
                          return true;
                        },
                        60))
      << host.Hits();
  // The amount moves in steps of 64, so at most 448 can pass.
  EXPECT_LT(std::stoi(got), 512) << "the page had " << got << " MB of buffers under a 512 MB cap";
  ASSERT_TRUE(PumpUntil([&] { web.Pump(); }, [&] { return !failures.empty(); }, 60)) << "the page never died";
  // Compared as a whole list: the death must be reported once, not again on each later Pump().
  EXPECT_EQ(failures, std::vector<std::string>{"网页播放器已退出"});
  EXPECT_TRUE(web.Broken());
  EXPECT_EQ(web.Frame(), nullptr) << "no frozen page stays on the screen";

  // A fresh browser serves the next page.
  ASSERT_TRUE(web.Start()) << web.ErrorText();
  EXPECT_TRUE(web.ErrorText().empty());
  ASSERT_TRUE(web.LoadUrl(host.Base() + "/calm"));
  // The old frame was dropped at the failure, so a frame here comes from the new browser.
  EXPECT_TRUE(PumpUntil([&] { web.Pump(); }, [&] { return host.Saw("/calm") && web.Frame() != nullptr; }, 30));
}

}  // namespace
}  // namespace mirel
