// The device functions against a fake host activity: the once-per-run install table, opening a
// package, and the app button of the central object (installed vs missing).

#include "core/AndroidProcessData.h"

#include <gtest/gtest.h>

#include <set>

#include "support/TempFolder.h"
#include "core/GameManager.h"
#include "core/SyTools.h"
#include "platform/host/GlassUtils.h"
#include "platform/host/HostActivity.h"
#include "platform/host/HostRuntime.h"
#include "platform/log/Log.h"
#include "platform/prefs/PreferenceStore.h"

namespace mirel {
namespace {

// Gives three distinct answers: a failed call, a successful call without an intent for a package
// that is not installed, and a successful call with an intent. Each question is counted before the
// answer is chosen, so tests can tell a remembered answer from a new query even when the service
// is broken.
class FakePackages final : public HostPackageManager {
 public:
  LaunchQuery getLaunchIntentForPackage(const std::string& name) override {
    ++queries;
    if (broken) return {HostCallResult::Failed("package service down"), std::nullopt};
    if (!installed.count(name)) return {};
    // The prefix makes the command differ from the package name, so com.a gives launch-com.a and a
    // test can see that the intent's own arguments were used.
    return {{}, LaunchIntent{name, {"launch-" + name}}};
  }
  std::set<std::string> installed;
  bool broken = false;
  int queries = 0;
};

// Counts device calls and keeps the first argument of each started intent. createVibration counts
// and then fails, so one call shows both that it arrived and that its failure is logged.
class FakeActivity final : public HostActivity {
 public:
  HostCallResult activeGlass() override {
    ++glasses;
    return {};
  }
  HostCallResult createVibration() override {
    ++vibrations;
    return HostCallResult::Failed("no vibrator");
  }
  std::optional<std::array<float, 4>> getRotationVector() override { return std::nullopt; }
  HostCallResult hostCallback(const std::string&, const std::string&) override { return {}; }
  HostPackageManager* getPackageManager() override { return &packages; }
  HostCallResult startActivity(const LaunchIntent& intent) override {
    started.push_back(intent.argv.at(0));
    return {};
  }
  FakePackages packages;
  std::vector<std::string> started;
  int glasses = 0, vibrations = 0;
};

class AndroidProcessDataTest : public ::testing::Test {
 protected:
  AndroidProcessDataTest() {
    // The table is static and outlives a test, so it is emptied before and after; otherwise an
    // answer about com.a would carry over into the next test.
    AndroidProcessData::IsInstallAppTable.clear();
    HostRuntime::Install(&activity_, {}, {});
  }
  ~AndroidProcessDataTest() override {
    // The runtime was given a plain pointer to activity_. Uninstalling in the destructor body ends
    // that use before the member itself is destroyed.
    HostRuntime::Uninstall();
    AndroidProcessData::IsInstallAppTable.clear();
  }
  FakeActivity activity_;
};

TEST_F(AndroidProcessDataTest, FirstAnswerAboutAPackageSticksForTheRun) {
  activity_.packages.installed = {"com.a"};
  EXPECT_TRUE(AndroidProcessData::IsInstallApp("com.a"));
  EXPECT_FALSE(AndroidProcessData::IsInstallApp("com.b"));
  // com.b is installed and com.a removed after the first questions: the answers stay.
  activity_.packages.installed = {"com.b"};
  EXPECT_TRUE(AndroidProcessData::IsInstallApp("com.a"));
  EXPECT_FALSE(AndroidProcessData::IsInstallApp("com.b"));
  // Four questions cost two queries: the repeated ones are answered from the table, and the
  // negative answer for com.b is remembered just like the positive one.
  EXPECT_EQ(activity_.packages.queries, 2);
  EXPECT_EQ(AndroidProcessData::IsInstallAppTable, (std::map<std::string, bool>{{"com.a", true}, {"com.b", false}}));
}

TEST_F(AndroidProcessDataTest, FailedQueryCountsAsNotInstalledAndIsLogged) {
  activity_.packages.installed = {"com.a"};
  activity_.packages.broken = true;
  LogCapture log;
  EXPECT_FALSE(AndroidProcessData::IsInstallApp("com.a"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "package service down"));
  activity_.packages.broken = false;
  // The service works again and com.a is installed, yet the earlier false stands. With a host
  // present, a failed query settles the answer for the run.
  EXPECT_FALSE(AndroidProcessData::IsInstallApp("com.a"));
}

TEST_F(AndroidProcessDataTest, WithoutAHostNothingIsInstalledAndNothingBreaks) {
  HostRuntime::Uninstall();
  EXPECT_FALSE(AndroidProcessData::IsInstallApp("com.a"));
  EXPECT_FALSE(AndroidProcessData::OpenPackage("com.a"));
  AndroidProcessData::ActiveGlass();
  AndroidProcessData::Vibreator();
  // The activity still exists but can no longer be reached through the runtime, so neither counter
  // may move.
  EXPECT_EQ(activity_.glasses + activity_.vibrations, 0);
}

TEST_F(AndroidProcessDataTest, AnAnswerGivenWithoutAHostIsNotKeptForTheRun) {
  HostRuntime::Uninstall();
  activity_.packages.installed = {"com.a"};
  EXPECT_FALSE(AndroidProcessData::IsInstallApp("com.a"));
  // The empty table is what lets the later question reach the host. A stored false would stick, as
  // it does after a failed query, and the package would seem missing for the whole run.
  EXPECT_TRUE(AndroidProcessData::IsInstallAppTable.empty());
  HostRuntime::Install(&activity_, {}, {});  // the host arrives later
  EXPECT_TRUE(AndroidProcessData::IsInstallApp("com.a"));
  EXPECT_EQ(activity_.packages.queries, 1);
}

TEST_F(AndroidProcessDataTest, DeviceCallsGoToTheActivityAndFailuresAreLogged) {
  LogCapture log;
  AndroidProcessData::ActiveGlass();
  AndroidProcessData::Vibreator();
  EXPECT_EQ(activity_.glasses, 1);
  EXPECT_EQ(activity_.vibrations, 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no vibrator"));
}

TEST_F(AndroidProcessDataTest, OpenPackageStartsAnInstalledAppAndLogsAMissingOne) {
  activity_.packages.installed = {"com.a"};
  LogCapture log;
  EXPECT_TRUE(AndroidProcessData::OpenPackage("com.a"));
  EXPECT_FALSE(AndroidProcessData::OpenPackage("com.b"));
  // Only com.a leaves an entry; for com.b nothing is started and the log names the package.
  EXPECT_EQ(activity_.started, std::vector<std::string>{"launch-com.a"});
  EXPECT_TRUE(log.Contains("未安装此软件：com.b"));
}

// Writes into a list owned by the test, because the object is handed over as a unique_ptr and the
// test keeps no pointer through which to ask it.
class FakeGlassUtils final : public GlassUtils {
 public:
  explicit FakeGlassUtils(std::vector<std::string>& calls) : calls_(calls) {}
  HostCallResult initUSBDevices() override {
    calls_.push_back("initUSBDevices");
    // Fails on purpose: start-up has to go on and register the receiver all the same.
    return HostCallResult::Failed("no glasses on USB");
  }
  HostCallResult registerUsbReceiver() override {
    calls_.push_back("registerUsbReceiver");
    return {};
  }

 private:
  std::vector<std::string>& calls_;
};

TEST_F(AndroidProcessDataTest, GlassesStartUpMakesTheUsbObjectWithTheActivityAndIgnoresFailures) {
  std::vector<std::string> calls;
  HostActivity* madeWith = nullptr;
  // Replaces the fixture's installation with one that can make the USB object. The factory notes
  // which activity it receives, so the test can compare it with the fixture's own.
  HostRuntime::Install(&activity_, {}, [&](HostActivity& a) -> std::unique_ptr<GlassUtils> {
    madeWith = &a;
    return std::make_unique<FakeGlassUtils>(calls);
  });
  SyTools::StartGlasses();
  EXPECT_EQ(madeWith, &activity_);
  EXPECT_EQ(calls, (std::vector<std::string>{"initUSBDevices", "registerUsbReceiver"}));
  HostRuntime::Install(&activity_, {}, {});  // a host without the vendor's object
  SyTools::StartGlasses();
  // Still the two entries of the first start: with an empty factory StartGlasses adds no call and
  // simply returns.
  EXPECT_EQ(calls.size(), 2u);
}

// OnAppButtonClick accepts this type, local to the test, rather than a fixed record class, so the
// member names, dowloadUrl included, must match what the button code reads.
struct AppRecord {  // the members an app record offers to the button
  std::string packageName, name, dowloadUrl;
};

TEST_F(AndroidProcessDataTest, AppButtonOpensAnInstalledAppOrShowsTheDownloadOffer) {
  TempFolder folder;
  std::unique_ptr<PreferenceStore> prefs = PreferenceStore::Open(folder.Path() / "p.db").store;
  ASSERT_TRUE(prefs);
  std::vector<std::pair<std::string, std::string>> errors;
  int quits = 0;
  auto hooks = std::make_unique<GameManagerFunctionHooks>();
  hooks->showError = [&](const std::string& m, const std::string& u) { errors.emplace_back(m, u); };
  hooks->quitApplication = [&] { ++quits; };
  // The hooks move into the manager but keep references to errors and quits, which are declared
  // earlier and therefore outlive it.
  GameManager game(*prefs, std::move(hooks));
  activity_.packages.installed = {"com.mirel.notes"};

  game.OnAppButtonClick(AppRecord{"com.mirel.notes", "笔记", "http://127.0.0.1:9991/files/apps/notes.apk"});
  EXPECT_EQ(activity_.started, std::vector<std::string>{"launch-com.mirel.notes"});
  // Starting the app makes the portal quit once. The missing app further down must leave this
  // count at one and lead to the download message instead.
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(errors.empty());

  game.OnAppButtonClick(AppRecord{"com.mirel.maps", "地图", "http://127.0.0.1:9991/files/apps/maps.apk"});
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].first, "检测到您未安装地图！\n请先下载安装。");
  EXPECT_EQ(errors[0].second, "http://127.0.0.1:9991/files/apps/maps.apk");
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(activity_.started.size(), 1u);
}

}  // namespace
}  // namespace mirel
