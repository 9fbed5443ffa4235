/*
 * Turns recipes into samples on one worker thread, which posts a closure per clip to the frame
 * loop. Each closure logs that clip's errors, counts it off and, if the clip still exists, fills
 * it and raises the signal. State and clips are held weakly, so a closure run after destruction
 * only logs.
 */
#include "screen/sound/SoundSynthesis.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "screen/sound/SoundSynth.h"

namespace BW::Screen {

SoundSynthesis::SoundSynthesis(nlohmann::json file, std::string source, std::vector<Item> items, engine::FrameLoop& loop) {
  // Set before the thread starts, so no closure can count down from zero.
  state_->left = items.size();
  // The worker sees only its own copies; clips, signal and log are touched on the main thread alone.
  std::vector<std::string> names;
  std::vector<std::weak_ptr<engine::AudioClip>> clips;
  for (Item& item : items) {
    names.push_back(std::move(item.name));
    clips.push_back(item.clip);
  }
  worker_ = std::thread([file = std::move(file), source = std::move(source), names = std::move(names),
                         clips = std::move(clips), weakState = std::weak_ptr<State>(state_), main = &loop] {
    for (std::size_t i = 0; i < names.size(); ++i) {
      // A new reader for each clip keeps the errors posted with it to that clip's own.
      engine::JsonReader reader(file, source);
      engine::JsonReader recipe = reader.Object("clips").Object(names[i]);
      std::vector<std::int16_t> samples = SoundSynth::Samples(recipe);
      if (samples.empty()) recipe.Fail("tones", "the recipe makes no sound");
      main->Post([samples = std::move(samples), errors = reader.Errors(), clip = clips[i], weakState]() mutable {
        for (const std::string& error : errors) engine::LogError(error);
        const auto state = weakState.lock();
        const auto filled = clip.lock();
        if (!state) return;
        // Counted before the clip check, so a dropped clip cannot keep Finished() false.
        --state->left;
        if (!filled) return;
        filled->Fill(std::move(samples));
        state->filled.Raise(filled);
      });
    }
  });
}

SoundSynthesis::~SoundSynthesis() { Join(); }

void SoundSynthesis::Join() {
  // False after the first join, so the destructor may follow an explicit Join().
  if (worker_.joinable()) worker_.join();
}

}  // namespace BW::Screen
