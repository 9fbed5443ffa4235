/*
 * Reads the machine id and model from system text files and asks the kernel's interface list
 * whether a network is up.
 */
#include "native/DesktopDevice.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <fstream>

namespace BW::Native {
namespace {

// A file that cannot be opened gives an empty string, as does a first line of spaces only, so
// callers need just one test for "no value".
std::string FirstLine(const char* path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
  return line;
}

}  // namespace

std::string DesktopDevice::UniqueIdentifier() {
  for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    if (std::string id = FirstLine(path); !id.empty()) return id;
  }
  return {};
}

std::string DesktopDevice::Model() {
  const std::string model = FirstLine("/sys/devices/virtual/dmi/id/product_name");
  return model.empty() ? "Desktop" : model;
}

bool DesktopDevice::HasNetworkInterface() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return true;  // cannot tell: do not claim the player is offline
  bool found = false;
  for (const ifaddrs* entry = list; entry != nullptr && !found; entry = entry->ifa_next) {
    const unsigned flags = entry->ifa_flags;
    // One match is enough, so the loop ends there; the list is still freed below.
    found = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return found;
}

}  // namespace BW::Native
