/*
 * Plays the bidding SDK from a JSON script: each slot's script decides whether a request succeeds,
 * fails or gets no answer, and after what delay. A request made here does nothing until it is
 * sent; it is then recorded and its answer scheduled on the timeline, which later runs one of its
 * callbacks. The mutex guards the settings and the sent records, while the script is set at
 * construction and read without it.
 */
#include "sdk/prebid/SimPrebidSdk.h"

#include <nlohmann/json.hpp>

#include "engine/json/Json.h"
#include "sdk/delivery/JsonRecordText.h"

namespace sdk::prebid {

namespace {

// The slot arrives by value carrying the fallbacks, so an absent delay, message or price keeps
// what the caller passed in.
SlotScript ReadSlot(engine::JsonReader& reader, SlotScript slot) {
  const std::string outcome = reader.StringOr("outcome", "success");
  if (outcome == "success") {
    slot.outcome = SlotScript::Outcome::Success;
  } else if (outcome == "failure") {
    slot.outcome = SlotScript::Outcome::Failure;
  } else if (outcome == "never") {
    slot.outcome = SlotScript::Outcome::Never;
  } else {
    reader.Fail("outcome", "must be \"success\", \"failure\" or \"never\"; the bid succeeds");
  }
  slot.delayMs = reader.DoubleOr("delay_ms", slot.delayMs);
  // Written as a negated comparison so that NaN is refused along with negative delays.
  if (!(slot.delayMs >= 0)) {
    reader.Fail("delay_ms", "must be 0 or more; 200 stands");
    slot.delayMs = 200;
  }
  slot.message = reader.StringOr("message", slot.message);
  slot.price = reader.DoubleOr("price", slot.price);
  return slot;
}

PrebidScript Read(const nlohmann::json& json, std::string_view source, std::vector<std::string>& errors) {
  PrebidScript script;
  engine::JsonReader reader(json, std::string(source));
  // Read before the slots, which start from it: with a default delay of 500, a slot giving only a
  // price also waits 500 ms.
  if (auto defaults = reader.ObjectOr("default")) script.defaults = ReadSlot(*defaults, script.defaults);
  // A missing "slots" is accepted silently; one of the wrong type is reported below.
  if (const nlohmann::json* slots = reader.Raw("slots"); slots && slots->is_object()) {
    auto slotsReader = reader.Object("slots");
    for (const auto& [id, value] : slots->items()) {
      // A value that isn't an object adds no entry, so that id is answered with the defaults.
      if (auto slot = slotsReader.ObjectOr(id)) script.slots[id] = ReadSlot(*slot, script.defaults);
    }
  } else if (slots) {
    reader.Fail("slots", "must be an object of slot scripts by slot id");
  }
  for (const auto& error : reader.Errors()) errors.push_back(error);
  return script;
}

}  // namespace

// The result refers into this script, so it must not be used after the script changes or is gone.
const SlotScript& PrebidScript::ForSlot(const std::string& slotId) const {
  auto it = slots.find(slotId);
  return it == slots.end() ? defaults : it->second;
}

PrebidScript PrebidScript::FromText(std::string_view text, std::string_view source, std::vector<std::string>& errors) {
  return ReadJsonRecordText<PrebidScript>(text, source, errors, "every bid succeeds", Read);
}

PrebidScript PrebidScript::FromFile(const std::filesystem::path& path, std::vector<std::string>& errors) {
  return ReadJsonRecordFile<PrebidScript>(path, path.string(), errors, "every bid succeeds", Read);
}

// Sends at most once; later calls do nothing. The request must be owned by a shared_ptr, as those
// from BannerRequest and VideoRequest are.
void AdRequest::Send() {
  if (sent_) return;
  sent_ = true;
  sdk_.Send(shared_from_this());
}

SimPrebidSdk::SimPrebidSdk(PrebidScript script) : script_(std::move(script)) {}

void SimPrebidSdk::Initialize(const std::string& appId) {
  std::lock_guard lock(mutex_);
  // An empty app id also undoes an earlier start-up.
  initialized_ = !appId.empty();
}
bool SimPrebidSdk::IsInitialized() const {
  std::lock_guard lock(mutex_);
  return initialized_;
}
void SimPrebidSdk::SetMediationNetwork(const std::string& network) {
  std::lock_guard lock(mutex_);
  network_ = network;
}
std::string SimPrebidSdk::MediationNetwork() const {
  std::lock_guard lock(mutex_);
  return network_;
}
void SimPrebidSdk::SetLogging(bool enabled) {
  std::lock_guard lock(mutex_);
  logging_ = enabled;
}
void SimPrebidSdk::SetTestMode(bool enabled) {
  std::lock_guard lock(mutex_);
  testMode_ = enabled;
}
bool SimPrebidSdk::IsTestMode() const {
  std::lock_guard lock(mutex_);
  return testMode_;
}

// The request refers back to this SDK, so it must not be sent after the SDK is gone.
std::shared_ptr<AdRequest> SimPrebidSdk::BannerRequest(int width, int height, const std::string& slotId) {
  return std::shared_ptr<AdRequest>(new AdRequest(*this, {RequestKind::Banner, width, height, slotId}));
}

std::shared_ptr<AdRequest> SimPrebidSdk::VideoRequest(int width, int height, const std::string& slotId) {
  return std::shared_ptr<AdRequest>(new AdRequest(*this, {RequestKind::Video, width, height, slotId}));
}

std::vector<RequestRecord> SimPrebidSdk::SentRequests() const {
  std::lock_guard lock(mutex_);
  return sent_;
}

void SimPrebidSdk::Send(const std::shared_ptr<AdRequest>& request) {
  {
    // Recorded before the outcome is looked at, so requests that never get an answer are listed
    // too. The lock ends with this block and isn't held while scheduling.
    std::lock_guard lock(mutex_);
    sent_.push_back(request->record_);
  }
  const SlotScript& slot = script_.ForSlot(request->record_.slotId);
  if (slot.outcome == SlotScript::Outcome::Never) return;
  // The request lives until its answer, as the real SDK keeps it.
  timeline_.Schedule(slot.delayMs / 1000.0, [request, slot] {
    // The callbacks are looked up when the answer is due, not when the request was sent, and an
    // unset one is skipped.
    if (slot.outcome == SlotScript::Outcome::Success) {
      if (request->success_) request->success_(std::any(BidResponse{request->record_.slotId, slot.price}));
    } else if (request->failure_) {
      // The message goes out twice, as plain text and wrapped in std::any.
      request->failure_(BidError{slot.message, std::any(slot.message)});
    }
  });
}

}  // namespace sdk::prebid
