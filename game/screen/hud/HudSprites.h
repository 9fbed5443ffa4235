#pragma once
// The HUD's pictures, drawn in code: coin, key, piggy bank, restart arrow, gear, hint bulb, skip
// arrows and the ad badge, registered under "hud_*" names.

#include "engine/render/SpriteLibrary.h"

namespace BW::Screen {

inline constexpr const char* kHudSprites[] = {"hud_coin", "hud_key",  "hud_piggy", "hud_restart",
                                              "hud_gear", "hud_hint", "hud_skip",  "hud_ad"};

void RegisterHudSprites(engine::SpriteLibrary& library);

}  // namespace BW::Screen
