/*
 * Steps a FrameLoop by hand to check the property watch and the per-frame stream. Both do their
 * polling inside Step, so nothing is seen until the loop moves on.
 */
#include "engine/reactive/EveryFrame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace engine {
namespace {

using ::testing::ElementsAre;

struct Panel {
  float safeTop = 0;
};

TEST(EveryFrameTest, PropertyWatchCallsWithFirstValueThenChangesOnly) {
  FrameLoop loop;
  auto panel = std::make_shared<Panel>();
  std::vector<float> seen;
  auto watch = SubscribeToPropertyDistinct(loop, std::weak_ptr<Panel>(panel), [](Panel& p) { return p.safeTop; },
                                           [&](float v) { seen.push_back(v); });
  EXPECT_TRUE(seen.empty());  // the first evaluation is in the next frame's update
  for (int i = 0; i < 3; ++i) loop.Step(0.1);
  EXPECT_THAT(seen, ElementsAre(0.f));  // a property that keeps one value: once

  panel->safeTop = 40;
  loop.Step(0.1);
  // Going back to 0 counts as a change, because only the value just before it, 40, is compared.
  // The extra step then sees 0 again and adds nothing.
  panel->safeTop = 0;
  loop.Step(0.1);
  loop.Step(0.1);
  EXPECT_THAT(seen, ElementsAre(0.f, 40.f, 0.f));

  // The watch holds only a weak_ptr, so this drops the last owner; the next step locks null and
  // ends the watch.
  panel.reset();
  loop.Step(0.1);
  EXPECT_FALSE(watch.Connected());  // the watch ended with its source

  auto other = std::make_shared<Panel>();
  int calls = 0;
  auto stopped = SubscribeToPropertyDistinct(loop, std::weak_ptr<Panel>(other), [](Panel& p) { return p.safeTop; },
                                             [&](float) { ++calls; });
  // Disconnected before its first frame, so not even the first value arrives.
  stopped.Disconnect();
  loop.Step(0.1);
  EXPECT_EQ(calls, 0);
}

TEST(EveryFrameTest, EveryFrameStreamsEachFrameUntilStopped) {
  FrameLoop loop;
  int frame = 0;
  std::vector<int> seen;
  bool failed = false;
  auto c = EveryFrame(loop, [&] {
             // The throw on the fourth frame becomes the stream's error and stops the ticker, so
             // the last two steps never call the selector.
             if (++frame == 4) throw std::runtime_error("selector failed");
             return frame;
           })
               .DistinctUntilChanged()
               .Subscribe([&](const int& v) { seen.push_back(v); }, [&](std::exception_ptr) { failed = true; });
  for (int i = 0; i < 6; ++i) loop.Step(0.1);
  EXPECT_THAT(seen, ElementsAre(1, 2, 3));
  EXPECT_TRUE(failed);
  EXPECT_FALSE(c.Connected());
}

}  // namespace
}  // namespace engine
