/*
 * Tests that the player starts its timeline at the moment its trigger names, and only once. For
 * each trigger a node with both components is instantiated, the timeline is observed over several
 * frames, and then the node is switched off and on.
 */
#include "ui/widgets/TweenTimelineAutoPlayer.h"

#include <gtest/gtest.h>

#include "engine/tween/TweenTimeline.h"
#include "ui/widgets/WidgetTestSupport.h"

namespace BW::Ui {
namespace {

TEST(TweenTimelineAutoPlayerTest, PlaysOnceAtItsMoment) {
  struct Case {
    PlayTrigger trigger;
    int playingAfterFrame;  // -1: never
  };
  const Case cases[] = {
      {PlayTrigger::Created, 0}, {PlayTrigger::Enabled, 0}, {PlayTrigger::FirstFrame, 1},
      {PlayTrigger::Yield, 2},   {PlayTrigger::None, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.trigger));
    Testing::WidgetScene ui;
    engine::TweenTimeline* timeline = nullptr;
    TweenTimelineAutoPlayer* player = nullptr;
    ui.scene.Instantiate(
        [&](engine::Node& root, const engine::InstantiateArgs&) {
          timeline = &root.AddComponent<engine::TweenTimeline>();
          // The delay keeps the timeline running during all checks; with three loops its 10 become
          // the 30 expected below.
          timeline->Add<engine::CallbackTimelineItem>().delay = 10;
          player = &root.AddComponent<TweenTimelineAutoPlayer>(c.trigger, 3);
        },
        "badge", ui.canvasNode);
    for (int frame = 0; frame <= 3; ++frame) {
      EXPECT_EQ(timeline->Current().IsActive(), c.playingAfterFrame >= 0 && frame >= c.playingAfterFrame)
          << "after frame " << frame;
      ui.Step();
    }
    if (c.playingAfterFrame >= 0) {
      EXPECT_EQ(timeline->Current().Duration(), 30);
    }

    timeline->Kill();
    // Enabling again calls OnEnable a second time, which must not restart the Enabled case.
    player->GetNode().SetActive(false);
    player->GetNode().SetActive(true);
    ui.Step();
    EXPECT_FALSE(timeline->Current().IsActive()) << "played at most once";
  }
}

}  // namespace
}  // namespace BW::Ui
