#pragma once
// A text console for testing ads by hand: unload a unit's ad, override its price floor, fake a load
// failure, list the commands. Units are named by a group alias ("mi" = the first main interstitial)
// or by their id.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdUnits.h"

namespace BW::Ads {

class CheatController {
 public:
  struct CheatCode {
    std::vector<std::string> Names;
    std::string Help;
    std::function<bool(CheatController&, const std::vector<std::string>&)> Handle;
  };

  explicit CheatController(const AdUnits& units);

  // Runs one command line; false for an unknown command, a failed one or a malformed one (logged).
  // Only the debug service menu may call this. It changes price floors and fakes failures, so no
  // deep link, remote value or other outside text is ever routed here.
  bool Handle(std::string_view text);
  const std::vector<CheatCode>& Commands() const { return commands_; }

 private:
  AdUnits::UnitPtr FindAdUnit(const std::string& word) const;
  bool Burn(const std::vector<std::string>& args);
  bool SetPriceFloor(const std::vector<std::string>& args);
  bool SimulateLoadFailure(const std::vector<std::string>& args);
  bool Help();

  const AdUnits& units_;
  std::vector<CheatCode> commands_;
};

}  // namespace BW::Ads
