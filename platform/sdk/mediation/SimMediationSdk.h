#pragma once
// The mediation network as the ads adapters see it, simulated: start-up with every unit id, global,
// per-unit and local extra parameters, interstitial and rewarded families with load, ready test and
// show, a self-refreshing banner, consent, mute, the debugger, the tablet test and the adaptive
// banner height. Every answer comes from the script (MediationScript) after its latency on the
// SDK's timeline, and every event is raised on the SDK's worker thread, never the caller's, as a
// real SDK does; the adapters move to the main thread themselves.
//
// Contract kept for the adapters: each Load of a unit ends in exactly one loaded or load-failed
// event for that id (or none at all when the script says the network never answers); each Show of
// a ready ad ends in hidden or display failed (unless the script keeps it open); revenue, click and
// creative-id events carry the id of the unit that showed; after a show the ad is consumed.
// A floor ("jC7Fp", cost per thousand) above a fill's price turns the fill into a no-fill.
//
// Everything the callers asked is recorded for tests: the parameters of each load, each show's
// placement, the global parameters, consent and mute. Records are bounded (the newest kRecordLimit
// of each kind), so a long run keeps a fixed amount of memory. The SDK key is kept but never
// logged or handed back.

#include <any>
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/random/SeededRandom.h"
#include "sdk/delivery/SdkEvent.h"
#include "sdk/delivery/SdkTimeline.h"
#include "sdk/mediation/MediationScript.h"

namespace sdk::mediation {

inline constexpr std::size_t kRecordLimit = 256;

enum class Family { Interstitial, Rewarded, Banner };

struct LoadRecord {
  Family family = Family::Interstitial;
  std::string unitId;
  // The unit's extra parameters as the load read them; a null value was set as "no value".
  std::map<std::string, std::optional<std::string>> parameters;
  double time = 0;
};

struct ShowRecord {
  Family family = Family::Interstitial;
  std::string unitId;
  std::string placement;
};

class SimMediationSdk;

// One family of full-screen ads (the interstitials, or the rewarded ads); the two are identical
// but separate, as in the real SDK.
class FullscreenAds {
 public:
  void SetExtraParameter(const std::string& unitId, const std::string& key, std::optional<std::string> value);
  // Safe from any thread (pre-bid answers set it from theirs).
  void SetLocalExtraParameter(const std::string& unitId, const std::string& key, std::any value);
  void Load(const std::string& unitId);
  bool IsReady(const std::string& unitId) const;
  void Show(const std::string& unitId, const std::string& placement);

  SdkEvent<std::string, AdInfo> Loaded;
  SdkEvent<std::string, ErrorInfo> LoadFailed;
  SdkEvent<std::string, AdInfo> Displayed;
  SdkEvent<std::string, AdInfo> Hidden;
  SdkEvent<std::string, ErrorInfo, AdInfo> DisplayFailed;
  SdkEvent<std::string, AdInfo> RevenuePaid;
  SdkEvent<std::string, AdInfo> Clicked;
  SdkEvent<std::string, std::string, AdInfo> ReviewCreativeIdGenerated;
  // Rewarded family only; raised before Hidden.
  SdkEvent<std::string, Reward, AdInfo> ReceivedReward;

 private:
  friend class SimMediationSdk;
  FullscreenAds(SimMediationSdk& sdk, Family family) : sdk_(sdk), family_(family) {}
  SimMediationSdk& sdk_;
  Family family_;
};

enum class BannerPosition { BottomCenter, TopCenter };

class BannerAds {
 public:
  // The first call creates the banner, which then loads and refreshes itself; later calls do nothing.
  void CreateBanner(const std::string& unitId, BannerPosition position);
  void SetBannerBackgroundColor(const std::string& unitId, float r, float g, float b, float a);
  void SetBannerPlacement(const std::string& unitId, const std::string& placement);
  void ShowBanner(const std::string& unitId);
  void HideBanner(const std::string& unitId);
  void SetBannerExtraParameter(const std::string& unitId, const std::string& key, std::optional<std::string> value);
  void SetBannerLocalExtraParameter(const std::string& unitId, const std::string& key, std::any value);

  int CreateCount(const std::string& unitId) const;
  bool IsShown(const std::string& unitId) const;

  SdkEvent<std::string, AdInfo> Loaded;
  SdkEvent<std::string, ErrorInfo> LoadFailed;
  SdkEvent<std::string, AdInfo> RevenuePaid;

 private:
  friend class SimMediationSdk;
  explicit BannerAds(SimMediationSdk& sdk) : sdk_(sdk) {}
  SimMediationSdk& sdk_;
};

class SimMediationSdk {
 public:
  explicit SimMediationSdk(MediationScript script = {});
  ~SimMediationSdk();
  SimMediationSdk(const SimMediationSdk&) = delete;
  SimMediationSdk& operator=(const SimMediationSdk&) = delete;

  // The app's end: answers still queued and every subscriber are dropped, so nothing they hold (the
  // ads machinery holds this network in turn) outlives the app.
  void Shutdown();

  // Delivers on the loop's frames from now on (see SdkTimeline).
  void Attach(engine::FrameLoop& loop) { timeline_.Attach(loop); }
  SdkTimeline& Timeline() { return timeline_; }

  // Start-up.
  SdkEvent<SdkConfiguration> SdkInitialized;
  void SetSdkKey(const std::string& key);
  bool HasSdkKey() const;
  void SetExtraParameter(const std::string& key, const std::string& value);
  std::optional<std::string> GlobalExtraParameter(const std::string& key) const;
  // Raises SdkInitialized once, after the script's delay (or never, as the script says).
  void InitializeSdk(const std::vector<std::string>& adUnitIds);
  std::vector<std::string> InitializedUnitIds() const;
  int InitializeCount() const;

  void SetMuted(bool muted);
  bool IsMuted() const;
  void SetHasUserConsent(bool consent);
  std::optional<bool> HasUserConsent() const;
  void SetDoNotSell(bool doNotSell);
  std::optional<bool> IsDoNotSell() const;
  void ShowMediationDebugger();
  int DebuggerOpenCount() const;
  bool IsTablet() const;
  float GetAdaptiveBannerHeight(float width = -1) const;
  void SetVerboseLogging(bool enabled);
  bool IsVerboseLoggingEnabled() const;
  void SetUserId(const std::string& userId);
  std::string UserId() const;

  FullscreenAds Interstitials;
  FullscreenAds RewardedAds;
  BannerAds Banners;

  // The newest records, oldest first, and how many there were in all.
  std::vector<LoadRecord> RecentLoads() const;
  std::vector<ShowRecord> RecentShows() const;
  std::uint64_t LoadCount() const;
  // The local extra parameter last set on a unit, or an empty value.
  std::any LocalExtraParameter(Family family, const std::string& unitId, const std::string& key) const;
  // Loads the network holds that have not been answered yet (including those it never answers).
  std::size_t PendingLoadCount() const;

  // A player watches the ads (the window): a rewarded ad then pays its reward exactly when it ran to
  // the end of its time, whatever the script's reward rate, and the player may close an ad early.
  // Without one (headless) the script alone decides.
  void SetWatchedByPlayer(bool watched);
  bool IsWatchedByPlayer() const;

  // The full-screen ad on screen now (the newest, should two overlap), for the network's own view.
  struct ShowingAd {
    std::uint64_t id = 0;
    Family family = Family::Interstitial;
    std::string unitId;
    std::string network;
    std::string placement;
    double startedAt = 0;  // on the timeline's clock
    double seconds = 0;    // how long it runs before it closes itself (if the script lets it)
  };
  std::optional<ShowingAd> Showing() const;
  // The viewer's close button: the ad on screen ends now, with its reward only when it was watched
  // to the end, then Hidden. False when no full-screen ad is showing.
  bool CloseShowing();
  // A banner asked to show that has an ad to show.
  struct VisibleBannerAd {
    std::string unitId;
    std::string network;
  };
  std::optional<VisibleBannerAd> VisibleBanner() const;

 private:
  friend class FullscreenAds;
  friend class BannerAds;

  struct Unit {
    std::map<std::string, std::optional<std::string>> parameters;
    std::map<std::string, std::any> local;
    bool loading = false;
    bool ready = false;
    bool showing = false;
    AdInfo loaded;
    AdInfo shown;
    bool closing = false;  // the viewer closed it; its end is on its way
    std::uint64_t showId = 0;
    double showStartedAt = 0;
    double showSeconds = 0;
    // Banner only.
    int created = 0;
    bool bannerShown = false;
    std::string placement;
    std::uint64_t refreshGeneration = 0;
  };
  struct UnitRandom {
    engine::SeededRandom random;
  };

  Unit& UnitLocked(Family family, const std::string& unitId);
  const Unit* FindLocked(Family family, const std::string& unitId) const;
  engine::SeededRandom& RandomLocked(const std::string& unitId);
  LoadOutcome NextLoadLocked(const std::string& unitId);
  ShowOutcome NextShowLocked(const std::string& unitId);
  std::optional<double> FloorLocked(const Unit& unit) const;
  void StartLoad(Family family, const std::string& unitId);
  void StartShow(Family family, const std::string& unitId, const std::string& placement);
  // Ends show `showId` of a unit unless it has ended already; the reward as the caller decided.
  void EndShow(Family family, const std::string& unitId, std::uint64_t showId, bool rewarded);
  void BannerCycle(const std::string& unitId, std::uint64_t generation);
  FullscreenAds& FamilyEvents(Family family) { return family == Family::Interstitial ? Interstitials : RewardedAds; }
  template <class Record>
  static void Keep(std::deque<Record>& records, Record record) {
    records.push_back(std::move(record));
    if (records.size() > kRecordLimit) records.pop_front();
  }

  MediationScript script_;
  SdkTimeline timeline_;
  mutable std::mutex mutex_;
  std::map<std::pair<Family, std::string>, Unit> units_;
  std::map<std::string, UnitRandom> randoms_;
  std::map<std::string, std::deque<LoadOutcome>> loadQueues_;
  std::map<std::string, std::deque<ShowOutcome>> showQueues_;
  std::map<std::string, std::string> globalParameters_;
  std::optional<std::string> sdkKey_;
  std::vector<std::string> initializedUnitIds_;
  int initializeCount_ = 0;
  bool muted_ = false;
  std::optional<bool> consent_;
  std::optional<bool> doNotSell_;
  int debuggerOpens_ = 0;
  bool verbose_ = false;
  bool watchedByPlayer_ = false;
  std::uint64_t showCount_ = 0;
  std::string userId_;
  std::deque<LoadRecord> loads_;
  std::deque<ShowRecord> shows_;
  std::uint64_t loadCount_ = 0;
  std::size_t pendingLoads_ = 0;
};

}  // namespace sdk::mediation
