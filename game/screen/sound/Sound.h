#pragma once
// One playable sound: an entry of the sound library or a ball skin's hit sound.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "screen/sound/SoundId.h"

namespace BW::Screen {

struct Sound {
  SoundId Id = SoundId::None;
  std::shared_ptr<engine::AudioClip> AudioClip;  // may be missing; playing it then says so
  bool Loop = false;
  bool WithCooldown = false;
  double CooldownDelay = 0;  // seconds of the device clock
  float Volume = 1;

  // True when at least CooldownDelay seconds passed between the last play and now.
  bool TryPassCooldown(double lastPlayTime, double now) const { return now - lastPlayTime >= CooldownDelay; }
};

}  // namespace BW::Screen
