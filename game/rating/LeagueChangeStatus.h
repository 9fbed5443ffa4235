#pragma once
// How a week's result moves the player between leagues. The league itself comes with the rating.

#include <cstdint>

namespace BW::Rating {

enum class LeagueChangeStatus : std::int32_t { Demote = 0, Hold = 1, Promote = 2 };

}  // namespace BW::Rating
