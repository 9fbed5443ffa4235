#include "ads/PreloadAdsCommand.h"

#include <stdexcept>

#include "ads/AdUnits.h"
#include "ads/AdsDebug.h"
#include "ads/AmazonAdsPreloader.h"
#include "ads/ScheduleLoadUtility.h"

namespace BW::Ads {

using Tools::AdsDebug;

struct PreloadAdsCommand::Run {
  // Each channel's initialisation starts as its source is made, without waiting for the others.
  std::vector<engine::Task<bool>> initializations;
  // Weak: the command owns the sources. A source that never answers holds the completion this run
  // waits on, so a strong reference here would keep the run, and the source, alive for good.
  std::vector<std::pair<Ad, std::weak_ptr<Preloader::IAdsPreloader>>> groups;
  // Set when the limit ended the command: a late initialisation then asks for no pre-bid.
  bool abandoned = false;
};

PreloadAdsCommand::PreloadAdsCommand(const IAdsController& adsController,
                                     Preloader::IAdsPreloaderFactory* preloaderFactory,
                                     std::optional<double> timeLimit, bool runsInEditor)
    : adsController_(adsController),
      preloaderFactory_(preloaderFactory),
      timeLimit_(timeLimit),
      runsInEditor_(runsInEditor) {}

engine::Task<> PreloadAdsCommand::Preload(std::shared_ptr<Run> run) {
  // A source that reports a failed start still gets its preload requests.
  auto initialized = engine::WhenAll(std::move(run->initializations));
  co_await initialized;
  if (run->abandoned) co_return;
  AdsDebug::Log("Ad preloaders initialized");
  AdsDebug::Log("Starting ad preloading");

  std::vector<engine::Task<>> preloads;
  for (const auto& [format, weakSource] : run->groups) {
    const auto source = weakSource.lock();
    if (!source) continue;
    switch (format) {
      case Ad::Banner: preloads.push_back(Preloader::PreloadBannerAsync(source)); break;
      case Ad::Interstitial: preloads.push_back(Preloader::PreloadInterstitialAsync(source)); break;
      case Ad::Rewarded: preloads.push_back(Preloader::PreloadRewardedAdAsync(source)); break;
      default: throw std::out_of_range("type");
    }
  }
  auto preloaded = engine::WhenAll(std::move(preloads));
  co_await preloaded;
  if (!run->abandoned) AdsDebug::Log("Ad preloading complete");
}

engine::Task<> PreloadAdsCommand::Execute() {
  AdsDebug::Log("Initializing ad preloaders");
  const auto& config = adsController_.Config();
  auto run = std::make_shared<Run>();
  for (const AdChannel channel : AdUnits::ValidChannels) {
    if (!config.IsAdChannelEnabled(channel)) continue;
    std::shared_ptr<Preloader::IAdsPreloader> source;
    if (preloaderFactory_ && !runsInEditor_) source = preloaderFactory_->CreateProvider(channel);
    if (!source) source = std::make_shared<Preloader::NoopAdsPreloader>();
    preloaders_[channel] = source;
    run->initializations.push_back(Preloader::InitializeAsync(source));
  }
  for (const auto& [format, channel] : AdUnits::ValidGroups) {
    if (config.IsAdChannelEnabled(channel)) run->groups.emplace_back(format, preloaders_.at(channel));
  }

  auto preload = Preload(run);
  if (!timeLimit_) {
    co_await preload;
    co_return;
  }
  auto limited = engine::Timeout(preload, *timeLimit_, engine::Clock::Realtime);
  try {
    co_await limited;
  } catch (const engine::TimeoutException&) {
    timedOut_ = true;
  }
  if (timedOut_) {
    run->abandoned = true;
    AdsDebug::LogWarning("Ad preloading did not complete within " + Tools::InvariantNumber(*timeLimit_) +
                         " s; loading starts without the missing pre-bids");
  }
}

}  // namespace BW::Ads
