#pragma once
// How the desktop build sets up its native shim: the build's own number (so the settings screen reads
// "1.0.0 (1)", not "(unknown)") and the folder the packed files are read from.

#include <filesystem>

#include "core/AppIdentity.h"
#include "native/DesktopShim.h"

namespace BW::Core {

// The shim settings for this identity and packed-files folder; directories stay the desktop defaults.
Native::DesktopShim::Settings DesktopShimSettings(const AppIdentity& identity,
                                                  const std::filesystem::path& assetsDirectory);
// Makes NativeUtilities create a desktop shim with those settings on first use. Call before anything
// asks NativeUtilities; returns false (and changes nothing) when the shim already exists.
bool InstallDesktopShim(const AppIdentity& identity, const std::filesystem::path& assetsDirectory);

}  // namespace BW::Core
