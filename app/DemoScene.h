#pragma once
// What the program shows until the full game screen exists: the shipped levels, playable. The
// field is built from the game model of the current level (floor, walls, painted cells, tiles, the
// balls with their trails); keys and swipes move the balls through the model, the slide driver
// animates them on the frame loop, and a solved level gives way to the next one after a short
// pause. A UI canvas says which level this is and how to play; its button opens the debug options.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"
#include "screen/style/WallMeshType.h"
#include "screen/theme/ColorScheme.h"

namespace engine {
class Camera;
class DebugOptions;
}  // namespace engine
namespace BW::Core {
class ISaveService;
}
namespace BW::Screen {
class LevelObjects;
}

namespace demo {

class DemoScene {
 public:
  struct Services {
    std::shared_ptr<engine::AudioSystem> audio;  // may be null: no sounds
    const engine::Input* input = nullptr;        // keys; null: nothing is played
    engine::EventSystem* events = nullptr;       // swipes: the pointer the UI left to the world
    const engine::Screen* screen = nullptr;      // for the swipe distance; null: the fallback density
    std::filesystem::path levelsRoot;            // the folder holding levels_configs.json
    int startLevel = 0;                          // levels solved so far; past the list's end, round its loop
    std::function<void()> onButton;              // the debug button
    std::function<void(int)> onLevelCompleted;   // index of each level solved (for keeping progress)
    std::function<void(int)> onLevelSkipped;     // progress the player is on after a broken level was passed over
    std::function<std::string()> saveProblem;    // why progress cannot be saved; empty while it can
    std::filesystem::path assets;                // settings, sounds and themes; empty: the levels folder's parent
    engine::DebugOptions* debugPanel = nullptr;  // the F1 panel for the play options; null: none
    std::shared_ptr<BW::Core::ISaveService> saves;  // keeps the player's settings; null: for this run only
    std::optional<BW::Screen::ColorScheme> colorScheme;  // none: the game settings' default
    std::optional<BW::Screen::WallMeshType> walls;       // none: the game settings' default
  };

  // Builds the scene into `scene` and opens the start level. A missing or broken levels list is
  // logged and leaves an empty floor with the reason on the panel.
  DemoScene(engine::Scene& scene, Services services);
  ~DemoScene();

  // Index of the level being played, its number of floor cells and how many are painted.
  int LevelIndex() const;
  int LevelCount() const;
  int FloorCells() const;
  int PaintedCells() const;
  int LevelsCompleted() const;
  int MovesDone() const;
  // The panel's lines, as shown.
  std::string PanelText() const;
  // The camera framing the field; null before the first level.
  const engine::Camera* FieldCamera() const;
  // The field of the level in play, with its ball views; null while none is.
  const BW::Screen::LevelObjects* Level() const;
  // Shows the hint arrow on the level in play (the player bought the hint).
  void ShowHint();

  struct State;  // what the scene's views share

 private:
  std::shared_ptr<State> state_;
};

}  // namespace demo
