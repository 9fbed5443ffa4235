#include "remote/RemoteValues.h"

namespace BW::Remote {

void RemoteValues::Update() {
  auto config = std::make_shared<Ads::AdsConfigEx>(provider_->Get<Ads::AdsConfigEx>("ads_config"));
  config->Validate();
  config->defaultMinimumDelay = provider_->GetFloat("ads_minimum_interval");
  config->defaultRewardedMinimumDelay = provider_->GetFloat("ads_minimum_rewarded_interval");
  config->defaultSkipConfig.firstSessionsCount = provider_->GetInt("ads_skip_after_sessions");
  config->defaultSkipConfig.secondsInApp = provider_->GetFloat("ads_skip_after_seconds_in_app");
  config->defaultSkipConfig.secondsInSession = provider_->GetFloat("ads_skip_after_seconds_in_session");
  adsConfig_ = std::move(config);
}

}  // namespace BW::Remote
