#include "ads/PreloadAdsCommand.h"

namespace BW::Ads {

PreloadAdsCommand::PreloadAdsCommand(const IAdsController& adsController,
                                     Preloader::IAdsPreloaderFactory* preloaderFactory,
                                     std::optional<double> timeLimit, bool runsInEditor)
    : adsController_(adsController),
      preloaderFactory_(preloaderFactory),
      timeLimit_(timeLimit),
      runsInEditor_(runsInEditor) {}

engine::Task<> PreloadAdsCommand::Execute() { co_return; }
engine::Task<> PreloadAdsCommand::Run() { co_return; }

}  // namespace BW::Ads
