/*
 * Uses the optional consent_ as a three-way switch: unset queues a send, true runs it inside the
 * caller's call, false discards it. The first SetConsent settles the queue once.
 */
#include "analytics/ConsentGate.h"

#include "utilities/logging/DevLog.h"

namespace BW::Analytics {

using Utilities::DevLog;
using Utilities::LogCategory;

void ConsentGate::Send(const std::string& what, std::function<void()> send) {
  if (!consent_) {
    if (held_.size() >= kMaxHeld) {
      DevLog::Warn(LogCategory::Analytics, backend_ + ": " + held_.front().first +
                                               " dropped, too much waits for the consent step");
      held_.pop_front();
    }
    held_.emplace_back(what, std::move(send));
    return;
  }
  if (*consent_) {
    send();
  } else {
    DevLog::Debug(LogCategory::Analytics, backend_ + ": " + what + " not sent, no consent");
  }
}

void ConsentGate::SetConsent(bool hasConsent) {
  const bool first = !consent_;
  consent_ = hasConsent;
  if (!first) return;
  // The queue is moved out and consent_ is already set, so a held send that calls Send again runs
  // at once and does not alter the deque being walked.
  auto held = std::move(held_);
  held_.clear();
  if (!hasConsent) {
    if (!held.empty()) {
      DevLog::Info(LogCategory::Analytics,
                   backend_ + ": " + std::to_string(held.size()) + " held sends dropped, no consent");
    }
    return;
  }
  for (auto& [what, send] : held) send();
}

}  // namespace BW::Analytics
