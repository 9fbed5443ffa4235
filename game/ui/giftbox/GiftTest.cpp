/*
 * Plays the gift box frame by frame on a real loop and checks when each award is built, where it
 * sits and when the box reports that it has opened. The rig builds the scene with generated clips,
 * and its award factories record each node with the scaled time of its making. A test starts the
 * reveal, steps the loop by counted frames and compares those records with times worked out from
 * the clips' markers. The last test needs no box and checks only how an award writes its amount
 * and icon.
 */
#include "ui/giftbox/Gift.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "screen/ScreenTestSupport.h"

namespace BW::Ui::Gifts {
namespace {

using Screen::FeedbackType;

// The times are seconds from the clip's start. The drop and its feedback share one marker time.
std::shared_ptr<engine::TimelineAsset> Clip(const char* name, double duration, double drop, double displayed) {
  auto clip = std::make_shared<engine::TimelineAsset>();
  clip->name = name;
  clip->duration = duration;
  engine::TimelineTrack markers;
  markers.kind = engine::TimelineTrack::Kind::Markers;
  markers.markers = {{drop, kRewardDroppedMarker}, {drop, kAwardFeedbackMarker}, {displayed, kRewardDisplayedMarker}};
  clip->tracks.push_back(markers);
  return clip;
}

// A box with a 1 s open clip (drop at 0.5 s), a 0.8 s drop clip (drop at 0.3 s) and a 0.5 s hide.
struct GiftRig {
  engine::FrameLoop loop;
  engine::TweenManager tweens{loop};
  engine::Scene scene{"Gifts"};
  std::shared_ptr<Screen::Testing::RecordingFeedback> feedback = std::make_shared<Screen::Testing::RecordingFeedback>();
  Gift* gift = nullptr;
  GiftAnimation* animation = nullptr;
  engine::TimelineDirector* director = nullptr;
  engine::Node* awards = nullptr;
  std::vector<engine::Node*> made;
  // Filled together with made, so madeAt[i] is the time at which made[i] was built.
  std::vector<double> madeAt;
  int opened = 0;
  double openedAt = -1;
  // Declared last and so destroyed first: the handler is disconnected before the scene and the
  // counters it writes to go away.
  engine::ScopedConnection onOpened;

  GiftRig() {
    scene.Attach(loop);
    engine::Node& root = scene.CreateNode("Root");
    root.AddComponent<engine::RectTransform>();
    awards = &scene.CreateNode("Awards", &root);
    awards->AddComponent<engine::RectTransform>();
    engine::Node& box = scene.CreateNode("Gift", &root);
    box.AddComponent<engine::RectTransform>();
    director = &box.AddComponent<engine::TimelineDirector>();
    engine::Node& slot = scene.CreateNode("RewardContainer", &box);
    animation = &box.AddComponent<GiftAnimation>();
    // No container injects anything in this rig, so the feedback service is handed over by hand.
    animation->Construct(feedback);
    animation->rewardContainer = &slot.AddComponent<engine::RectTransform>();
    animation->openClip = Clip("open", 1.0, 0.5, 0.9);
    animation->dropOutClip = Clip("drop", 0.8, 0.3, 0.7);
    animation->hideClip = Clip("hide", 0.5, 0.5, 0.5);
    gift = &box.AddComponent<Gift>();
    gift->awardsContainer = awards->GetRef();
    onOpened = gift->OnGiftOpened.Connect([this] {
      ++opened;
      openedAt = loop.Now(engine::Clock::Scaled);
    });
    // The clock has already moved when a test begins, so expected times are measured from Now()
    // and not from zero.
    Frames(1);
  }
  // The factory keeps a pointer to the rig, which must outlive the reveal. Nodes are numbered in
  // the order they are built, so a skipped award leaves no gap. The canvas group is there for the
  // exit's fade, whose alpha a test reads.
  AwardInfo Award() {
    return AwardInfo([this] {
      engine::Node& node = scene.CreateNode("Award" + std::to_string(made.size()));
      auto& rect = node.AddComponent<engine::RectTransform>();
      node.AddComponent<engine::CanvasGroup>();
      made.push_back(&node);
      madeAt.push_back(loop.Now(engine::Clock::Scaled));
      return &rect;
    });
  }
  Configuration Awards(int count, std::optional<float> delay = 2.0f) {
    std::vector<AwardInfo> list;
    for (int i = 0; i < count; ++i) list.push_back(Award());
    Configuration c(std::move(list));
    c.MoveNextDelay = delay;
    return c;
  }
  void Frames(int count) {
    // One step is 0.01 s, so Frames(45) is 0.45 s.
    for (int i = 0; i < count; ++i) loop.Step(0.01);
  }
  double Now() const { return loop.Now(engine::Clock::Scaled); }
};

TEST(Gift, OneAwardDropsAtTheMarkerAndTheBoxStaysOpenUnlessHidden) {
  for (bool hide : {false, true}) {
    GiftRig rig;
    Configuration config = rig.Awards(1);
    config.HideWithLast = hide;
    const double start = rig.Now();
    rig.gift->Open(std::move(config));
    EXPECT_EQ(rig.gift->State(), OpenState::InOpeningProcess);
    // 0.45 s is just short of the drop marker at 0.5 s; the ten frames below bring the total to
    // 0.55 s.
    rig.Frames(45);
    EXPECT_TRUE(rig.made.empty());
    rig.Frames(10);
    ASSERT_EQ(rig.made.size(), 1u);
    // The displayed marker comes at 0.9 s, so the award is still in the slot it dropped into.
    EXPECT_EQ(rig.made[0]->Parent(), &rig.animation->rewardContainer->GetNode());
    // 1.05 s in all, just past the end of the open clip. With hiding on, the 0.5 s hide clip is
    // then still running and is the director's asset.
    rig.Frames(50);
    EXPECT_EQ(rig.opened, 1);
    EXPECT_NEAR(rig.openedAt - start, 1.0, 0.025);
    EXPECT_EQ(rig.gift->State(), OpenState::Opened);
    EXPECT_EQ(rig.gift->GetVisibleAwards(), std::vector<engine::Node*>{rig.made[0]}) << "displayed, then kept";
    EXPECT_EQ(rig.director->Asset() == rig.animation->hideClip, hide);
    EXPECT_EQ(rig.feedback->raised.front(), FeedbackType::GiftOpen);
  }
}

TEST(Gift, ThreeAwardsFollowEachOtherAtTheDelayAndTheOldOneFloatsAway) {
  GiftRig rig;
  const double start = rig.Now();
  rig.gift->Open(rig.Awards(3));
  // 1.99 s, one frame before the second drop may begin.
  rig.Frames(199);
  ASSERT_EQ(rig.made.size(), 1u);
  engine::Node& first = *rig.made[0];
  const float firstY = first.GetComponent<engine::RectTransform>()->AnchoredPosition().y;
  rig.Frames(2 + 30);  // the next drop begins at 2 s; its award comes 0.3 s in
  ASSERT_EQ(rig.made.size(), 2u);
  EXPECT_EQ(first.Parent(), rig.awards);
  rig.Frames(20);  // 0.5 s after the exit began
  // The exit lifts the view by 100 units while it fades.
  EXPECT_NEAR(first.GetComponent<engine::RectTransform>()->AnchoredPosition().y - firstY, 100, 0.01);
  EXPECT_NEAR(first.GetComponent<engine::CanvasGroup>()->alpha, 0, 0.001);
  EXPECT_FALSE(first.ActiveSelf());

  rig.Frames(400);
  ASSERT_EQ(rig.made.size(), 3u);
  // Each drop begins 2 s after the one before it began; its award comes 0.3 s into it.
  EXPECT_NEAR(rig.madeAt[1] - start, 2.3, 0.025);
  // The third drop begins at 4 s. The tolerance is one frame wider than for the second award.
  EXPECT_NEAR(rig.madeAt[2] - start, 4.3, 0.035);
  EXPECT_EQ(rig.opened, 1);
  // The drop clip lasts 0.8 s and its award comes at 0.3 s, which leaves 0.5 s. No further delay
  // follows the last award.
  EXPECT_NEAR(rig.openedAt - rig.madeAt[2], 0.5, 0.025) << "when the last drop clip ends";
  EXPECT_EQ(rig.gift->GetVisibleAwards().size(), 3u);
}

TEST(Gift, ATapJumpsTheClipToItsEndAndEndsTheWait) {
  GiftRig rig;
  rig.gift->Open(rig.Awards(2));
  // 0.2 s in, well before the drop marker at 0.5 s.
  rig.Frames(20);
  rig.gift->MoveNext();  // during the open clip
  // No frame has been stepped since the tap, so the marker must fire inside MoveNext itself.
  ASSERT_EQ(rig.made.size(), 1u) << "the jump fired the drop marker";
  rig.Frames(1);
  EXPECT_EQ(rig.director->Asset(), rig.animation->dropOutClip) << "the second award drops in the next frame";
  EXPECT_EQ(rig.opened, 0);

  // About 0.1 s into the drop clip, before its marker at 0.3 s, so the second award too can only
  // come from the jump.
  rig.Frames(10);
  rig.gift->MoveNext();  // during the last drop
  EXPECT_EQ(rig.made.size(), 2u);
  rig.Frames(2);
  EXPECT_EQ(rig.opened, 1);
}

TEST(Gift, AnAwardThatCannotBeBuiltIsSkippedAndTheBoxStillEnds) {
  GiftRig rig;
  auto sink = std::make_shared<engine::CapturingLogSink>();
  engine::ScopedLogSink capture(sink);
  std::vector<AwardInfo> list{rig.Award(), AwardInfo([]() -> engine::RectTransform* { return nullptr; }),
                              AwardInfo([]() -> engine::RectTransform* { throw std::runtime_error("no icon"); }), rig.Award()};
  Configuration config(std::move(list));
  config.MoveNextDelay = 2.0f;
  rig.gift->Open(std::move(config));
  // Four drops 2 s apart would end at 6 + 0.8 = 6.8 s, so these 6 s are enough only if the skipped
  // awards do not each cost a full delay.
  rig.Frames(600);
  EXPECT_EQ(rig.opened, 1);
  // Only the rig's own factories add to made, so the two failing ones are not counted.
  EXPECT_EQ(rig.made.size(), 2u);
  // The messages count awards from 1.
  EXPECT_TRUE(sink->Contains("Gift: award 2 of 4 is skipped, its factory gave no view"));
  EXPECT_TRUE(sink->Contains("Gift: award 3 of 4 is skipped, its factory failed: no icon"));
}

TEST(AwardUI, ShowsTheAmountInItsFormat) {
  engine::FrameLoop loop;
  engine::Scene scene{"Award"};
  scene.Attach(loop);
  for (const auto& [format, shown] : {std::pair{"+{0}", "+50"}, std::pair{"x{0} coins", "x50 coins"}}) {
    engine::Node& node = scene.CreateNode("Award");
    auto& award = node.AddComponent<AwardUI>();
    award.icon = &node.AddComponent<engine::Image>();
    award.countText = &scene.CreateNode("Count", &node).AddComponent<engine::Text>();
    award.countFormat = format;
    award.Set({"coins", 50}, Rating::AwardViewData{"coins", "coin_icon"});
    EXPECT_EQ(award.countText->GetText(), shown);
    EXPECT_EQ(award.icon->sprite, "coin_icon");
  }
}

}  // namespace
}  // namespace BW::Ui::Gifts
