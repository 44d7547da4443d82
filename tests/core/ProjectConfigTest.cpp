/*
 * Checks the process-wide settings that decide which server the program talks to. ApplyOverrides
 * judges the given texts one by one, keeps the old value of a refused one and returns an error for
 * it. ServiceHead prefers the server override, then the test head in test mode, then address plus
 * port, and its first call fixes the answer. Settings that decide the head therefore have to be
 * changed before that call.
 */
#include "core/ProjectConfig.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/TempFolder.h"
#include "core/GameManager.h"
#include "platform/log/Log.h"
#include "platform/prefs/PreferenceStore.h"

namespace mirel {
namespace {

// Restores on both sides because the settings are static: a value or a fixed head left by one test
// would otherwise decide the result of the next.
class ProjectConfigTest : public testing::Test {
 protected:
  ProjectConfigTest() { ProjectConfig::RestoreDefaults(); }
  ~ProjectConfigTest() override { ProjectConfig::RestoreDefaults(); }
};

TEST_F(ProjectConfigTest, DefaultsPointAtTheReferenceServer) {
  EXPECT_EQ(ProjectConfig::ServiceIp, "http://127.0.0.1");
  EXPECT_EQ(ProjectConfig::ServicePort, "9991");
  EXPECT_EQ(ProjectConfig::TestHead, "http://127.0.0.1:9991");
  EXPECT_EQ(ProjectConfig::WebViewIp, "http://127.0.0.1:8086/index?video=");
  EXPECT_EQ(ProjectConfig::UserKey, "MirelUser_yp");
  EXPECT_EQ(ProjectConfig::UserKey_Develop, "MirelUser_yp_Develop");
  EXPECT_TRUE(ProjectConfig::IsCn);
  EXPECT_FALSE(ProjectConfig::TestMode);
  EXPECT_EQ(ProjectConfig::InitialInputMode, InputMode::Focus);
}

struct HeadCase {
  const char* name;
  bool testMode;
  // With nullopt the server setting stays unset and the mode decides.
  std::optional<std::string> server;
  const char* expected;
};

class ServiceHeadByMode : public ProjectConfigTest, public testing::WithParamInterface<HeadCase> {};

TEST_P(ServiceHeadByMode, IsTheTestHeadInTestModeAndIpPlusPortOtherwise) {
  const HeadCase& c = GetParam();
  ProjectConfigOverrides o;
  o.serviceIp = "http://10.0.0.5";
  o.servicePort = "8080";
  o.testHead = "http://192.168.1.9:9991";
  o.server = c.server;
  ASSERT_TRUE(ProjectConfig::ApplyOverrides(o).Ok());
  // Assigned before ServiceHead is first called, because a later change would no longer alter the
  // head.
  ProjectConfig::TestMode = c.testMode;
  EXPECT_EQ(ProjectConfig::ServiceHead(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ServiceHeadByMode,
    testing::Values(HeadCase{"production", false, std::nullopt, "http://10.0.0.5:8080"},
                    HeadCase{"test", true, std::nullopt, "http://192.168.1.9:9991"},
                    HeadCase{"serverFlagInProduction", false, "http://127.0.0.1:4000/", "http://127.0.0.1:4000"},
                    HeadCase{"serverFlagInTestMode", true, "http://127.0.0.1:4000", "http://127.0.0.1:4000"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ProjectConfigTest, ServiceHeadFollowsTheGameManagersTestFlag) {
  TempFolder folder;
  auto prefs = PreferenceStore::Open(folder.Path() / "p.db");
  GameManager game(*prefs.store);
  // The test sets the manager's flag and not ProjectConfig::TestMode, yet the head has to switch.
  game.isTest = true;
  EXPECT_EQ(ProjectConfig::ServiceHead(), ProjectConfig::TestHead);
}

TEST_F(ProjectConfigTest, ServiceHeadIsFixedOnFirstUseAndALaterModeChangeIsLoggedOnce) {
  LogCapture log;
  const std::string first = ProjectConfig::ServiceHead();
  ProjectConfig::TestMode = true;
  EXPECT_EQ(ProjectConfig::ServiceHead(), first);
  EXPECT_EQ(ProjectConfig::ServiceHead(), first);
  // Two calls follow the mode change but one error is expected, so repeated calls do not flood the
  // log.
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "after the service head was fixed"));
}

TEST_F(ProjectConfigTest, OnlyOverridesThatDecideTheHeadAreRefusedOnceItIsFixed) {
  const std::string first = ProjectConfig::ServiceHead();
  LogCapture log;
  ProjectConfigOverrides o;
  o.server = "http://127.0.0.1:5000";
  o.servicePort = "5001";
  o.testMode = "true";
  o.initialInputMode = "cursor";
  o.webViewIp = "http://127.0.0.1:9000/index?video=";
  // The server, the port and the test mode decide the head, which gives three errors. The input
  // mode and the web view address do not, so they still apply.
  EXPECT_EQ(ProjectConfig::ApplyOverrides(o).errors.size(), 3u);
  EXPECT_EQ(ProjectConfig::ServiceHead(), first);
  EXPECT_EQ(ProjectConfig::ServicePort, "9991");
  EXPECT_FALSE(ProjectConfig::TestMode);
  EXPECT_FALSE(ProjectConfig::ServerOverride().has_value());
  EXPECT_EQ(ProjectConfig::InitialInputMode, InputMode::Cursor);
  EXPECT_EQ(ProjectConfig::WebViewIp, "http://127.0.0.1:9000/index?video=");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "already fixed"));
}

struct BadValue {
  const char* name;
  ProjectConfigOverrides overrides;
  // A text the error has to contain, so that its reader can tell which setting was refused.
  const char* mentions;
};

class OverrideRefusals : public ProjectConfigTest, public testing::WithParamInterface<BadValue> {};

TEST_P(OverrideRefusals, NameTheSettingAndKeepItsValue) {
  LogCapture log;
  const ProjectConfigProblems problems = ProjectConfig::ApplyOverrides(GetParam().overrides);
  ASSERT_EQ(problems.errors.size(), 1u);
  EXPECT_NE(problems.errors[0].find(GetParam().mentions), std::string::npos) << problems.errors[0];
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  // The head is built from the defaults here, so a bad address, port, server or mode that had
  // slipped through would show in it.
  EXPECT_EQ(ProjectConfig::ServiceHead(), "http://127.0.0.1:9991");
  EXPECT_EQ(ProjectConfig::InitialInputMode, InputMode::Focus);
}

// The pointer to member lets a table row fill one field and leave the others unset, so a row can
// cause one error at most.
ProjectConfigOverrides With(std::optional<std::string> ProjectConfigOverrides::*member, std::string v) {
  ProjectConfigOverrides o;
  o.*member = std::move(v);
  return o;
}

// The ports 0 and 65536 lie just outside the range 1 to 65535, and 70000 shows that the port
// inside a server address is checked too.
INSTANTIATE_TEST_SUITE_P(
    Cases, OverrideRefusals,
    testing::Values(
        BadValue{"ipWithoutScheme", With(&ProjectConfigOverrides::serviceIp, "127.0.0.1"), "ServiceIp"},
        BadValue{"ipWithBlank", With(&ProjectConfigOverrides::serviceIp, "http://a b"), "ServiceIp"},
        BadValue{"ipWithoutHost", With(&ProjectConfigOverrides::serviceIp, "http://"), "ServiceIp"},
        BadValue{"portNotDigits", With(&ProjectConfigOverrides::servicePort, "99a1"), "ServicePort"},
        BadValue{"portZero", With(&ProjectConfigOverrides::servicePort, "0"), "ServicePort"},
        BadValue{"portTooLarge", With(&ProjectConfigOverrides::servicePort, "65536"), "ServicePort"},
        BadValue{"serverBadPort", With(&ProjectConfigOverrides::server, "http://h:70000"), "server"},
        BadValue{"testModeWord", With(&ProjectConfigOverrides::testMode, "yes"), "TestMode"},
        BadValue{"inputMode", With(&ProjectConfigOverrides::initialInputMode, "mouse"), "InitialInputMode"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ProjectConfigTest, GoodOverridesApplyBesideABadOne) {
  ProjectConfigOverrides o;
  o.servicePort = "x";
  // Upper case is accepted as a truth value, while the word "yes" is among the refusals above.
  o.testMode = "TRUE";
  o.initialInputMode = "cursor";
  o.webViewIp = "http://10.1.1.1:8086/index?video=";
  EXPECT_EQ(ProjectConfig::ApplyOverrides(o).errors.size(), 1u);
  EXPECT_TRUE(ProjectConfig::TestMode);
  EXPECT_EQ(ProjectConfig::InitialInputMode, InputMode::Cursor);
  EXPECT_EQ(ProjectConfig::WebViewIp, "http://10.1.1.1:8086/index?video=");
  EXPECT_EQ(ProjectConfig::ServicePort, "9991");
}

}  // namespace
}  // namespace mirel
