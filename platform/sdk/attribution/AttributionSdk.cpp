/*
 * Builds a parameter list and warnings for a call and appends them to the shared log through
 * Record. The two queries record first and then reply through Answer, either directly or on a new
 * thread held in workers_ until JoinWorkers. The mutex guards config_ and workers_ and is released
 * before a handler runs or a thread is joined. The Simulate methods leave no record: they pass
 * their argument to a handler from the last Start.
 */
#include "sdk/attribution/AttributionSdk.h"

#include "engine/core/Log.h"

namespace sdk::attribution {

using analytics::RecordedValue;
using analytics::ValueType;

namespace {

// Order and repeated keys are kept, as the pairs are copied one by one and not through a map.
std::vector<RecordedValue> TextValues(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::vector<RecordedValue> out;
  for (const auto& [key, value] : pairs) out.push_back({key, ValueType::Text, value});
  return out;
}

}  // namespace

// Destroying a thread that has not been joined ends the program, so this must run before workers_
// goes.
AttributionSdk::~AttributionSdk() { JoinWorkers(); }

void AttributionSdk::Record(std::string kind, std::string name, std::vector<RecordedValue> params,
                            std::vector<std::string> warnings) {
  log_->Append({.backend = "attribution", .kind = std::move(kind), .name = std::move(name),
                .params = std::move(params), .warnings = std::move(warnings)});
}

// Warnings do not stop the call: a start without a token or a repeated one is still recorded, and
// the newest configuration replaces the former.
void AttributionSdk::Start(AttributionConfig config) {
  std::vector<std::string> warnings;
  if (config.appToken.empty()) warnings.push_back("started without an app token");
  if (IsStarted()) warnings.push_back("started a second time");
  Record("start", analytics::MaskToken(config.appToken), {{"environment", ValueType::Text, config.environment}},
         std::move(warnings));
  engine::LogInfo("Attribution SDK started with app token " + analytics::MaskToken(config.appToken) + " (" +
                  config.environment + ")");
  // Locked only now because IsStarted takes the same mutex, which is not recursive. The move comes
  // last, after the token and environment have been read.
  std::lock_guard lock(mutex_);
  config_ = std::move(config);
}

bool AttributionSdk::IsStarted() const {
  std::lock_guard lock(mutex_);
  return config_.has_value();
}

// An event sent too early is still recorded, with a warning beside it.
void AttributionSdk::TrackEvent(const AttributionEvent& event) {
  std::vector<std::string> warnings;
  if (!IsStarted()) warnings.push_back("event sent before the SDK was started");
  Record("event", analytics::MaskToken(event.token), TextValues(event.callbackParameters), std::move(warnings));
}

void AttributionSdk::TrackAdRevenue(const AdRevenue& revenue) {
  std::vector<RecordedValue> params = {
      {"revenue", ValueType::Double, analytics::InvariantDouble(revenue.revenue)},
      {"currency", ValueType::Text, revenue.currency},
      {"network", ValueType::Text, revenue.network},
      {"ad_unit", ValueType::Text, revenue.adUnit},
      {"placement", ValueType::Text, revenue.placement},
  };
  // Callback parameters follow the five fixed ones and are not merged with them, so a callback key
  // "network" would appear a second time.
  for (RecordedValue& p : TextValues(revenue.callbackParameters)) params.push_back(std::move(p));
  std::vector<std::string> warnings;
  if (revenue.currency.empty()) warnings.push_back("ad revenue without a currency code");
  Record("ad_revenue", revenue.source, std::move(params), std::move(warnings));
}

// Without worker mode the callback has finished before this returns. With it, the thread is stored
// under the lock, so JoinWorkers finds it.
void AttributionSdk::Answer(std::function<void()> work) {
  if (!worker_) {
    work();
    return;
  }
  std::lock_guard lock(mutex_);
  workers_.emplace_back(std::move(work));
}

// The list is swapped out under the lock and joined outside it. An answer that calls IsStarted
// needs the mutex, and joining it while holding the lock would wait forever.
void AttributionSdk::JoinWorkers() {
  std::vector<std::thread> workers;
  {
    std::lock_guard lock(mutex_);
    workers.swap(workers_);
  }
  for (std::thread& t : workers) t.join();
}

void AttributionSdk::GetDeviceId(std::function<void(const std::string&)> callback) {
  Record("device_id", "request", {});
  // The work owns the callback and a copy of the id, so it does not reach back into this object
  // from its thread.
  Answer([callback = std::move(callback), id = deviceId_] { callback(id); });
}

void AttributionSdk::GetAttribution(std::function<void(const std::optional<Attribution>&)> callback) {
  Record("attribution", "request", {});
  Answer([callback = std::move(callback)] { callback(std::nullopt); });
}

// ValueType has no boolean, so consent is stored as a Long, "1" or "0".
void AttributionSdk::SetMeasurementConsent(bool consent) {
  Record("consent", "measurement", {{"value", ValueType::Long, consent ? "1" : "0"}});
}

void AttributionSdk::TrackThirdPartySharing(bool enabled) {
  Record("consent", "third_party_sharing", {{"enabled", ValueType::Long, enabled ? "1" : "0"}});
}

// The handler is copied under the lock and called after its release, so it may itself call
// IsStarted or Start without a deadlock. Before Start there is nothing to call.
void AttributionSdk::SimulateAttributionChanged(const Attribution& attribution) {
  std::function<void(const Attribution&)> handler;
  {
    std::lock_guard lock(mutex_);
    if (config_) handler = config_->attributionChanged;
  }
  if (handler) handler(attribution);
}

void AttributionSdk::SimulateDeferredDeeplink(const std::string& link) {
  std::function<void(const std::string&)> handler;
  {
    std::lock_guard lock(mutex_);
    if (config_) handler = config_->deferredDeeplink;
  }
  // The local copy stays alive even if the handler calls Start and so replaces config_.
  if (handler) handler(link);
}

void AttributionSdk::SimulateSessionSuccess(const SessionSuccess& success) {
  std::function<void(const SessionSuccess&)> handler;
  {
    std::lock_guard lock(mutex_);
    if (config_) handler = config_->sessionSuccess;
  }
  if (handler) handler(success);
}

void AttributionSdk::SimulateSessionFailure(const SessionFailure& failure) {
  std::function<void(const SessionFailure&)> handler;
  {
    std::lock_guard lock(mutex_);
    if (config_) handler = config_->sessionFailure;
  }
  // A handler left out of the configuration is an empty function, and calling that would throw.
  if (handler) handler(failure);
}

}  // namespace sdk::attribution
