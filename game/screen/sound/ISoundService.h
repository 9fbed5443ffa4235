#pragma once
// The game's sound effects and background music, with the player's sound and music switches.

#include "engine/async/Cancellation.h"
#include "screen/sound/Sound.h"

namespace BW::Screen {

class ISoundService {
 public:
  virtual ~ISoundService() = default;
  virtual bool IsMusicEnabled() const = 0;
  // Stores the switch, then starts (true) or stops (false) every music track.
  virtual void SetMusicEnabled(bool value) = 0;
  virtual bool IsSoundEnabled() const = 0;
  // Stores the switch and enables or disables every effect source; playing sounds go silent but
  // keep running.
  virtual void SetSoundEnabled(bool value) = 0;
  // Stops every source playing the id; each goes back to the pool at the end of its wait.
  virtual void StopAllSoundById(SoundId id) = 0;
  // Starts every track with its fade-in when music is on.
  virtual void PlayBackgroundMusic() = 0;
  virtual void StopBackgroundMusic() = 0;
  // The library's sound of that id; an unknown id is logged and plays nothing.
  virtual void PlaySoundById(SoundId id, engine::CancellationToken token = {}) = 0;
  // Plays one sound. A cancelled token fades it out if it is still playing; a looping sound plays
  // until its token is cancelled.
  virtual void PlayCustom(const Sound& sound, engine::CancellationToken token = {}) = 0;
  // The global listener volume: 0 when muted, 1 otherwise.
  virtual void Mute(bool mute) = 0;
};

}  // namespace BW::Screen
