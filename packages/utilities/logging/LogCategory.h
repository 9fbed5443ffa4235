#pragma once

#include <string>
#include <string_view>

namespace BW::Utilities {

// The area a message is filed under. Two categories made from the same text are the same key, so
// an owner and a debug switch never need to share an instance.
class LogCategory {
 public:
  explicit LogCategory(std::string category) : category_(std::move(category)) {}

  const std::string& Category() const { return category_; }
  friend bool operator==(const LogCategory&, const LogCategory&) = default;
  friend auto operator<=>(const LogCategory&, const LogCategory&) = default;

  static const LogCategory Default;
  static const LogCategory Ads;
  static const LogCategory Analytics;
  static const LogCategory Iam;
  static const LogCategory Content;
  static const LogCategory RemoteConfig;
  static const LogCategory RemoteSaves;

 private:
  std::string category_;
};

inline const LogCategory LogCategory::Default{"default"};
inline const LogCategory LogCategory::Ads{"ads"};
inline const LogCategory LogCategory::Analytics{"analytics"};
inline const LogCategory LogCategory::Iam{"iam"};
inline const LogCategory LogCategory::Content{"content"};
inline const LogCategory LogCategory::RemoteConfig{"remoteconfig"};
inline const LogCategory LogCategory::RemoteSaves{"remote saves"};

// The game's own categories.
struct AppLogCategory {
  static inline const LogCategory Feedback{"Feedback"};
  static inline const LogCategory Sound{"Sound"};
  static inline const LogCategory Privacy{"Privacy"};
  static inline const LogCategory Haptics{"Haptics"};
  static inline const LogCategory Level{"Level"};
  static inline const LogCategory Rating{"Rating"};
  static inline const LogCategory Safe{"Safe"};
};

}  // namespace BW::Utilities
