#pragma once
// The composition root: the project container (services for the whole run) and the gameplay scene's
// container (its services, the UI, the game screen and the level flow), bound area by area, one
// line per interface; the ads are bound in AdsWiring.
// Loading the scene runs GameStart, which puts the player's current level on the game screen.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/ISaveService.h"
#include "analytics/AnalyticsInstaller.h"
#include "engine/app/AppLifecycle.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/FrameLoop.h"
#include "engine/debug/DebugOptions.h"
#include "engine/di/Container.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/prefs/IPreferences.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"
#include "gameplay/IUserProgressService.h"
#include "remote/RemoteConfigInstaller.h"
#include "screen/style/WallMeshType.h"
#include "screen/theme/ColorScheme.h"

namespace engine {
class Camera;
class DeepLinks;
class Node;
class SceneLoader;
class TweenManager;
class UrlRegistry;
}  // namespace engine
namespace BW::Boot {
struct BootInstallOptions;
}  // namespace BW::Boot
namespace BW::Screen {
class GameScreen;
class LevelObjects;
}  // namespace BW::Screen

namespace app {

struct AdsRuntime;

struct GamePlatform {
  std::shared_ptr<engine::AudioSystem> audio;  // null: silent
  const engine::Input* input = nullptr;        // keys and the pointer; null: nothing is played
  engine::EventSystem* events = nullptr;       // which pointer the UI takes
  const engine::Screen* screen = nullptr;      // size, density and safe area; null: 1080 x 1920
  engine::FrameLoop* loop = nullptr;
  std::filesystem::path assets;                // the assets/ folder
  std::filesystem::path levelsRoot;            // empty: assets/levels
  std::shared_ptr<BW::Core::ISaveService> saves;  // null: the container's own, over `store`
  std::shared_ptr<engine::IPreferences> store;    // the store under `saves`; null: one for this run
  engine::AppLifecycle* lifecycle = nullptr;      // pauses and focus; null: none
  // The player's data folder, for the event log and the activated remote values; empty: nothing kept.
  std::filesystem::path dataDirectory;
  std::function<std::string()> saveProblem;    // why progress cannot be saved; null: the store's answer
  engine::DebugOptions* debugPanel = nullptr;  // the F1 options; null: none
  std::optional<BW::Screen::ColorScheme> colorScheme;  // none: the game settings' default
  std::optional<BW::Screen::WallMeshType> walls;
  // Where remote values come from (its data directory is the one above).
  BW::Remote::RemoteConfigOptions remoteConfig;
  // What the simulated ad network does; empty: assets/sdk/mediation.json.
  std::filesystem::path adsScript;
  // A real window: the ad network draws its own ads over the game and the player watches them.
  bool window = false;
  // The game's sounds are synthesised on a worker while the game starts (see BW::Screen::SoundSynthesis).
  bool soundsInBackground = false;
};

// What the boot drives on the running engine; every pointer must outlive the root.
struct BootPlatform {
  engine::SceneLoader* scenes = nullptr;
  engine::DeepLinks* links = nullptr;
  engine::Input* input = nullptr;
  engine::AppLifecycle* lifecycle = nullptr;
  engine::TweenManager* tweens = nullptr;
  engine::UrlRegistry* urls = nullptr;  // null: the terms' links open nowhere
  std::optional<int> fps;               // set: this frame rate instead of the display's
};

class GameRoot {
 public:
  explicit GameRoot(GamePlatform platform);
  ~GameRoot();
  GameRoot(const GameRoot&) = delete;
  GameRoot& operator=(const GameRoot&) = delete;

  // Starts the app as a player launches it: the project container gets the boot's bindings and is
  // initialised, the persistent scene gets the overlays for the splash and the privacy popups, and
  // the "Boot" scene is loaded; the boot ends by loading "Gameplay", built by BuildGameplayScene.
  void Boot(const BootPlatform& boot);
  // The splash and the boot's popups; null before Boot.
  engine::Node* Overlays() const { return overlays_; }

  // Builds the "Gameplay" scene into `scene`: its container, the scene objects, the UI and
  // GameStart. The scene must be attached to the platform's loop; it must go before the root.
  void BuildGameplayScene(engine::Scene& scene);

  // Binds the project container, as for a scene built without the boot, if nothing has yet.
  engine::Container& Project();
  // Null before the scene is built.
  engine::Container* Gameplay() { return gameplay_.get(); }
  BW::Gameplay::IUserProgressService& Progress();
  // The analytics events as logged, for the debug page and checks.
  const BW::Analytics::AnalyticsStack& Analytics() const;
  // The ads controller and the simulated networks under it.
  const AdsRuntime& Ads() const { return *ads_; }

  // The game screen on top, or null.
  BW::Screen::GameScreen* CurrentGameScreen() const;
  // Of the level in play (0 without one).
  int LevelIndex() const;
  int LevelCount() const;
  int FloorCells() const;
  int PaintedCells() const;
  int MovesDone() const;
  int LevelsCompleted() const { return completed_; }
  const BW::Screen::LevelObjects* Level() const;
  const engine::Camera* FieldCamera() const;
  // The notice under the HUD (why progress cannot be saved); empty while there is none.
  std::string Notice() const;

  struct SceneState;

 private:
  // The project container's bindings, in its installer's order; `boot` null: a scene built on its own.
  void BindProject(const BW::Boot::BootInstallOptions* boot);
  // Initialises the project container, then adds what hangs on it (the debug pages, the level count).
  void StartProject();

  GamePlatform platform_;
  std::shared_ptr<engine::Container> project_;
  std::shared_ptr<AdsRuntime> ads_;
  std::shared_ptr<engine::Container> gameplay_;
  std::shared_ptr<SceneState> scene_;
  engine::Node* overlays_ = nullptr;
  bool bound_ = false;
  bool initialized_ = false;
  int completed_ = 0;
  engine::ScopedConnection completedConnection_;
};

}  // namespace app
