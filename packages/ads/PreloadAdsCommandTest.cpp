/*
 * Checks the start-up preload command against sources that write down what they are asked. The
 * factory and the sources it makes append to one list, so a test can compare the order of
 * creation, initialisation and requests across channels. An answering source calls back inside the
 * request, which lets the whole command finish within Execute; a silent one stores its callbacks,
 * and the frame loop then moves time towards the limit.
 */
#include <gtest/gtest.h>

#include "ads/AdsTestSupport.h"
#include "ads/PreloadAdsCommand.h"

namespace BW::Ads {
namespace {

using Testing::FakeAdsController;

// Writes every request into one shared list as "<channel> <request>"; answers at once unless told
// to stay silent.
class RecordingPreloader final : public Preloader::IAdsPreloader {
 public:
  RecordingPreloader(AdChannel channel, std::vector<std::string>& calls, bool answers)
      : channel_(ToLogString(channel)), calls_(calls), answers_(answers) {}
  void Initialize(std::function<void(bool)> callback) override {
    calls_.push_back(channel_ + " initialize");
    // An answering source reports a failed start, so the first test also shows that the preload
    // requests follow regardless.
    if (answers_) callback(false);
    else pending_.push_back([callback] { callback(true); });
  }
  void PreloadBanner(std::function<void()> done) override { Request("banner", std::move(done)); }
  void PreloadInterstitial(std::function<void()> done) override { Request("interstitial", std::move(done)); }
  void PreloadRewardedAd(std::function<void()> done) override { Request("rewarded", std::move(done)); }
  void AnswerLate() {
    // An answer may lead to new requests, which append to pending_; emptying it first keeps this
    // loop off a vector that is growing.
    for (auto& answer : std::exchange(pending_, {})) answer();
  }

 private:
  void Request(const char* format, std::function<void()> done) {
    calls_.push_back(channel_ + " " + format);
    if (answers_) done();
    else pending_.push_back(std::move(done));
  }
  std::string channel_;
  // Belongs to the factory, so a source must not be called once the factory is gone.
  std::vector<std::string>& calls_;
  bool answers_;
  std::vector<std::function<void()>> pending_;
};

class RecordingFactory final : public Preloader::IAdsPreloaderFactory {
 public:
  explicit RecordingFactory(bool answers) : answers_(answers) {}
  std::shared_ptr<Preloader::IAdsPreloader> CreateProvider(AdChannel channel) override {
    calls.push_back("create " + ToLogString(channel));
    auto preloader = std::make_shared<RecordingPreloader>(channel, calls, answers_);
    // This strong reference lets a test reach a source after the command that owned it is
    // destroyed.
    created.push_back(preloader);
    return preloader;
  }
  std::vector<std::string> calls;
  std::vector<std::shared_ptr<RecordingPreloader>> created;

 private:
  bool answers_;
};

struct PreloadRig {
  // Declared before the controller, whose clocks are made from it.
  engine::FrameLoop loop;
  FakeAdsController controller{AdsControllerConfig(), AdsClocks::Of(loop)};
};

TEST(PreloadAdsCommand, EachEnabledChannelGetsOneSourceInitialisedOnceThenOneRequestPerFormatOfItsGroups) {
  PreloadRig rig;
  rig.controller.MutableConfig().useReserveAdChannel = true;
  RecordingFactory factory(true);
  PreloadAdsCommand command(rig.controller, &factory);
  auto run = command.Execute();
  ASSERT_TRUE(run.IsCompleted()) << "a failed initialisation does not stop the preloads";
  // Each source is initialised as soon as it is created, and no request comes before the last
  // initialisation. Requests then follow the order of the valid groups; the reserve channel has no
  // banner group.
  EXPECT_EQ(factory.calls,
            (std::vector<std::string>{"create main", "main initialize", "create reserve", "reserve initialize",
                                      "main interstitial", "reserve interstitial", "main rewarded",
                                      "reserve rewarded", "main banner"}));
  EXPECT_EQ(command.Preloaders().size(), 2u);
}

TEST(PreloadAdsCommand, WithoutAFactoryOrInsideTheEditorNoOpSourcesCompleteInTheSameFrame) {
  for (const bool editor : {false, true}) {
    SCOPED_TRACE(editor ? "editor with a factory" : "no factory");
    PreloadRig rig;
    // Silent on purpose: a source taken from this factory would leave the command waiting.
    RecordingFactory factory(false);
    PreloadAdsCommand command(rig.controller, editor ? &factory : nullptr, std::nullopt, editor);
    auto run = command.Execute();
    EXPECT_TRUE(run.IsCompleted());
    EXPECT_TRUE(factory.calls.empty());
    ASSERT_EQ(command.Preloaders().size(), 1u);
    EXPECT_NE(dynamic_cast<Preloader::NoopAdsPreloader*>(command.Preloaders().at(AdChannel::Main).get()), nullptr);
  }
}

TEST(PreloadAdsCommand, ASourceThatNeverAnswersHoldsTheCommandOnlyUntilItsTimeLimit) {
  PreloadRig rig;
  RecordingFactory factory(false);
  auto command = std::make_unique<PreloadAdsCommand>(rig.controller, &factory, 3.0);
  auto run = command->Execute();
  // Stops one 0.1 s step short of the 3 s limit, so the next step is the one that ends the
  // command.
  rig.loop.RunFor(2.9, 0.1);
  ASSERT_FALSE(run.IsCompleted());
  rig.loop.Step(0.1);
  ASSERT_TRUE(run.IsCompleted());
  EXPECT_TRUE(command->TimedOut());

  // A late answer after the command is gone asks for nothing more.
  command.reset();
  // The factory still holds the source, so the run's weak reference would lock; the abandoned flag
  // is what stops the requests.
  factory.created[0]->AnswerLate();
  EXPECT_EQ(factory.calls, (std::vector<std::string>{"create main", "main initialize"}));

  PreloadAdsCommand unlimited(rig.controller, &factory);
  auto waiting = unlimited.Execute();
  rig.loop.RunFor(60, 0.5);
  EXPECT_FALSE(waiting.IsCompleted()) << "without a limit it waits for every answer";
}

}  // namespace
}  // namespace BW::Ads
