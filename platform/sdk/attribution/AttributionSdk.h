#pragma once
// Stand-in of the attribution SDK: it accepts the calls the analytics package makes (start, events
// with text callback parameters, ad revenue by source, device id, current attribution, consent),
// records each one in the event log and sends nothing anywhere. It never reports an attribution of
// its own; SimulateAttributionChanged and the other Simulate calls let tests and tools play the
// SDK's side, from any thread, as the real SDK may. Tokens appear in records and logs masked.
//
// The device id is the one given at construction (may be empty). Its answer comes on the calling
// thread, or, with AnswerFromWorkerThread, from a thread of its own, as the real SDK may do.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "sdk/analytics/EventLog.h"

namespace sdk::attribution {

struct Attribution {
  std::string network, adGroup, campaign, creative, clickLabel, trackerName, trackerToken, costType;
  std::optional<double> costAmount;
  std::string costCurrency, fbInstallReferrer;
};

struct SessionSuccess {
  std::string message;
};
struct SessionFailure {
  std::string message;
  bool willRetry = false;
};

struct AttributionConfig {
  std::string appToken;
  std::string environment;  // "production"
  std::function<void(const Attribution&)> attributionChanged = {};
  std::function<void(const std::string&)> deferredDeeplink = {};
  std::function<void(const SessionSuccess&)> sessionSuccess = {};
  std::function<void(const SessionFailure&)> sessionFailure = {};
};

struct AttributionEvent {
  std::string token;
  std::vector<std::pair<std::string, std::string>> callbackParameters;
};

struct AdRevenue {
  std::string source;  // "applovin_max_sdk" or "admob"
  double revenue = 0;
  std::string currency;
  std::string network, adUnit, placement;
  std::vector<std::pair<std::string, std::string>> callbackParameters;
};

class AttributionSdk {
 public:
  AttributionSdk(std::shared_ptr<analytics::EventLog> log, std::string deviceId)
      : log_(std::move(log)), deviceId_(std::move(deviceId)) {}
  ~AttributionSdk();
  AttributionSdk(const AttributionSdk&) = delete;
  AttributionSdk& operator=(const AttributionSdk&) = delete;

  void Start(AttributionConfig config);
  bool IsStarted() const;
  void TrackEvent(const AttributionEvent& event);
  void TrackAdRevenue(const AdRevenue& revenue);
  void GetDeviceId(std::function<void(const std::string&)> callback);
  void GetAttribution(std::function<void(const std::optional<Attribution>&)> callback);
  void SetMeasurementConsent(bool consent);
  void TrackThirdPartySharing(bool enabled);

  void AnswerFromWorkerThread(bool worker) { worker_ = worker; }
  // Waits for every answer sent from a worker thread to have run.
  void JoinWorkers();

  // The SDK's side: calls the handler of the started configuration on the calling thread.
  void SimulateAttributionChanged(const Attribution& attribution);
  void SimulateDeferredDeeplink(const std::string& link);
  void SimulateSessionSuccess(const SessionSuccess& success);
  void SimulateSessionFailure(const SessionFailure& failure);

 private:
  void Answer(std::function<void()> work);
  void Record(std::string kind, std::string name, std::vector<analytics::RecordedValue> params,
              std::vector<std::string> warnings = {});

  std::shared_ptr<analytics::EventLog> log_;
  std::string deviceId_;
  bool worker_ = false;
  mutable std::mutex mutex_;
  std::optional<AttributionConfig> config_;
  std::vector<std::thread> workers_;
};

}  // namespace sdk::attribution
