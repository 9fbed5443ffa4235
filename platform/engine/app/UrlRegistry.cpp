#include "engine/app/UrlRegistry.h"

#include <cctype>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr std::size_t kMaxUrlLength = 4096;

std::string Lower(std::string_view s) {
  std::string out(s);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}
}  // namespace

std::optional<std::string> UrlRegistry::SchemeOf(std::string_view url) {
  if (url.empty() || url.size() > kMaxUrlLength) return std::nullopt;
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7F) return std::nullopt;
  const auto colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  if (!std::isalpha(static_cast<unsigned char>(url[0]))) return std::nullopt;
  for (std::size_t i = 1; i < colon; ++i) {
    const auto c = static_cast<unsigned char>(url[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
  }
  return Lower(url.substr(0, colon));
}

void UrlRegistry::RegisterScheme(std::string scheme, Handler handler) { handlers_[Lower(scheme)] = std::move(handler); }

void UrlRegistry::UnregisterScheme(std::string_view scheme) {
  if (auto it = handlers_.find(Lower(scheme)); it != handlers_.end()) handlers_.erase(it);
}

const UrlRegistry::Handler* UrlRegistry::Find(std::string_view url) const {
  const auto scheme = SchemeOf(url);
  if (!scheme) return nullptr;
  const auto it = handlers_.find(*scheme);
  return it != handlers_.end() && it->second ? &it->second : nullptr;
}

bool UrlRegistry::CanOpenUrl(std::string_view url) const { return Find(url) != nullptr; }

bool UrlRegistry::OpenUrl(std::string_view url) const {
  const Handler* handler = Find(url);
  if (!handler) {
    LogWarning("OpenUrl: no handler for the URL \"" + std::string(url.substr(0, 200)) + "\"");
    return false;
  }
  return (*handler)(std::string(url));
}

}  // namespace engine
