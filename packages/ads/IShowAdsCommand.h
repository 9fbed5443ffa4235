#pragma once
// A show command carries out one accepted show request: the controller builds it for that request,
// starts it without waiting, and the command holds the busy area for its whole run, walks its units
// in a fixed order, reports each step and failure to its listener and hands exactly one result to
// the requester's callback. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "ads/AdResults.h"
#include "engine/async/Task.h"

namespace BW::Ads {

namespace Providers {
class IAdUnit;
class IFullscreenAdUnit;
class IRewardedAdUnit;
}

// The requester's callback; none is allowed.
using ShowAdsCallback = std::function<void(const AdCallbackResult&)>;

class IShowAdsCommand {
 public:
  virtual ~IShowAdsCommand() = default;
  // Completes when the command has finished, after the callback.
  virtual engine::Task<> Execute() = 0;
};

// Fire and forget: runs the command and keeps it alive until its Execute has ended (a member
// coroutine only holds `this`).
void StartShowAdsCommand(std::shared_ptr<IShowAdsCommand> command);

// The strategy flags of every command family are bit sets over an int32 enumeration; a family
// opts in by specialising this.
template <class Flags>
inline constexpr bool kIsCommandFlags = false;
template <class Flags>
concept CommandFlags = std::is_enum_v<Flags> && kIsCommandFlags<Flags>;

template <CommandFlags Flags>
constexpr Flags operator|(Flags a, Flags b) {
  using U = std::underlying_type_t<Flags>;
  return static_cast<Flags>(static_cast<U>(a) | static_cast<U>(b));
}
template <CommandFlags Flags>
constexpr Flags operator&(Flags a, Flags b) {
  using U = std::underlying_type_t<Flags>;
  return static_cast<Flags>(static_cast<U>(a) & static_cast<U>(b));
}
// True when every flag of `condition` is set in `strategy`.
template <CommandFlags Flags>
constexpr bool HasAllFlags(Flags strategy, Flags condition) {
  return (strategy & condition) == condition;
}

namespace Commands {
// "null" for an absent placement, as the command logs print it.
std::string PlacementOrNull(const std::string& placement);
// The unit's id, or `none` when there is no unit.
std::string UnitIdOr(const Providers::IAdUnit* unit, const char* none);
// The engine's unscaled seconds since start-up; 0 without a frame loop.
double UnscaledNow();
// The unit's show or load as a task. A unit operation that throws is logged and answers as a failed
// show (FailedToDisplay) or load (FailedToLoad), so the waterfall goes on and the requester still
// gets its one result.
engine::Task<AdCallbackResult> ShowUnit(std::shared_ptr<Providers::IFullscreenAdUnit> unit, std::string placement);
engine::Task<AdCallbackResult> LoadUnit(std::shared_ptr<Providers::IRewardedAdUnit> unit);
// The first unit of a registry group, none when the group is empty.
template <class Group>
typename Group::value_type FirstOf(const Group& group) {
  if (group.empty()) return nullptr;
  return group.front();
}
}  // namespace Commands

}  // namespace BW::Ads
