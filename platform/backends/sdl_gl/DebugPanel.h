#pragma once
// The debug options panel, drawn with Dear ImGui over the game when DebugOptions is visible (F1 or
// DebugOptions::Show). It draws the model one collapsing header per category and writes edits back
// through the options, so the game sees them at its next read. Hidden, it takes no input and costs
// nothing.

#include <memory>

#include "engine/debug/DebugOptions.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

class DebugPanel {
 public:
  DebugPanel(SDL_Window* window, void* glContext, std::shared_ptr<DebugOptions> options);
  ~DebugPanel();
  DebugPanel(const DebugPanel&) = delete;
  DebugPanel& operator=(const DebugPanel&) = delete;

  // Feeds an event to the panel; true when the panel is open and wants it (the game skips it).
  bool ProcessEvent(const SDL_Event& event);
  // Draws the panel if visible; call with the frame's GL state, after the game.
  void Draw();

 private:
  std::shared_ptr<DebugOptions> options_;
  bool ready_ = false;
};

}  // namespace engine
