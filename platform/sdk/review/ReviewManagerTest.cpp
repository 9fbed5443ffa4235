/*
 * Drives the review manager and its card with a frame loop stepped by hand, so waits pass in
 * simulated time. RunFlow chains request and launch into a Flow, and the tests compare that and
 * the manager's recorded calls with what the script asked for. One test presses the real card's
 * buttons, and another feeds script files to LoadScript.
 */
#include "sdk/review/ReviewManager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TempDirectory.h"
#include "engine/ui/Button.h"
#include "sdk/review/ReviewCard.h"

namespace sdk::review {
namespace {

using Kind = ReviewManager::Call::Kind;

// `launch` stays empty when the request failed, which tells a launch that was not made from one
// that answered NoError.
struct Flow {
  RequestResult request;
  std::optional<ReviewErrorCode> launch;
};

// Request, then launch with what the request gave, as the game does.
engine::Task<> RunFlow(ReviewManager& manager, Flow& out) {
  out.request = co_await manager.RequestReviewFlow();
  // The info is filled only on NoError, so the dereference below relies on this return.
  if (out.request.error != ReviewErrorCode::NoError) co_return;
  out.launch = co_await manager.LaunchReviewFlow(*out.request.info);
}

TEST(ReviewManager, AnswersAsScriptedAndRecordsEachCall) {
  struct Case {
    ReviewErrorCode requestError, launchError;
    std::vector<Kind> calls;
  };
  // The middle case expects a single recorded call, because a failed request must not lead to a
  // launch.
  for (const Case& c : {Case{ReviewErrorCode::NoError, ReviewErrorCode::NoError, {Kind::Request, Kind::Launch}},
                        Case{ReviewErrorCode::NetworkError, ReviewErrorCode::NoError, {Kind::Request}},
                        Case{ReviewErrorCode::NoError, ReviewErrorCode::InternalError, {Kind::Request, Kind::Launch}}}) {
    engine::FrameLoop loop;
    ReviewManager manager({c.requestError, c.launchError, 0.2, 0.5});
    Flow flow;
    engine::Task<> task = RunFlow(manager, flow);
    // 19 steps of 0.01 s make 0.19 s, just short of the scripted 0.2 s, so the launch cannot have
    // been recorded yet.
    for (int i = 0; i < 19; ++i) loop.Step(0.01);
    EXPECT_TRUE(manager.Calls().size() == 1) << "the request takes its 0.2 s";
    // Up to 80 more steps bring the total to 0.99 s, beyond the 0.2 s and 0.5 s waits together;
    // the cap keeps a stuck task from hanging the test.
    for (int i = 0; i < 80 && !task.IsCompleted(); ++i) loop.Step(0.01);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(flow.request.error, c.requestError);
    EXPECT_EQ(flow.request.info.has_value(), c.requestError == ReviewErrorCode::NoError);
    if (flow.launch) {
      EXPECT_EQ(*flow.launch, c.launchError);
    }
    std::vector<Kind> kinds;
    for (const auto& call : manager.Calls()) kinds.push_back(call.kind);
    EXPECT_EQ(kinds, c.calls);
  }
}

TEST(ReviewManager, ALaunchWithAnInfoItDidNotGiveIsRefused) {
  engine::FrameLoop loop;
  ReviewManager manager;
  // A refusal has no wait in it, so the task must be complete without a single loop step.
  engine::Task<ReviewErrorCode> launch = manager.LaunchReviewFlow({42});
  ASSERT_TRUE(launch.IsCompleted());
  EXPECT_EQ(launch.Result(), ReviewErrorCode::InvalidReviewInfo);
  EXPECT_EQ(ErrorCodeName(ReviewErrorCode::InvalidReviewInfo), "INVALID_REVIEW_INFO");
  EXPECT_EQ(ErrorCodeName(static_cast<ReviewErrorCode>(77)), "UNKNOWN_ERROR_77");
}

TEST(ReviewManager, TheCardEndsTheLaunchWithTheStarsLeftOnIt) {
  engine::FrameLoop loop;
  engine::Scene scene{"Card"};
  scene.Attach(loop);
  engine::Node& canvas = scene.CreateNode("Canvas");
  // With both waits at zero, one step is enough to get past the request and bring up the card.
  ReviewManager manager({ReviewErrorCode::NoError, ReviewErrorCode::NoError, 0, 0});
  manager.SetPresenter(std::make_shared<ReviewCardPresenter>(canvas.GetRef()));
  Flow flow;
  engine::Task<> task = RunFlow(manager, flow);
  loop.Step(0.01);
  engine::Node* card = canvas.Find("StoreReviewCard");
  ASSERT_NE(card, nullptr);
  std::vector<engine::Button*> stars;
  // The five star nodes share one name, so they are gathered by walking the children, in the order
  // the card created them, instead of by a path.
  for (std::size_t i = 0; i < card->Find("Card")->ChildCount(); ++i) {
    engine::Node& child = *card->Find("Card")->Child(i);
    if (child.Name() == "Star") stars.push_back(child.GetComponent<engine::Button>());
  }
  ASSERT_EQ(stars.size(), 5u);
  // Index 3 is the fourth star, whose handler stores i + 1 = 4; that is the count expected after
  // Submit.
  stars[3]->Press();
  EXPECT_FALSE(task.IsCompleted());
  card->Find("Card/Submit")->GetComponent<engine::Button>()->Press();
  loop.Step(0.01);
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(manager.Calls().back().stars, 4);
  EXPECT_EQ(canvas.Find("StoreReviewCard"), nullptr);
}

TEST(ReviewManager, ScriptFileSetsTheAnswersAndNamesWhatIsWrong) {
  engine::testing::TempDirectory dir{"review-script"};
  std::ofstream(dir / "good.json") << R"({"requestError":"NETWORK_ERROR","launchSeconds":2})";
  // Two bad members and one good one in the same file show that a bad member does not stop the
  // others from being read.
  std::ofstream(dir / "bad.json") << R"({"requestError":"BROKEN","requestSeconds":-1,"launchError":"INTERNAL_ERROR"})";
  const ReviewScript good = LoadScript((dir / "good.json").string());
  EXPECT_EQ(good.requestError, ReviewErrorCode::NetworkError);
  EXPECT_DOUBLE_EQ(good.launchSeconds, 2);
  const ReviewScript bad = LoadScript((dir / "bad.json").string());
  EXPECT_EQ(bad.requestError, ReviewErrorCode::NoError);
  // Compared with a fresh ReviewScript, so the test still holds if the default time changes.
  EXPECT_DOUBLE_EQ(bad.requestSeconds, ReviewScript{}.requestSeconds);
  EXPECT_EQ(bad.launchError, ReviewErrorCode::InternalError);
  EXPECT_EQ(LoadScript((dir / "missing.json").string()).requestError, ReviewErrorCode::NoError);
}

}  // namespace
}  // namespace sdk::review
