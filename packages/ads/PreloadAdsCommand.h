#pragma once
// Runs once at start-up, after the network has started and before the first ad loads: one pre-bid
// source per enabled channel (the factory's, or a no-op one without a factory or inside the
// editor), all initialised together, then one pre-bid request per format of each enabled group.
// Given a time limit, it completes when the limit runs out even if a source never answers, so
// loading never waits on a pre-bid forever; a late answer is then ignored.

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "ads/IAdUnit.h"
#include "ads/IAdsController.h"
#include "ads/IShowAdsCommand.h"

namespace BW::Ads {

class PreloadAdsCommand {
 public:
  // `timeLimit`: seconds of real time for the whole command; none waits for every answer.
  PreloadAdsCommand(const IAdsController& adsController, Preloader::IAdsPreloaderFactory* preloaderFactory,
                    std::optional<double> timeLimit = {}, bool runsInEditor = false);

  engine::Task<> Execute();

  // True when the time limit ended the command before every source had answered.
  bool TimedOut() const { return timedOut_; }
  const std::map<AdChannel, std::shared_ptr<Preloader::IAdsPreloader>>& Preloaders() const { return preloaders_; }

 private:
  struct Run;
  // Keeps to `run` after its first await, so a run cut short by the limit may outlive the command.
  static engine::Task<> Preload(std::shared_ptr<Run> run);

  const IAdsController& adsController_;
  Preloader::IAdsPreloaderFactory* preloaderFactory_;
  std::optional<double> timeLimit_;
  bool runsInEditor_;
  bool timedOut_ = false;
  std::map<AdChannel, std::shared_ptr<Preloader::IAdsPreloader>> preloaders_;
};

}  // namespace BW::Ads
