#pragma once
// How each wallet's award looks in reward views: its icon by wallet key.

#include <string>

namespace BW::Rating {

struct AwardViewSettings {
  struct AwardViewData {
    std::string Icon;
  };
};

}  // namespace BW::Rating
