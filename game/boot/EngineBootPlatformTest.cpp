/*
 * Builds the platform over real engine objects and checks that calls made through it show up in
 * those objects, and that their values come back through it.
 */
#include "boot/EngineBootPlatform.h"

#include <gtest/gtest.h>

#include "boot/BootState.h"
#include "engine/core/FrameLoop.h"

namespace BW::Boot {
namespace {

TEST(EngineBootPlatformTest, ReachesTheEngineObjectsAndKeepsFractionalRefreshRates) {
  engine::FrameLoop loop;
  engine::TweenManager tweens(loop);
  engine::DeepLinks links;
  engine::Input input;
  engine::AppLifecycle lifecycle;
  links.SetLaunchUrl("slidepaint://launch");
  EngineBootPlatform platform(links, input, lifecycle, tweens);

  EXPECT_EQ(platform.LaunchUrl(), "slidepaint://launch");
  std::vector<std::string> seen;
  auto connection = platform.OnDeepLink([&seen](const std::string& url) { seen.push_back(url); });
  links.Deliver("slidepaint://later");
  // Only the delivered link is seen; the launch link set earlier is not replayed to a new handler.
  EXPECT_EQ(seen, std::vector<std::string>{"slidepaint://later"});

  platform.SetMultiTouchEnabled(false);
  EXPECT_FALSE(input.MultiTouchEnabled());
  // 59.94 Hz arrives as 59940/1000 and must give 59, not 60; 144 Hz gives 60, while 91 Hz stays
  // 91.
  for (const auto& [hz, fps] : {std::pair{59.94, 59}, std::pair{144.0, 60}, std::pair{91.0, 91}}) {
    lifecycle.SetRefreshRate(hz);
    EXPECT_EQ(Infrastructure::StateMachine::GameStates::BootState::TargetFrameRateFor(platform.CurrentRefreshRate()), fps) << hz;
  }
  platform.SetTargetFrameRate(59);
  EXPECT_EQ(lifecycle.TargetFrameRate(), 59);
  EXPECT_TRUE(platform.LoadDefaultStringTable().IsCompletedSuccessfully());
}

}  // namespace
}  // namespace BW::Boot
