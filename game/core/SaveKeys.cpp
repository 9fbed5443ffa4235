/*
 * Builds the keys that hold a runtime part: a fixed prefix before the level or wallet name, or a
 * fixed suffix after the category name. Changing one of these texts would leave values already
 * saved under it unreachable.
 */
#include "core/SaveKeys.h"

namespace BW::Core {

std::string SaveKeys::GetRateUsKey(int level) { return "com.bw.rateus_" + std::to_string(level); }

std::string SaveKeys::GetWalletKey(std::string_view walletKey) { return "com.bw.wallet_" + std::string(walletKey); }

std::string SaveKeys::CategoryLoopInfo::UniqCompletedLevels(std::string_view categoryName) {
  return std::string(categoryName) + "_UNIQ_COMPLETED_LEVELS";
}

std::string SaveKeys::CategoryLoopInfo::PassedLevelsWhenLoopStarted(std::string_view categoryName) {
  return std::string(categoryName) + "_PASSED_LEVELS_WHEN_LOOP_STARTED";
}

std::string SaveKeys::CategoryLoopInfo::LoopEffect(std::string_view categoryName) {
  return std::string(categoryName) + "_LOOP_EFFECT";
}

}  // namespace BW::Core
