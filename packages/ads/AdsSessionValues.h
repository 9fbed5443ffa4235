/*
 * Holds the session's ad counters behind an interface, so that readers depend on IAdsSessionValues
 * and tests can supply their own clocks. Events such as a trigger, skip or show update several
 * values together, while the session number, progress and postbid runs are set directly by
 * callers. Of the setters, only SetSession announces a change. The two clocks are not
 * interchangeable: a last-show time has to be compared with unscaled time, and the app's age comes
 * from real time.
 */
#pragma once
// The in-memory counters and times of this run that the show conditions, the banner lock, the
// postbid floors and the plugins read. Nothing is persisted; every launch starts again. Main thread
// only. Times: last shows in unscaled engine seconds, the app start in real seconds.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "ads/AdResults.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Signal.h"

namespace BW::Ads {

// The two engine clocks the ads read; tests hand in their own.
struct AdsClocks {
  // Both return seconds and are called at each use, so a test can move time between calls.
  std::function<double()> unscaled;
  std::function<double()> realtime;
  // The functions keep a reference to the loop, so the loop must outlive every copy of the
  // returned clocks.
  static AdsClocks Of(const engine::FrameLoop& loop) {
    return {[&loop] { return loop.Now(engine::Clock::Unscaled); }, [&loop] { return loop.Now(engine::Clock::Realtime); }};
  }
};

class IAdsSessionValues {
 public:
  // Sessions count from 1, so the initial 0 is not taken for a first session.
  static constexpr std::int32_t FIRST_SESSION = 1;
  virtual ~IAdsSessionValues() = default;

  virtual std::int32_t Session() const = 0;
  // Raises SessionChanged when the number changes.
  virtual void SetSession(std::int32_t session) = 0;
  virtual std::int32_t TriggerCount() const = 0;
  virtual std::int32_t TotalConsecutiveSkips() const = 0;
  virtual std::int32_t InterstitialsSinceLastDouble() const = 0;
  virtual void SetInterstitialsSinceLastDouble(std::int32_t value) = 0;
  virtual const std::optional<std::string>& TriggeredAdPlacement() const = 0;
  virtual std::int32_t PostbidConsecutiveInterstitialShows() const = 0;
  virtual void SetPostbidConsecutiveInterstitialShows(std::int32_t value) = 0;
  virtual std::int32_t PostbidConsecutiveRewardShows() const = 0;
  virtual void SetPostbidConsecutiveRewardShows(std::int32_t value) = 0;
  virtual std::int32_t RetentionDay() const = 0;
  virtual void SetRetentionDay(std::int32_t day) = 0;
  virtual std::int32_t GameProgress() const = 0;
  virtual void SetGameProgress(std::int32_t progress) = 0;
  // Real seconds since the last Reset; before any Reset the start is 0, so this is the plain
  // reading of the real-time clock.
  virtual double GetTimeSinceAppStart() const = 0;
  // Interstitial or Rewarded; std::out_of_range "not supported" otherwise.
  virtual double GetLastTimeAdWasShown(Ad type) const = 0;
  // Empty when no ad of that type has been shown since the start or the last Reset. The
  // implementation returns a reference to its own string, which a later show or Reset changes, so
  // copy it to keep the old value.
  virtual const std::string& GetLastShownAdPlacement(Ad type) const = 0;
  virtual std::int32_t GetConsecutiveSkips(const std::string& placement) const = 0;
  virtual void Reset() = 0;
  virtual std::int32_t GetInterstitialTriggerCount(const std::string& placement) const = 0;
  virtual void InterstitialTriggered(const std::string& placement) = 0;
  virtual void InterstitialDidRequest(const std::string& placement) = 0;
  virtual void InterstitialSkipped(const std::string& placement) = 0;
  virtual void InterstitialShown(const std::string& placement) = 0;
  virtual void RewardedAdShown(const std::string& placement) = 0;
  virtual void DoubleInterstitialShown(const std::string& placement) = 0;

  // False while the number is still 0, so code that asks early should also listen to
  // SessionChanged.
  bool IsFirstSession() const { return Session() == FIRST_SESSION; }
  // The session number is 0 until the game's ads service sets it, after the ads have started.
  engine::Signal<std::int32_t> SessionChanged;
  // Rewarded or Interstitial; std::out_of_range naming "type" otherwise.
  std::int32_t GetPostbidConsecutiveShows(Ad type) const;
};

class AdsSessionValues final : public IAdsSessionValues {
 public:
  explicit AdsSessionValues(AdsClocks clocks) : clocks_(std::move(clocks)) {}

  std::int32_t Session() const override { return session_; }
  // The number is stored before the signal is raised, so a handler that reads Session() gets the
  // new one. Setting the same number again raises nothing.
  void SetSession(std::int32_t session) override {
    if (session_ == session) return;
    session_ = session;
    SessionChanged.Raise(session);
  }
  std::int32_t TriggerCount() const override { return triggerCount_; }
  std::int32_t TotalConsecutiveSkips() const override { return totalConsecutiveSkips_; }
  std::int32_t InterstitialsSinceLastDouble() const override { return interstitialsSinceLastDouble_; }
  void SetInterstitialsSinceLastDouble(std::int32_t value) override { interstitialsSinceLastDouble_ = value; }
  const std::optional<std::string>& TriggeredAdPlacement() const override { return triggeredAdPlacement_; }
  std::int32_t PostbidConsecutiveInterstitialShows() const override { return postbidInterstitialShows_; }
  void SetPostbidConsecutiveInterstitialShows(std::int32_t value) override { postbidInterstitialShows_ = value; }
  std::int32_t PostbidConsecutiveRewardShows() const override { return postbidRewardShows_; }
  void SetPostbidConsecutiveRewardShows(std::int32_t value) override { postbidRewardShows_ = value; }
  std::int32_t RetentionDay() const override { return retentionDay_; }
  void SetRetentionDay(std::int32_t day) override { retentionDay_ = day; }
  std::int32_t GameProgress() const override { return gameProgress_; }
  void SetGameProgress(std::int32_t progress) override { gameProgress_ = progress; }
  double GetTimeSinceAppStart() const override { return clocks_.realtime() - appStartTime_; }
  double GetLastTimeAdWasShown(Ad type) const override;
  const std::string& GetLastShownAdPlacement(Ad type) const override;
  std::int32_t GetConsecutiveSkips(const std::string& placement) const override;
  void Reset() override;
  std::int32_t GetInterstitialTriggerCount(const std::string& placement) const override;
  void InterstitialTriggered(const std::string& placement) override;
  void InterstitialDidRequest(const std::string& placement) override;
  void InterstitialSkipped(const std::string& placement) override;
  void InterstitialShown(const std::string& placement) override;
  void RewardedAdShown(const std::string& placement) override;
  void DoubleInterstitialShown(const std::string& placement) override;

 private:
  // The lowest finite double, standing for "not shown yet". Subtracting it from a present time of
  // 100 gives about 1.8e308 seconds, still finite and longer than any real interval, so
  // elapsed-time arithmetic needs no special case.
  static constexpr double kNever = -1.7976931348623157e308;

  AdsClocks clocks_;
  double lastInterstitialTime_ = kNever;
  double lastRewardedTime_ = kNever;
  std::string lastInterstitialPlacement_;
  std::string lastRewardedPlacement_;
  double appStartTime_ = 0;
  // Raised together with triggerCount_, so the counts in this map add up to that total.
  std::map<std::string, std::int32_t> triggerCounts_;
  // Entries are set to 0 by a request and not erased, so a placement that was skipped once stays
  // in the map.
  std::map<std::string, std::int32_t> consecutiveSkips_;
  std::int32_t session_ = 0;
  std::int32_t triggerCount_ = 0;
  // Skips in a row over all placements; a request for any placement sets it to 0, so it can be
  // lower than the sum of the map above.
  std::int32_t totalConsecutiveSkips_ = 0;
  // Raised by a plain interstitial and set to 0 by a double one: two plain shows, a double and one
  // more plain show leave 1.
  std::int32_t interstitialsSinceLastDouble_ = 0;
  // Holds no value until the first trigger, which tells "nothing triggered" apart from an empty
  // placement name.
  std::optional<std::string> triggeredAdPlacement_;
  // The show methods do not touch these two runs; they change through their setters and Reset.
  std::int32_t postbidInterstitialShows_ = 0;
  std::int32_t postbidRewardShows_ = 0;
  // -1 means not set yet, so that 0 stays usable as a real day or progress value.
  std::int32_t retentionDay_ = -1;
  std::int32_t gameProgress_ = -1;
};

}  // namespace BW::Ads
