/*
 * Checks how a text file in the data folder decides whether the debug console is visible. The
 * fixture points AppDataPath at a temporary folder, and RunStage builds the node and runs one
 * frame, in which the tool reads or creates the file and sets its overlay. A test that needs a
 * certain file must therefore write it before RunStage. A table of texts tests the decision alone,
 * without scene or file.
 */
#include "core/DebugTool.h"

#include <gtest/gtest.h>

#include "support/TempFolder.h"
#include "core/AppDataPath.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

namespace mirel {
namespace {

class DebugToolTest : public testing::Test {
 protected:
  DebugToolTest() { AppDataPath::Set(DataFolder::Open(folder.Path()).Value()); }
  // The path is global, so it is cleared here, before the temporary folder it names is destroyed
  // as a member.
  ~DebugToolTest() override { AppDataPath::Clear(); }

  std::filesystem::path File() const { return folder.Path() / "LogConfig.txt"; }
  void Write(const std::string& text) const { ASSERT_TRUE(Files::WriteFileAtomic(File(), text)); }

  // A stage node with the console overlay as its first child, run for one frame.
  DebugTool* RunStage() {
    Node* stage = scene.CreateNode("Debug");
    // Created before the component and the first update, so the tool finds its overlay when it
    // starts.
    overlay = Node::Create("Console", stage);
    auto* tool = stage->AddComponent<DebugTool>();
    scene.Update(1.0f / 60);
    return tool;
  }

  TempFolder folder;
  Scene scene;
  Node* overlay = nullptr;
};

TEST_F(DebugToolTest, AMissingFileIsCreatedHoldingStateZeroAndTheConsoleStaysHidden) {
  ASSERT_FALSE(Files::Exists(File()));
  DebugTool* tool = RunStage();
  EXPECT_EQ(Files::ReadText(File()).Value(), "LogState:0");
  EXPECT_FALSE(tool->Shown());
  EXPECT_FALSE(overlay->ActiveSelf());
}

TEST_F(DebugToolTest, StateOneShowsTheConsoleOverlay) {
  Write("LogState:1\nsecond line\n");
  LogCapture log;
  DebugTool* tool = RunStage();
  EXPECT_TRUE(tool->Shown());
  EXPECT_TRUE(overlay->ActiveSelf());
  EXPECT_TRUE(log.Contains(File().string())) << "the file's path is logged";
  EXPECT_TRUE(log.Contains("debug console shown"));
}

TEST_F(DebugToolTest, AnExistingFileIsNotRewritten) {
  Write("LogState:1");
  RunStage();
  EXPECT_EQ(Files::ReadText(File()).Value(), "LogState:1");
}

TEST_F(DebugToolTest, AnUnreadableFileLeavesTheConsoleHiddenWithAnError) {
  std::filesystem::create_directory(File());  // a folder where the file should be
  LogCapture log;
  DebugTool* tool = RunStage();
  EXPECT_FALSE(tool->Shown());
  EXPECT_FALSE(overlay->ActiveSelf());
  EXPECT_GE(log.Count(LogLevel::Error), 1u);
}

struct SwitchCase {
  const char* text;
  bool shown;
};

TEST(DebugToolDecision, ShowsOnlyForTwoPartsWhoseSecondIsTheNumberOne) {
  // Only the first line counts: text after a line break is ignored, and a leading newline leaves
  // an empty line. Splitting at colons must give exactly two parts, so LogState:1:x fails with
  // three. The second part is read as a whole number, so " 1 ", "+1" and "01" equal 1, while "1.0"
  // does not parse and 99999999999 is too large for 32 bits. The first part is not compared, as
  // Other:1 shows.
  const SwitchCase cases[] = {
      {"LogState:1", true},     {"LogState:1\r\nrest", true}, {"LogState: 1 ", true},
      {"LogState:+1", true},    {"LogState:01", true},        {"Other:1", true},
      {"LogState:0", false},    {"LogState:1:x", false},      {"", false},
      {"LogState", false},      {"LogState:", false},         {"LogState:one", false},
      {"LogState:1.0", false},  {"LogState:2", false},        {"\nLogState:1", false},
      {"LogState:99999999999", false},
  };
  for (const SwitchCase& c : cases) {
    EXPECT_EQ(DebugTool::ConsoleShown(c.text), c.shown) << "\"" << c.text << "\"";
  }
}

}  // namespace
}  // namespace mirel
