#pragma once
// Where the game's privacy policy and terms of use live; shown by the settings screen and the
// first-launch terms.

#include <string>

namespace BW::Boot {

struct LegalDocuments {
  std::string policyUrl = "https://slidepaint.games/privacy";
  std::string termsUrl = "https://slidepaint.games/terms";
};

}  // namespace BW::Boot
