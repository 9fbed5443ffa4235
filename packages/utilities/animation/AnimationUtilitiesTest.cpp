/*
 * Steps a scene and a tween manager on one frame loop to check clip tweens, curve tweens and
 * timeline playback. The popup node's height shows which clip time was sampled last.
 */
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "utilities/animation/AnimationClipTweenExtensions.h"
#include "utilities/animation/CurveTweenExtensions.h"
#include "utilities/animation/DirectorExtension.h"

namespace BW::Utilities {
namespace {

struct AnimationFixture : ::testing::Test {
  // The order of these members matters: the tween manager is built from the loop and the popup
  // from the scene.
  engine::FrameLoop loop;
  engine::Scene scene;
  engine::TweenManager tweens{loop};
  engine::Node& popup = scene.CreateNode("Popup");
  AnimationFixture() { scene.Attach(loop); }
  void Steps(int n) {
    // Twenty such steps make one second at normal time scale.
    for (int i = 0; i < n; ++i) loop.Step(0.05);
  }
  // Moves the popup's y with clip time: y = 10 t.
  static std::shared_ptr<engine::AnimationClip> Clip(float length) {
    auto clip = std::make_shared<engine::AnimationClip>(length);
    clip->AddTrack("", engine::AnimationClip::Property::LocalPositionY, engine::AnimationCurve::Linear(0, 0, 1, 10));
    return clip;
  }
};

TEST_F(AnimationFixture, TweenSampleRunsForTheSpanAndPosesLinearly) {
  engine::Tween t = AnimationClipTweenExtensions::TweenSample(Clip(1), popup, 0.2f, 0.6f);
  EXPECT_NEAR(t.Duration(), 0.4, 1e-6);
  Steps(4);
  EXPECT_NEAR(popup.LocalPosition().y, 4.0f, 1e-4);  // clip time 0.4 halfway through
  // The remaining 0.2 seconds bring clip time to 0.6, where y is 6.
  Steps(4);
  EXPECT_NEAR(popup.LocalPosition().y, 6.0f, 1e-4);

  engine::Tween back = AnimationClipTweenExtensions::TweenSampleReverse(Clip(0.5f), popup);
  EXPECT_NEAR(back.Duration(), 0.5, 1e-6);
  // One step takes clip time from 0.5 back to 0.45, so y is 4.5; nine more bring it to 0.
  Steps(1);
  EXPECT_NEAR(popup.LocalPosition().y, 4.5f, 1e-4);
  Steps(9);
  EXPECT_EQ(popup.LocalPosition().y, 0.0f);
  EXPECT_FALSE(back.IsActive());
}

TEST_F(AnimationFixture, CurveDurationsAndCurveTweensStartAtZero) {
  EXPECT_NEAR(AnimationCurveExtensions::GetDuration(engine::AnimationCurve::Linear(0.2f, 0, 1.0f, 1)), 0.8f, 1e-6);
  // A single key spans no time, wherever it lies.
  EXPECT_EQ(AnimationCurveExtensions::GetDuration(engine::AnimationCurve({{0.5f, 3, 0, 0}})), 0);

  // Keys at 0.2 (value 0) and 1.0 (value 8): the tween's value runs 0 .. 0.8, so it ends at the
  // curve's value at 0.8, not at the last key.
  std::vector<float> values;
  engine::Tween t = CurveTweenExtensions::TweenEvaluate(engine::AnimationCurve::Linear(0.2f, 0, 1.0f, 8), 1.0f,
                                                        [&](float v) { values.push_back(v); });
  EXPECT_TRUE(CurveTweenExtensions::IsTweenPlaying(t));
  Steps(20);
  ASSERT_FALSE(values.empty());
  // The curve rises by 8 over 0.8, a slope of 10, so at 0.8 it has the value (0.8 - 0.2) * 10 = 6.
  EXPECT_NEAR(values.back(), 6.0f, 1e-4);
  EXPECT_FALSE(CurveTweenExtensions::IsTweenPlaying(t));
}

TEST_F(AnimationFixture, DirectorPlayStartRestartsAndPlayCallsBackOnlyWhileTheNodeLives) {
  auto& director = popup.AddComponent<engine::TimelineDirector>();
  auto asset = std::make_shared<engine::TimelineAsset>();
  asset->duration = 0.5;
  asset->tracks.push_back({"Gift", engine::TimelineTrack::Kind::Animation, Clip(1), 0, 0, {}});
  // Repeats the name of the track above to show that binding stops at the first match.
  asset->tracks.push_back({"Gift", engine::TimelineTrack::Kind::Animation, Clip(1), 0, 0, {}});
  engine::Node& a = scene.CreateNode("A");
  DirectorExtension::PlayStart(director, asset);
  DirectorExtension::UpdateBinding(director, "Gift", &a);
  DirectorExtension::UpdateBinding(director, "Missing", &popup);
  EXPECT_EQ(director.GetGenericBinding(0), &a);
  EXPECT_EQ(director.GetGenericBinding(1), nullptr) << "only the first output of that name is bound";

  // Moves the director off 0, so that the restart below has something to rewind.
  Steps(4);
  DirectorExtension::PlayStart(director, asset);
  EXPECT_EQ(director.Time(), 0);
  EXPECT_TRUE(director.IsPlaying());

  loop.SetTimeScale(0.5f);
  int passed = 0;
  DirectorExtension::Play(director, [&] { ++passed; });
  // Ten steps are 0.5 unscaled seconds, the asset's duration, but only 0.25 scaled ones, so a wait
  // on the scaled clock would not have ended yet.
  Steps(10);
  EXPECT_EQ(passed, 1) << "the wait ignores the time scale";

  DirectorExtension::Play(director, [&] { ++passed; });
  // The second wait is linked to this node and ends with it: twenty steps outlast the duration,
  // yet the count stays at 1.
  scene.Destroy(popup);
  Steps(20);
  EXPECT_EQ(passed, 1);
}

}  // namespace
}  // namespace BW::Utilities
