#pragma once
// The pre-bid network, simulated: initialise with an app id, name the mediation network, make banner
// and video bid requests for a slot, attach a success and a failure handler and send. Each slot's
// answer (success, failure with a message, or none at all) and its delay come from the script, and
// the handlers run on the SDK's worker thread, as the real SDK's do.
//
// Script (assets/sdk/prebid.json, inline text in tests):
// {"default": SLOT, "slots": {"<slot id>": SLOT}}, SLOT: {"outcome": "success"|"failure"|"never",
//  "delay_ms": 200, "message": "no bid", "price": 0.01}
// Every request is recorded (kind, size, slot). The app id is kept but never logged or handed back.

#include <any>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/delivery/SdkTimeline.h"

namespace sdk::prebid {

struct SlotScript {
  enum class Outcome { Success, Failure, Never };
  Outcome outcome = Outcome::Success;
  double delayMs = 200;
  std::string message = "no bid";
  double price = 0.01;
};

struct PrebidScript {
  SlotScript defaults;
  std::map<std::string, SlotScript> slots;
  const SlotScript& ForSlot(const std::string& slotId) const;
  // Never throws; each malformed field is named in `errors` and keeps its default.
  static PrebidScript FromText(std::string_view text, std::string_view source, std::vector<std::string>& errors);
  static PrebidScript FromFile(const std::filesystem::path& path, std::vector<std::string>& errors);
};

// What a successful bid hands over; the mediation network reads it as an opaque object.
struct BidResponse {
  std::string slotId;
  double price = 0;
};

struct BidError {
  std::string MessageText;
  // Opaque to the caller; the mediation network reads it.
  std::any Error;
};

enum class RequestKind { Banner, Video };

struct RequestRecord {
  RequestKind kind = RequestKind::Banner;
  int width = 0;
  int height = 0;
  std::string slotId;
};

class SimPrebidSdk;

class AdRequest : public std::enable_shared_from_this<AdRequest> {
 public:
  void OnSuccess(std::function<void(std::any response)> handler) { success_ = std::move(handler); }
  void OnFailure(std::function<void(BidError error)> handler) { failure_ = std::move(handler); }
  // Sends once; later calls do nothing.
  void Send();

 private:
  friend class SimPrebidSdk;
  AdRequest(SimPrebidSdk& sdk, RequestRecord record) : sdk_(sdk), record_(std::move(record)) {}
  SimPrebidSdk& sdk_;
  RequestRecord record_;
  std::function<void(std::any)> success_;
  std::function<void(BidError)> failure_;
  bool sent_ = false;
};

class SimPrebidSdk {
 public:
  explicit SimPrebidSdk(PrebidScript script = {});

  void Attach(engine::FrameLoop& loop) { timeline_.Attach(loop); }
  // The app's end: the answers still queued (and the requests they hold) are dropped.
  void Shutdown() { timeline_.Clear(); }
  SdkTimeline& Timeline() { return timeline_; }

  void Initialize(const std::string& appId);
  bool IsInitialized() const;
  void SetMediationNetwork(const std::string& network);
  std::string MediationNetwork() const;
  void SetLogging(bool enabled);
  void SetTestMode(bool enabled);
  bool IsTestMode() const;

  std::shared_ptr<AdRequest> BannerRequest(int width, int height, const std::string& slotId);
  std::shared_ptr<AdRequest> VideoRequest(int width, int height, const std::string& slotId);

  std::vector<RequestRecord> SentRequests() const;

 private:
  friend class AdRequest;
  void Send(const std::shared_ptr<AdRequest>& request);

  PrebidScript script_;
  SdkTimeline timeline_;
  mutable std::mutex mutex_;
  bool initialized_ = false;
  std::string network_;
  bool logging_ = false;
  bool testMode_ = false;
  std::vector<RequestRecord> sent_;
};

}  // namespace sdk::prebid
