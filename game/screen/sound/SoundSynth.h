#pragma once
// Builds the game's clips from the recipes in the sound library file: glides ("tones") and note
// rows ("voices", MIDI numbers on a fixed step, 0 a rest), layered and mixed into one clip. We ship
// no recordings; every clip is synthesised at start-up from its recipe, the same on every run.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/json/Json.h"

namespace BW::Screen {

class SoundSynth {
 public:
  // The recipe object read by `reader`: {"tones": [...], "voices": [...]}. A bad field is reported
  // through the reader and left out of the mix; a recipe that makes no sound gives nullptr.
  static std::shared_ptr<engine::AudioClip> FromRecipe(std::string name, engine::JsonReader& reader);
  // The same recipe's interleaved samples; empty when it makes no sound. Touches nothing but its
  // arguments, so it may run on any thread.
  static std::vector<std::int16_t> Samples(engine::JsonReader& reader);
  // Frequency of a MIDI note number (69 is A4, 440 Hz).
  static float NoteHz(int midiNote);
};

}  // namespace BW::Screen
