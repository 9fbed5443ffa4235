/*
 * Works out the retention day from the stored preferences, with nothing cached between calls.
 */
#include "ads/NetworkAdSdk.h"

#include "ads/RetentionTracking.h"

namespace BW::Ads {

std::uint32_t NetworkAdSdk::UpdateRetentionDay(const engine::DateTime& now) {
  return Tools::RetentionTracking(*preferences_).UpdateRetentionDay(now).RetentionDay;
}

}  // namespace BW::Ads
