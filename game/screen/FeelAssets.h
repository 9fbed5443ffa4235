#pragma once
// Where the feedback, sound, effect, theme, skin and game settings files live under assets/.

#include <string_view>

namespace BW::Screen::FeelAssets {

inline constexpr std::string_view FeedbackLibrary = "settings/feedback_library.json";
inline constexpr std::string_view HapticsLibrary = "settings/haptics_library.json";
inline constexpr std::string_view SoundLibrary = "settings/sound_library.json";
inline constexpr std::string_view ParticleStorage = "settings/particle_storage.json";
inline constexpr std::string_view GameSettings = "settings/game_settings.json";
inline constexpr std::string_view Skins = "settings/skins.json";
inline constexpr std::string_view Themes = "themes/themes.json";

}  // namespace BW::Screen::FeelAssets
