/*
 * Connects the attribution SDK to the game's main loop. Start-up binds four handlers to the SDK's
 * configuration; each copies its value into a task posted to the loop, where the matching signal
 * is raised. The device id comes from the preferences if stored there, and otherwise from the SDK
 * by the same route. The retained attribution is fed by one direct query and by the change signal.
 * Posted work holds weak pointers to its targets, so it does not keep them alive.
 */
#include "analytics/AdjustService.h"

#include <algorithm>
#include <cctype>

#include "engine/core/FrameLoop.h"
#include "engine/prefs/IPreferences.h"
#include "sdk/analytics/EventLog.h"
#include "utilities/logging/DevLog.h"

namespace BW::Analytics {

using sdk::attribution::Attribution;
using Utilities::DevLog;
using Utilities::LogCategory;

namespace {

// Runs the handler that was already there before the new one, with the same value. An empty
// std::function throws when called, so with no earlier handler the new one is returned alone.
template <class F, class G>
std::function<void(const G&)> Chain(std::function<void(const G&)> first, F then) {
  if (!first) return then;
  return [first = std::move(first), then = std::move(then)](const G& value) {
    first(value);
    then(value);
  };
}

}  // namespace

void AdjustCallbacks::Bind(const std::shared_ptr<AdjustCallbacks>& callbacks, engine::FrameLoop& loop,
                           sdk::attribution::AttributionConfig& config) {
  // The handlers may outlive the callbacks object, so they hold it weakly and raise nothing once
  // it is gone. The loop is held by plain pointer and must outlive the SDK's last call.
  const std::weak_ptr<AdjustCallbacks> weak = callbacks;
  engine::FrameLoop* main = &loop;
  config.attributionChanged = Chain(std::move(config.attributionChanged), [weak, main](const Attribution& a) {
    // The attribution is captured by value, since the SDK's reference need not last until the next
    // frame.
    main->Post([weak, a] {
      DevLog::Info(LogCategory::Analytics, "Adjust attribution changed. New value:\n" + AdjustExtensions::ToLogString(a));
      if (auto self = weak.lock()) self->AttributionChanged(a);
    });
  });
  config.deferredDeeplink = Chain(std::move(config.deferredDeeplink), [weak, main](const std::string& link) {
    main->Post([weak, link] {
      DevLog::Info(LogCategory::Analytics, "Deferred deeplink activated: " + link);
      if (auto self = weak.lock()) self->DeferredDeeplink(link);
    });
  });
  config.sessionSuccess =
      Chain(std::move(config.sessionSuccess), [weak, main](const sdk::attribution::SessionSuccess& s) {
        main->Post([weak, s] {
          if (auto self = weak.lock()) self->SessionSuccess(s);
        });
      });
  config.sessionFailure =
      Chain(std::move(config.sessionFailure), [weak, main](const sdk::attribution::SessionFailure& f) {
        main->Post([weak, f] {
          if (auto self = weak.lock()) self->SessionFailure(f);
        });
      });
}

// Empty fields show as "null_or_empty" and a missing cost as "null". The tracker token is masked
// because this text goes to the log.
std::string AdjustExtensions::ToLogString(const std::optional<Attribution>& attribution) {
  if (!attribution) return "null";
  const auto text = [](const std::string& v) { return v.empty() ? std::string("null_or_empty") : v; };
  const Attribution& a = *attribution;
  return "network=" + text(a.network) + "\n" + "adgroup=" + text(a.adGroup) + "\n" + "campaign=" + text(a.campaign) +
         "\n" + "creative=" + text(a.creative) + "\n" + "clickLabel=" + text(a.clickLabel) + "\n" +
         "trackerName=" + text(a.trackerName) + "\n" + "trackerToken=" + sdk::analytics::MaskToken(a.trackerToken) +
         "\n" + "costType=" + text(a.costType) + "\n" + "costAmount=" +
         (a.costAmount ? sdk::analytics::InvariantDouble(*a.costAmount) : std::string("null")) + "\n" +
         "costCurrency=" + text(a.costCurrency) + "\n" + "fbInstallReferrer=" + text(a.fbInstallReferrer) + "\n";
}

// Matches anywhere in the network name and in any letter case, so "AppLovin_Install" counts; no
// attribution counts as no. The characters go in as unsigned because tolower is undefined for
// negative values.
bool AdjustExtensions::IsUserFromApplovinSource(const std::optional<Attribution>& attribution) {
  if (!attribution) return false;
  std::string network = attribution->network;
  std::transform(network.begin(), network.end(), network.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return network.find("applovin") != std::string::npos;
}

void AdjustInitialization::Initialize(sdk::attribution::AttributionSdk& sdk,
                                      const std::shared_ptr<AdjustCallbacks>& callbacks, engine::FrameLoop& loop,
                                      const std::string& appToken,
                                      const std::function<void(sdk::attribution::AttributionConfig&)>& customSetup) {
  try {
    sdk::attribution::AttributionConfig config{.appToken = appToken, .environment = "production"};
    // Bound before customSetup runs, so the custom step sees these handlers; one that assigns a
    // handler outright replaces the bound one, and its signal is then not raised by the SDK.
    AdjustCallbacks::Bind(callbacks, loop, config);
    if (customSetup) customSetup(config);
    sdk.Start(std::move(config));
  } catch (const std::exception& error) {
    DevLog::LogException(LogCategory::Analytics, error);
  }
}

AdjustService::AdjustService(AdjustConfiguration configuration, std::shared_ptr<sdk::attribution::AttributionSdk> sdk,
                             std::shared_ptr<engine::IPreferences> preferences, engine::FrameLoop& loop)
    : configuration_(std::move(configuration)),
      sdk_(std::move(sdk)),
      preferences_(std::move(preferences)),
      loop_(loop) {}

void AdjustService::Initialize() {
  AdjustInitialization::Initialize(*sdk_, callbacks_, loop_, configuration_.AdjustAppToken());
}

engine::Task<std::string> AdjustService::GetAdjustId() {
  std::string stored = preferences_->GetString(ADJUST_AD_ID, "");
  if (!stored.empty()) return engine::FromResult(std::move(stored));
  return WaitForAdId();
}

// Copies of the completion source travel through both lambdas and complete the task returned at
// the end. Until an id is stored, each call asks the SDK anew.
engine::Task<std::string> AdjustService::WaitForAdId() {
  engine::TaskCompletionSource<std::string> source;
  engine::FrameLoop* main = &loop_;
  std::weak_ptr<engine::IPreferences> preferences = preferences_;
  sdk_->GetDeviceId([source, main, preferences](const std::string& id) mutable {
    // The answer may come on the SDK's thread; the store and the awaiting boot live on the main one.
    main->Post([source, preferences, id]() mutable {
      // Only the first answer counts; a repeated one neither changes the result nor is stored.
      if (source.IsCompleted()) return;
      // An empty id is not stored, so a later call asks again, but the task still completes with
      // it and the caller is not left waiting.
      if (id.empty()) {
        DevLog::Error(LogCategory::Analytics, "Adjust id is empty.");
      } else if (auto store = preferences.lock()) {
        store->SetString(ADJUST_AD_ID, id);
        store->Save();
      }
      source.TrySetResult(id);
    });
  });
  return source.Task();
}

RetainedAdjustAttribution::RetainedAdjustAttribution(sdk::attribution::AttributionSdk& sdk,
                                                     const std::shared_ptr<AdjustCallbacks>& callbacks,
                                                     engine::FrameLoop& loop) {
  // The callbacks share the state weakly rather than capturing this, so an answer that arrives
  // after the holder is destroyed finds nothing to write to.
  std::weak_ptr<State> weak = state_;
  engine::FrameLoop* main = &loop;
  sdk.GetAttribution([weak, main](const std::optional<Attribution>& attribution) {
    main->Post([weak, attribution] {
      if (auto state = weak.lock()) state->Set(attribution);
    });
  });
  // The signal is already raised on the main thread, so this path sets the value without another
  // post. Whichever of the query and the signal comes last decides the value.
  changed_ = callbacks->AttributionChanged.Connect([weak](const Attribution& attribution) {
    if (auto state = weak.lock()) state->Set(attribution);
  });
}

void RetainedAdjustAttribution::State::Set(const std::optional<Attribution>& attribution) {
  value = attribution;
  DevLog::Info(LogCategory::Analytics, std::string("Retained Adjust attribution changed. Is new value null : ") +
                                           (value ? "false" : "true"));
}

// The destructor calls this again after an explicit call, so both steps must bear repeating. The
// state object itself stays, which keeps Value() usable and empty afterwards.
void RetainedAdjustAttribution::Dispose() {
  changed_.Disconnect();
  state_->value.reset();
}

}  // namespace BW::Analytics
