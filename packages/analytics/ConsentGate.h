#pragma once
// Holds a backend's sends until the player's consent is known: granted, the held sends go out in
// order and later ones at once; refused, the held ones are dropped and later ones too. So nothing
// reaches a backend that the consent would forbid, and nothing sent before the consent step is lost
// when it is given. At most kMaxHeld sends wait; beyond that the oldest is dropped with a log line.

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>

namespace BW::Analytics {

class ConsentGate {
 public:
  static constexpr std::size_t kMaxHeld = 500;

  explicit ConsentGate(std::string backendName) : backend_(std::move(backendName)) {}

  // Runs, holds or drops the send; `what` names it in log lines.
  void Send(const std::string& what, std::function<void()> send);
  // The first answer releases or drops what is held; a later one changes only later sends.
  void SetConsent(bool hasConsent);
  std::optional<bool> Consent() const { return consent_; }
  std::size_t HeldCount() const { return held_.size(); }

 private:
  std::string backend_;
  std::optional<bool> consent_;
  std::deque<std::pair<std::string, std::function<void()>>> held_;
};

}  // namespace BW::Analytics
