#pragma once
// Makes a sound library's clips off the main thread, so start-up does not wait for them. The clips
// exist from the start, waiting for their samples (silent until then); the worker makes them in the
// order given and hands each to the main thread through the loop's queue, where the clip is filled,
// ClipFilled is raised, and a problem in its recipe is logged naming the file and the field.
// Destroying it waits for the worker; a clip not filled by then stays silent. The loop must outlive it.

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Signal.h"

namespace BW::Screen {

class SoundSynthesis {
 public:
  struct Item {
    std::string name;  // the recipe's name under "clips"
    std::shared_ptr<engine::AudioClip> clip;
  };

  // `file` is the whole sound library file, read from `source`.
  SoundSynthesis(nlohmann::json file, std::string source, std::vector<Item> items, engine::FrameLoop& loop);
  ~SoundSynthesis();
  SoundSynthesis(const SoundSynthesis&) = delete;
  SoundSynthesis& operator=(const SoundSynthesis&) = delete;

  // Returns once the worker has made every clip; they reach their clips at the loop's next drain.
  void Join();
  // Main thread: every clip has its samples (or was found to make no sound).
  bool Finished() const { return state_->left == 0; }
  // Main thread, after each clip is filled.
  engine::Signal<const std::shared_ptr<engine::AudioClip>&>& ClipFilled() { return state_->filled; }

 private:
  struct State {
    std::size_t left = 0;
    engine::Signal<const std::shared_ptr<engine::AudioClip>&> filled;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
  std::thread worker_;
};

}  // namespace BW::Screen
