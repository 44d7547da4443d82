/*
 * Checks the path from a config.txt in the data folder to the colour of an Image on the same node,
 * and the text parser on its own. The fixture points AppDataPath at a temporary folder, and
 * RunWith writes the file, builds the node and runs a single frame. A file that is absent or can't
 * be read gives opaque black, while malformed text yields no colour and one logged error.
 */
#include "core/Lodconfig.h"

#include <gtest/gtest.h>

#include "support/TempFolder.h"
#include "core/AppDataPath.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/scene/Image.h"
#include "platform/scene/Scene.h"

namespace mirel {
namespace {

// Matches none of the expected colours, so an image that was never touched can't pass a test.
constexpr Color kBefore{0.1f, 0.2f, 0.3f, 0.4f};

class LodconfigTest : public testing::Test {
 protected:
  // Members are built before this body runs, so the folder already exists when its path is opened.
  LodconfigTest() { AppDataPath::Set(DataFolder::Open(folder.Path()).Value()); }
  // Runs before the members go away, so the global path is cleared while the folder still exists.
  ~LodconfigTest() override { AppDataPath::Clear(); }

  // The colour of the background image after the stage's first frame.
  Color RunWith(const std::optional<std::string>& file) {
    if (file) {
      EXPECT_TRUE(Files::WriteFileAtomic(folder.Path() / "config.txt", *file));
    }
    Node* background = scene.CreateNode("Background");
    auto* image = background->AddComponent<Image>();
    image->color = kBefore;
    background->AddComponent<Lodconfig>();
    scene.Update(1.0f / 60);
    return image->color;
  }

  TempFolder folder;
  Scene scene;
};

TEST_F(LodconfigTest, FourNumbersColourTheImage) {
  EXPECT_EQ(RunWith("255,0,0,128"), Color(1, 0, 0, 128 / 255.0f));
}

TEST_F(LodconfigTest, AMissingFileGivesOpaqueBlack) {
  EXPECT_EQ(RunWith(std::nullopt), Color::Black());
}

TEST_F(LodconfigTest, AnUnreadableFileGivesOpaqueBlack) {
  // A directory takes the file's name: the path exists but can't be read as text. RunWith gets
  // nullopt so that it does not try to write there.
  std::filesystem::create_directory(folder.Path() / "config.txt");
  EXPECT_EQ(RunWith(std::nullopt), Color::Black());
}

TEST_F(LodconfigTest, AStageWithoutAnImageIsReported) {
  LogCapture log;
  scene.CreateNode("Bare")->AddComponent<Lodconfig>();
  scene.Update(1.0f / 60);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "has no Image"));
}

TEST(LodconfigParse, MalformedTextsLeaveTheColourUnchanged) {
  const char* unchanged[] = {"255,0,0",    "255,0,0,128,7", "",          "a,b,c,d",   "255,0,,128",
                             "256,0,0,1",  "-1,0,0,1",      "1.5,0,0,1", "255;0;0;1", "255,0,0,128x"};
  for (const char* text : unchanged) {
    // A fresh capture for each text keeps the count of one from including errors of earlier texts.
    LogCapture log;
    EXPECT_FALSE(Lodconfig::ParseColor(text).has_value()) << "\"" << text << "\"";
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "\"" << text << "\" is reported once";
  }
}

TEST(LodconfigParse, BlanksAroundNumbersAndATrailingLineBreakAreAccepted) {
  const auto color = Lodconfig::ParseColor(" 0, 255 ,0,255\r\n");
  ASSERT_TRUE(color);
  EXPECT_EQ(*color, Color(0, 1, 0, 1));
}

}  // namespace
}  // namespace mirel
