#pragma once

#include <string>

namespace BW::Native {

// Facts a phone engine reports about its device, read from this desktop machine.
class DesktopDevice {
 public:
  DesktopDevice() = delete;

  // The machine's stable id (systemd/D-Bus machine id), or empty when the machine has none.
  static std::string UniqueIdentifier();
  // The hardware model the firmware reports, or "Desktop".
  static std::string Model();
  // True while some network interface other than loopback is up and running.
  static bool HasNetworkInterface();
};

}  // namespace BW::Native
