#pragma once
// Start-up of the attribution SDK, the hand-over of its callbacks to the main loop and the device id.
// The SDK may call back on any thread: every callback, the device id's included, is posted to the
// frame loop and runs at the start of the next frame, so the stored id, subscribers and the holder
// of the latest attribution are only touched on the main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/async/Task.h"
#include "engine/core/Signal.h"
#include "sdk/attribution/AttributionSdk.h"

namespace engine {
class FrameLoop;
class IPreferences;
}  // namespace engine

namespace BW::Analytics {

struct AdjustConfiguration {
  std::string adjustAppToken;
  const std::string& AdjustAppToken() const { return adjustAppToken; }
};

// The SDK's four notifications, raised on the main thread.
class AdjustCallbacks {
 public:
  engine::Signal<const sdk::attribution::Attribution&> AttributionChanged;
  engine::Signal<const sdk::attribution::SessionSuccess&> SessionSuccess;
  engine::Signal<const sdk::attribution::SessionFailure&> SessionFailure;
  engine::Signal<const std::string&> DeferredDeeplink;

  // Adds the four handlers to the configuration (after any already there); each posts to the loop.
  static void Bind(const std::shared_ptr<AdjustCallbacks>& callbacks, engine::FrameLoop& loop,
                   sdk::attribution::AttributionConfig& config);
};

struct AdjustExtensions {
  // Eleven "label=value" lines; "null" for none.
  static std::string ToLogString(const std::optional<sdk::attribution::Attribution>& attribution);
  static bool IsUserFromApplovinSource(const std::optional<sdk::attribution::Attribution>& attribution);
};

struct AdjustInitialization {
  // Starts the SDK in production with the callbacks bound; an exception is logged and swallowed.
  static void Initialize(sdk::attribution::AttributionSdk& sdk, const std::shared_ptr<AdjustCallbacks>& callbacks,
                         engine::FrameLoop& loop, const std::string& appToken,
                         const std::function<void(sdk::attribution::AttributionConfig&)>& customSetup = {});
};

class AdjustService {
 public:
  static constexpr const char* ADJUST_AD_ID = "bw.adjust.id";

  AdjustService(AdjustConfiguration configuration, std::shared_ptr<sdk::attribution::AttributionSdk> sdk,
                std::shared_ptr<engine::IPreferences> preferences, engine::FrameLoop& loop);

  void Initialize();
  // The stored id, or the SDK's first answer (stored when not empty). No time limit of its own.
  engine::Task<std::string> GetAdjustId();

  const std::shared_ptr<AdjustCallbacks>& Callbacks() const { return callbacks_; }

 private:
  engine::Task<std::string> WaitForAdId();

  AdjustConfiguration configuration_;
  std::shared_ptr<sdk::attribution::AttributionSdk> sdk_;
  std::shared_ptr<engine::IPreferences> preferences_;
  engine::FrameLoop& loop_;
  std::shared_ptr<AdjustCallbacks> callbacks_ = std::make_shared<AdjustCallbacks>();
};

// The latest attribution, kept up to date from the callbacks. Nothing in the game makes one.
class RetainedAdjustAttribution {
 public:
  RetainedAdjustAttribution(sdk::attribution::AttributionSdk& sdk, const std::shared_ptr<AdjustCallbacks>& callbacks,
                            engine::FrameLoop& loop);
  ~RetainedAdjustAttribution() { Dispose(); }

  const std::optional<sdk::attribution::Attribution>& Value() const { return state_->value; }
  void Dispose();

 private:
  struct State {
    std::optional<sdk::attribution::Attribution> value;
    void Set(const std::optional<sdk::attribution::Attribution>& attribution);
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
  engine::ScopedConnection changed_;
};

}  // namespace BW::Analytics
