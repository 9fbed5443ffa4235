/*
 * Builds the ads settings aside and swaps them in as the last step, so no reader gets them before
 * the overrides are applied.
 */
#include "remote/RemoteValues.h"

#include <string>
#include <vector>

#include "ads/AdsRemoteSettings.h"

namespace BW::Remote {

void RemoteValues::Update() {
  auto config = std::make_shared<Ads::AdsConfigEx>(provider_->Get<Ads::AdsConfigEx>("ads_config"));
  config->Validate();
  std::vector<std::string> errors;
  config->ApplyOverrides(Ads::AdsRemoteSettings::ReadOverrides(*provider_, *config, errors));
  adsConfig_ = std::move(config);
}

}  // namespace BW::Remote
