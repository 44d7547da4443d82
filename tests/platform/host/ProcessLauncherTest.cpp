#include "platform/host/ProcessLauncher.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <thread>

#include "support/StepUntil.h"
#include "support/TempFolder.h"

namespace mirel {
namespace {

// Waits (bounded) until the launched children have ended; correctness never depends on timing.
void ReapAll(ProcessLauncher& launcher) {
  StepUntil([&] { launcher.Reap(); }, [&] { return launcher.Running() == 0; }, kRealIoLimitSeconds,
            [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
}

TEST(ProcessLauncherTest, ArgumentsReachTheProgramVerbatimWithNoShell) {
  TempFolder folder;
  // A shell would split this name, expand $HOME and run the part after ';'.
  const std::string name = "a b;touch x $HOME";
  ProcessLauncher launcher;
  ASSERT_TRUE(launcher.Launch({"touch", (folder.Path() / name).string()}));
  ReapAll(launcher);
  EXPECT_EQ(launcher.Running(), 0u);
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / name));
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "x"));
}

TEST(ProcessLauncherTest, LaunchedAppInheritsNoneOfThePortalsOpenFiles) {
  TempFolder folder;
  const int fd = open((folder.Path() / "store.db").c_str(), O_CREAT | O_RDWR, 0600);  // no close-on-exec
  ASSERT_GE(fd, 3);
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  ProcessLauncher launcher;
  ASSERT_TRUE(launcher.Launch({"test", "-e", path}));
  ReapAll(launcher);  // one at a time, so the exit codes come in launch order
  ASSERT_TRUE(launcher.Launch({"test", "-e", "/proc/self/fd/1"}));
  ReapAll(launcher);
  close(fd);
  EXPECT_EQ(launcher.ExitCodes(), (std::vector<int>{1, 0})) << "the open file must not reach the app";
}

TEST(ProcessLauncherTest, ProgramThatCannotStartFailsTheLaunch) {
  ProcessLauncher launcher;
  struct Case {
    std::vector<std::string> argv;
    const char* error;
  };
  const Case cases[] = {
      {{}, "names no program"},
      {{""}, "names no program"},
      {{"mirel-no-such-program-here"}, "cannot start mirel-no-such-program-here"},
  };
  for (const Case& c : cases) {
    HostCallResult r = launcher.Launch(c.argv);
    EXPECT_FALSE(r);
    EXPECT_NE(r.message.find(c.error), std::string::npos) << r.message;
  }
  EXPECT_EQ(launcher.Running(), 0u);
}

}  // namespace
}  // namespace mirel
