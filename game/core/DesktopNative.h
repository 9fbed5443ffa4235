#pragma once
// How the desktop build sets up its native shim: the build's own number (so the settings screen reads
// "1.0.0 (1)", not "(unknown)"), the folder the packed files are read from, and how late its
// advertising id comes (SLIDEPAINT_ADVERTISING_ID_DELAY_MS, milliseconds; none by default).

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
// Waits for the desktop shim's answers still on their way, so none comes after the program's
// objects are gone (each goes to the frame loop's queue, which must still be alive).
void WaitForNativeAnswers();

}  // namespace BW::Core
