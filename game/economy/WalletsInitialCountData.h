#pragma once
// Initial wallet counts that win over the wallet settings' own; used once per wallet and device
// (a stored count always wins). The Gameplay installer fills it.

#include <cstdint>
#include <map>
#include <string>

namespace BW::Economy {

struct WalletsInitialCountData {
  std::map<std::string, std::int32_t, std::less<>> Counts;
};

}  // namespace BW::Economy
