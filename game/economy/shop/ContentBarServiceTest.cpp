/*
 * Drives the service through hand-finished bars: the tests set the passed levels, call Trigger or
 * ApplyItem, then raise a bar's signals or complete its hidden task to move the flow on. Checks
 * read the wallets, saved keys, recorded bar data and hook log. The flow runs on within the
 * raising call, so results can be tested right after it; only the guide's delay needs frames
 * stepped.
 */
#include "economy/shop/ContentBarService.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/SaveKeys.h"
#include "economy/shop/ShopTestSupport.h"
#include "engine/core/FrameLoop.h"

namespace BW::Economy {
namespace {

// A bar the test finishes by hand: it records what it was shown with.
struct ScriptedBar final : IContentBar {
  ContentBarInitData data;
  engine::TaskCompletionSource<> hidden;
  bool destroyed = false;
  engine::Task<> Hidden() override { return hidden.Task(); }
  void Destroy() override { destroyed = true; }
};

struct ScriptedSpawner final : IContentBarSpawner {
  std::vector<std::shared_ptr<ScriptedBar>> bars;
  std::shared_ptr<IContentBar> Spawn(const ContentBarInitData& data, engine::Node*) override {
    bars.push_back(std::make_shared<ScriptedBar>());
    bars.back()->data = data;
    return bars.back();
  }
};

// A shop with three level-locked skins on top of the shared fixture; the guide is off and the step
// is 3 unless a test says otherwise.
struct Bars : Testing::Shop {
  std::shared_ptr<ScriptedSpawner> spawner = std::make_shared<ScriptedSpawner>();
  std::shared_ptr<ShopLevelLockSkinService> levelLock;
  std::shared_ptr<ContentBarService> service;
  std::vector<std::string> hooks;
  explicit Bars(bool guide = false, int step = 3) {
    // Listed out of order in both target and category, so a sorted result proves the service's own
    // ordering.
    offers = {{{"passed_levels", 10}, {"paint_skin_2", 1}},
              {{"passed_levels", 10}, {"ball_skin_3", 1}},
              {{"passed_levels", 5}, {"ball_skin_2", 1}}};
    Restart();
    levelLock = std::make_shared<ShopLevelLockSkinService>(wallets, skins, table);
    // Both hooks write to one list, which lets a test check their order as well as their number.
    ContentBarService::Hooks h{[this](bool on) { hooks.push_back(on ? "lock" : "unlock"); },
                               [this] { hooks.push_back("shop"); }};
    service = std::make_shared<ContentBarService>(step, guide, store.Save(), spawner, levelLock, markers, skins, h);
  }
  // A bar's Hidden completes however the bar goes, so no flow is left waiting.
  ~Bars() {
    for (auto& bar : spawner->bars) bar->hidden.TrySetResult();
  }
  void Pass(int levels) { wallets->GetByKey("passed_levels")->Set(levels); }
};

TEST(ContentBarServiceTest, LockedSkinsUnlockInTargetOrderKeepingTheCategoryOrderForEqualTargets) {
  Bars b;
  std::vector<std::string> order;
  for (const auto& item : b.levelLock->Items()) order.push_back(item.SkinWalletKey + "@" + std::to_string(item.TargetLevel));
  EXPECT_EQ(order, (std::vector<std::string>{"ball_skin_2@5", "ball_skin_3@10", "paint_skin_2@10"}));
}

TEST(ContentBarServiceTest, TheBarShowsEveryStepAndWhileTheTargetIsReachedAndTheSkinLocked) {
  Bars b;
  // With ball_skin_2 owned the next target is 10. From 4 shown, 5 and 6 stay below 4 + 3; 7 shows
  // and is saved; 8 and 9 stay below 10; 10 shows; 11 is below 13 but shows, since the target is
  // reached and the skin is still locked.
  b.wallets->GetByKey("ball_skin_2")->Set(1);
  b.store.Save()->Save(Core::SaveKeys::CONTENT_BAR_LEVEL, 4);
  std::vector<std::string> shown;
  for (int levels = 5; levels <= 11; ++levels) {
    b.Pass(levels);
    const std::size_t before = b.spawner->bars.size();
    b.service->Trigger(levels, nullptr, nullptr);
    if (b.spawner->bars.size() > before) {
      const auto& d = b.spawner->bars.back()->data;
      shown.push_back(std::to_string(d.PrevShownPassedLevel) + "->" + std::to_string(d.PassedLevels));
    }
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"4->7", "7->10", "10->11"})) << "ball_skin_3 stays locked without a landing";
  b.spawner->bars.back()->FlyIconTweenFinished.Raise();
  EXPECT_EQ(b.Count("ball_skin_3"), 1);
  EXPECT_EQ(b.Count("passed_levels"), 11) << "passed levels are never spent";
  b.spawner->bars.back()->hidden.TrySetResult();
  EXPECT_TRUE(b.spawner->bars.back()->destroyed);
  // Level 11 was already shown, so it is the reached target of 10 that brings up a bar for the
  // next skin.
  b.service->Trigger(11, nullptr, nullptr);
  EXPECT_EQ(b.spawner->bars.back()->data.Item.SkinWalletKey, "paint_skin_2");
  EXPECT_EQ(b.store.Reopen()->LoadInt(Core::SaveKeys::CONTENT_BAR_LEVEL, 0), 11);
}

TEST(ContentBarServiceTest, ApplyingEquipsTheSkinOnlyWhenItIsOwnedAfterTheUnlockAttempt) {
  Bars b;
  b.Pass(3);
  // The front item is ball_skin_2 with target 5, so 3 levels are too few and the 5 set below are
  // enough.
  b.service->ApplyItem(b.levelLock->Items().front());
  EXPECT_EQ(b.Count("ball_skin_2"), 0);
  EXPECT_EQ(b.skins->CurrentBall().WalletKey, "ball_skin_1") << "a locked skin is not equipped";
  b.Pass(5);
  b.service->ApplyItem(b.levelLock->Items().front());
  EXPECT_EQ(b.Count("ball_skin_2"), 1);
  EXPECT_EQ(b.skins->CurrentBall().WalletKey, "ball_skin_2");
  EXPECT_FALSE(b.markers->GetMarker("ball_skin_2").IsOn()) << "the badge of the applied skin is dismissed";
  b.service->ApplyItem(b.levelLock->Items().front());
  EXPECT_EQ(b.Count("ball_skin_2"), 1) << "an owned skin gets nothing more";
}

TEST(ContentBarServiceTest, TheGuideRunsOnceLockingInputAndOpensTheShopHalfASecondAfterTheLanding) {
  engine::FrameLoop loop;
  Bars b(true);
  b.Pass(5);
  b.service->Trigger(5, nullptr, nullptr);
  ASSERT_EQ(b.spawner->bars.size(), 1u);
  EXPECT_TRUE(b.spawner->bars[0]->data.GuideLogic);
  EXPECT_TRUE(b.store.Save()->LoadBool(Core::SaveKeys::CONTENT_BAR_GUIDE, false));
  b.spawner->bars[0]->FlyIconTweenFinished.Raise();
  EXPECT_EQ(b.Count("ball_skin_2"), 1);
  // 29 frames make about 0.483 seconds, short of the half second. The thirtieth brings it to 0.5,
  // and one more leaves room for rounding.
  for (int frame = 0; frame < 29; ++frame) loop.Step(1.0 / 60.0);
  EXPECT_EQ(b.hooks, std::vector<std::string>{"lock"});
  loop.Step(1.0 / 60.0);
  loop.Step(1.0 / 60.0);
  EXPECT_EQ(b.hooks, (std::vector<std::string>{"lock", "shop"}));
  b.spawner->bars[0]->hidden.TrySetResult();
  EXPECT_EQ(b.hooks, (std::vector<std::string>{"lock", "shop", "unlock"}));
  // ball_skin_3 has its target of 10 reached here, so the stored guide flag alone keeps this bar
  // from being a guide.
  b.Pass(10);
  b.service->Trigger(10, nullptr, nullptr);
  EXPECT_FALSE(b.spawner->bars.back()->data.GuideLogic);
}

}  // namespace
}  // namespace BW::Economy
