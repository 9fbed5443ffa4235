#pragma once
// Opens web and mail links in the desktop's browser or mail program through xdg-open. The URL is
// passed as one argument, never through a shell, so no character in it can run a command.

#include <string>

#include "engine/app/UrlRegistry.h"

namespace engine {

class SystemUrlOpener {
 public:
  // True when xdg-open was started for the URL.
  static bool Open(const std::string& url);
  // Registers "http", "https" and "mailto" with the system opener.
  static void RegisterDefaults(UrlRegistry& registry);
};

}  // namespace engine
