#pragma once
// Opening URLs through handlers registered per scheme ("https", "mailto", the game's own
// "slidepaint"). Asking whether a URL can be opened and opening it go through the same lookup, so
// a button that is shown because CanOpenUrl said yes always has a handler behind it.
//
// Only URLs with a well-formed scheme and no control characters are handed to a handler; schemes
// compare without regard to case, as RFC 3986 says.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class UrlRegistry {
 public:
  // Opens the URL; returns whether it was opened.
  using Handler = std::function<bool(const std::string& url)>;

  // Registers or replaces the handler for a scheme (given without the colon).
  void RegisterScheme(std::string scheme, Handler handler);
  void UnregisterScheme(std::string_view scheme);

  bool CanOpenUrl(std::string_view url) const;
  // False (and a logged warning naming the URL) when it is malformed or no handler takes its scheme.
  bool OpenUrl(std::string_view url) const;

  // The lower-cased scheme of a well-formed URL, or nullopt.
  static std::optional<std::string> SchemeOf(std::string_view url);

 private:
  const Handler* Find(std::string_view url) const;
  std::map<std::string, Handler, std::less<>> handlers_;
};

}  // namespace engine
