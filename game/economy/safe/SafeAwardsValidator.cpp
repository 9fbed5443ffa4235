/*
 * Swaps a forbidden prize in a generated or loaded state for the fallback of its place.
 */
#include "economy/safe/SafeAwardsValidator.h"

#include <fmt/format.h>

#include "economy/WalletKey.h"
#include "utilities/logging/DevLog.h"

namespace BW::Economy {

void SafeAwardsValidator::Validate(SafeState& state) const {
  if (!state.AwardValues) return;
  for (std::size_t i = 0; i < 3; ++i) {
    SafeAwardValue& place = (*state.AwardValues)[i];
    if (place.Award.WalletKey != WalletKey::X3Hint) continue;
    const AwardData fallback = settings_->GetFallbackAward(static_cast<int>(i));
    Utilities::DevLog::Info(Utilities::AppLogCategory::Safe,
                            fmt::format("Award '{0}' is forbidden, fallback to '{1}'", place.Award.ToString(),
                                        fallback.Award.ToString()));
    // The hits are counted in PriceWallet, so carrying it over keeps them: a place hit twice still
    // has its 2 hits under the new prize.
    place = SafeAwardValue::From(place.PriceWallet, fallback);
  }
}

}  // namespace BW::Economy
