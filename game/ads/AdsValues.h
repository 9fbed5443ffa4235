#pragma once
// When each placement last showed an ad through the game's ads service, in unscaled engine
// seconds. One instance for the whole app, so the times survive a reload of the game scene but not
// a restart. Written only on a successful show; read by the per-placement interval condition.

#include <functional>
#include <map>
#include <string>

namespace BW::Ads {

class AdsValues {
 public:
  explicit AdsValues(std::function<double()> unscaledNow) : unscaledNow_(std::move(unscaledNow)) {}

  // The time of the placement's last successful show; -1 when it never showed one.
  double GetAdTime(const std::string& placement) const;
  void UpdateLastAdTime(const std::string& placement) { times_[placement] = unscaledNow_(); }
  double Now() const { return unscaledNow_(); }

 private:
  std::function<double()> unscaledNow_;
  std::map<std::string, double> times_;
};

inline double AdsValues::GetAdTime(const std::string& placement) const {
  const auto found = times_.find(placement);
  return found == times_.end() ? -1.0 : found->second;
}

}  // namespace BW::Ads
