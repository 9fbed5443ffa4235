/*
 * Flips the enabled and mute switches: a call that changes nothing returns early; otherwise the
 * value is stored and logged before the subclass hook runs, so the hook already sees the new
 * state.
 */
#include "ads/AdsPluginBase.h"

#include "ads/AdsDebug.h"

namespace BW::Ads {

using Tools::AdsDebug;

void AdsPluginBase::Enable() {
  if (isEnabled_) return;
  isEnabled_ = true;
  AdsDebug::Log(std::string("Enabled plugin $") + PluginName());
  OnEnabled();
}

void AdsPluginBase::Disable() {
  if (!isEnabled_) return;
  isEnabled_ = false;
  AdsDebug::Log(std::string("Disabled plugin $") + PluginName());
  OnDisabled();
}

void AdsPluginBase::SetMute(bool mute) {
  if (mute == mute_) return;
  mute_ = mute;
  AdsDebug::Log(std::string(PluginName()) + " Mute=" + Tools::BoolText(mute));
  OnMuteChanged();
}

}  // namespace BW::Ads
