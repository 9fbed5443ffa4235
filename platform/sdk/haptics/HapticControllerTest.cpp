/*
 * Checks what a clip leaves in the history with and without advanced haptics, and how capabilities
 * are read from a JSON script. The script test writes its file to a temporary directory and
 * captures the log, because a bad member or a missing file is reported there while usable values
 * still come back.
 */
#include "sdk/haptics/HapticController.h"

#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/testing/TempDirectory.h"

namespace sdk::haptics {
namespace {

TEST(HapticController, AClipFallsBackToItsPresetWithoutAdvancedHapticsAndReportsItsLengthEither) {
  for (bool advanced : {false, true}) {
    HapticController controller({true, advanced});
    controller.SetFallbackPreset(6);
    EXPECT_DOUBLE_EQ(controller.PlayClip({"rumble", 0.45}), 0.45);
    controller.PlayPreset(-1);
    // PlayPreset(-1) must add nothing, so the one entry is the clip's.
    ASSERT_EQ(controller.History().size(), 1u);
    EXPECT_EQ(controller.History()[0].preset, advanced ? -1 : 6);
  }
}

TEST(HapticController, TheScriptSetsTheCapabilitiesAndABrokenOneIsNamed) {
  engine::testing::TempDirectory dir;
  const auto script = dir.Path() / "haptics.json";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is read.
  std::ofstream(script) << R"({"meetsAdvancedRequirements": true, "platformVersionSupported": "yes"})";
  auto sink = std::make_shared<engine::CapturingLogSink>();
  engine::ScopedLogSink scoped(sink);
  const HapticCapabilities read = LoadCapabilities(script);
  EXPECT_TRUE(read.meetsAdvancedRequirements);
  EXPECT_TRUE(read.platformVersionSupported);  // the desktop's value stands for the bad member
  EXPECT_TRUE(sink->Contains("haptics.json: field 'platformVersionSupported'"));
  const HapticCapabilities missing = LoadCapabilities(dir.Path() / "none.json");
  EXPECT_FALSE(missing.meetsAdvancedRequirements);
  EXPECT_TRUE(sink->Contains("none.json"));
}

}  // namespace
}  // namespace sdk::haptics
