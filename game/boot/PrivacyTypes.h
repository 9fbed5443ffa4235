#pragma once
// What the privacy step reports, and where the legal texts are.

#include <cstdint>
#include <string>

namespace BW::Boot {

struct PrivacyProcessResult {
  bool IsUmpConsentShowedThisSession = false;
  bool IsUmpConsentGivenThisSession = false;
  bool IsAttShowedThisSession = false;
  bool IsAttAcceptedThisSession = false;
  bool IsAttDeclinedThisSession = false;
  friend bool operator==(const PrivacyProcessResult&, const PrivacyProcessResult&) = default;
};

// The two legal texts, shown by the terms popup and the settings screen.
struct LegalDocuments {
  std::string policyUrl = "https://bramblewick.games/privacy";
  std::string termsUrl = "https://bramblewick.games/terms";
  const std::string& PolicyUrl() const { return policyUrl; }
  const std::string& TermsUrl() const { return termsUrl; }
};

enum class ConsentStatus : std::int32_t { NotDetermined = 0, Accepted = 1, OptedOut = 2 };

}  // namespace BW::Boot
