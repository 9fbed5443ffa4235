/*
 * Checks the picture flipping both as a tween made directly and as a step of a playing timeline.
 * The fixture puts an image, a timeline and one sheet step on the same node, and the tests advance
 * time by hand and read the image's sprite. Timing, reuse of a living tween, order among callbacks
 * and the refusal of unusable settings are each covered.
 */
#include "ui/widgets/SpritesheetTween.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "ui/widgets/WidgetTestSupport.h"

namespace BW::Ui {
namespace {

struct Fixture : Testing::WidgetScene {
  engine::Image& image = ImagePanel(*canvasNode, "flame", {0, 0}, {50, 50});
  engine::TweenTimeline& timeline = image.GetNode().AddComponent<engine::TweenTimeline>();
  SpritesheetTween& sheet = timeline.Add<SpritesheetTween>();

  // By default four pictures at 4 fps make a tween of one second whose value runs from 0 to 3.
  explicit Fixture(int count = 4, int fps = 4) {
    for (int i = 0; i < count; ++i) sheet.sprites.push_back("Flame" + std::to_string(i));
    sheet.fps = fps;
    sheet.target = &image;
  }
};

TEST(SpritesheetTweenTest, LastsCountOverFpsAndLabelsItself) {
  // 12 pictures at 24 fps last 12 / 24 = 0.5 seconds.
  Fixture f(12, 24);
  EXPECT_DOUBLE_EQ(f.sheet.Duration(), 0.5);
  EXPECT_EQ(f.sheet.Label(), "flame.Spritesheet");
  f.sheet.id = "fire";
  EXPECT_EQ(f.sheet.Label(), "fire");
  f.sheet.id.clear();
  f.sheet.target = {};
  EXPECT_EQ(f.sheet.Label(), "Invalid target");
  f.sheet.sprites.clear();
  EXPECT_DOUBLE_EQ(f.sheet.Duration(), 1);
}

TEST(SpritesheetTweenTest, FlipsThePicturesAfterItsDelay) {
  Fixture f;
  f.sheet.delay = 0.5;
  f.sheet.CreateTween(false, true);
  // The frame index is the tween's value rounded, so the first and last frames show half as long.
  const std::pair<double, const char*> frames[] = {{0.45, ""}, {0.1, "Flame0"}, {0.25, "Flame1"}, {0.7, "Flame3"}};
  // The waits add up to 0.45, 0.55, 0.8 and 1.5 s. Less the 0.5 s delay, the tween is before its
  // start, then at 0.15, 0.9 and 3, which round to pictures 0, 1 and 3.
  for (auto [wait, sprite] : frames) {
    f.Advance(wait);
    EXPECT_EQ(f.image.sprite, sprite);
  }
}

TEST(SpritesheetTweenTest, KeepsALiveTweenUnlessAskedToMakeANewOne) {
  Fixture f;
  engine::Tween first = f.sheet.CreateTween(false, false);
  EXPECT_FALSE(first.IsPlaying());
  // The living tween is handed back before the play flag is looked at, so asking for a playing one
  // does not replace the paused one.
  EXPECT_EQ(f.sheet.CreateTween(false, true).CorePtr(), first.CorePtr());
  engine::Tween second = f.sheet.CreateTween(true, true);
  EXPECT_NE(second.CorePtr(), first.CorePtr());
  EXPECT_FALSE(first.IsActive());
  // The replaced tween is killed, which ends it without counting as completed.
  EXPECT_FALSE(first.IsComplete());
  EXPECT_TRUE(second.IsPlaying());
}

TEST(SpritesheetTweenTest, ATimelinesStepsAndCallbacksComeInTheirTimeOrder) {
  Fixture f;
  f.sheet.delay = 0.25;
  std::vector<std::string> events;
  auto callbackAt = [&](double delay, std::string name) {
    auto& item = f.timeline.Add<engine::CallbackTimelineItem>();
    item.delay = delay;
    item.action = [&events, name] { events.push_back(name); };
  };
  // Added out of time order on purpose: "a" at 0.6 comes before "b" at 0, so the result must
  // follow the delays and not the order of adding.
  callbackAt(0.6, "a");
  callbackAt(0, "b");
  engine::ScopedConnection done = f.timeline.Completed.Connect([&] { events.push_back("done"); });
  f.timeline.Play();
  std::string shown;
  for (int frame = 0; frame < 30; ++frame) {
    f.Step(Testing::WidgetScene::kFrame);
    // The sprite is read after the step, so a callback that fires in the same frame is listed
    // before the new picture.
    if (f.image.sprite != shown) events.push_back(shown = f.image.sprite);
  }
  // Frames at 0.25, 0.45, 0.75 and 1.1 s: the rounded index changes half a frame early.
  EXPECT_EQ(events, (std::vector<std::string>{"b", "Flame0", "Flame1", "a", "Flame2", "Flame3", "done"}));
}

TEST(SpritesheetTweenTest, NoPicturesOrNoFrameRateMakesNothing) {
  auto log = std::make_shared<engine::CapturingLogSink>();
  engine::ScopedLogSink scoped(log);
  // The first pair has no pictures, the second no frame rate; each must fail alone.
  const std::pair<int, int> cases[] = {{0, 24}, {4, 0}};
  for (auto [count, fps] : cases) {
    Fixture f(count, fps);
    EXPECT_FALSE(f.sheet.CreateTween(true, true).IsValid());
    // Playing the timeline takes the other CreateTween overload, which must leave the image alone
    // as well.
    f.timeline.Play();
    f.Advance(0.5);
    EXPECT_EQ(f.image.sprite, "");
  }
  EXPECT_TRUE(log->Contains("Spritesheet flame.Spritesheet has no pictures"));
  EXPECT_TRUE(log->Contains("Spritesheet flame.Spritesheet has no frame rate"));
}

}  // namespace
}  // namespace BW::Ui
