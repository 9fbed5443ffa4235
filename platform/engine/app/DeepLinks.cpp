#include "engine/app/DeepLinks.h"

#include "engine/app/UrlRegistry.h"
#include "engine/core/Log.h"

namespace engine {

bool DeepLinks::IsAcceptable(std::string_view url) { return UrlRegistry::SchemeOf(url).has_value(); }

bool DeepLinks::SetLaunchUrl(std::string_view url) {
  if (!IsAcceptable(url)) {
    LogWarning("Deep link: ignored a malformed launch URL (" + std::to_string(url.size()) + " bytes)");
    return false;
  }
  absoluteUrl_ = std::string(url);
  return true;
}

bool DeepLinks::Deliver(std::string_view url) {
  if (!IsAcceptable(url)) {
    LogWarning("Deep link: ignored a malformed URL (" + std::to_string(url.size()) + " bytes)");
    return false;
  }
  absoluteUrl_ = std::string(url);
  LinkActivated(absoluteUrl_);
  return true;
}

}  // namespace engine
