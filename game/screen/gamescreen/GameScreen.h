#pragma once
// The screen a level is played on ("GameScreen"). It owns the model of the level in play, has the
// field of each new level built, slides the old field out and the new one in, wires the model to
// the field, the HUD, the level flow and analytics, and reopens the level on a restart. Every level
// start comes through StartGame: from the level starter and, for a restart, from the screen.
//
// The HUD is made with the screen. Its hint and restart buttons take taps only once the level has
// slid in and started. The back key does nothing here.

#include <functional>
#include <memory>
#include <vector>

#include "ads/IAdsService.h"
#include "analytics/IAnalyticsService.h"
#include "engine/async/Task.h"
#include "engine/core/FrameLoop.h"
#include "engine/ui/CanvasGroup.h"
#include "gameplay/GameHintsService.h"
#include "gameplay/ILevelDataAdapter.h"
#include "gameplay/SlideDriver.h"
#include "screen/feedback/IFeedbackService.h"
#include "screen/field/GameCamera.h"
#include "screen/field/GameResourcesCatalogue.h"
#include "screen/field/LevelChangeTransition.h"
#include "screen/field/ILevelSpawner.h"
#include "screen/gamescreen/GameScreenWorkerFactory.h"
#include "screen/gamescreen/IGameScreen.h"
#include "screen/hud/GameHud.h"
#include "screen/input/GameplayControls.h"
#include "screen/style/GameSettings.h"
#include "screen/style/GameStyleModel.h"
#include "ui/BaseUiSpawned.h"

namespace BW::Screen {

// What the game screen works with, bound once per game scene.
struct GameScreenServices {
  std::shared_ptr<Gameplay::ILevelDataAdapter> levelDataAdapter;
  std::shared_ptr<Ads::IAdsService> ads;
  std::shared_ptr<Analytics::IAnalyticsService> analytics;
  std::shared_ptr<IFeedbackService> feedback;
  std::shared_ptr<GameStyleModel> style;
  std::shared_ptr<Gameplay::GameHintsService> hints;
  std::shared_ptr<GameSettings> settings;
  std::shared_ptr<GameResourcesCatalogue> catalogue;
  std::shared_ptr<GameScreenWorkerFactory> workerFactory;
  engine::Ref<GameCamera> camera;
  engine::Ref<GameplayControls> controls;       // none: no swipes reach the model
  std::shared_ptr<ILevelSpawner> spawner;       // builds each level's field
  std::function<void(GameField&)> onFieldSpawned;  // themes the new field
  engine::FrameLoop* loop = nullptr;
  std::shared_ptr<ServiceMenu::DebugOptions> options;
  std::shared_ptr<const GameNavigationTemplate> navigation;  // the HUD each screen copies
};

class GameScreen : public Ui::UiSpawn::BaseUiSpawned, public IGameScreen {
 public:
  static constexpr const char* kName = "GameScreen";

  void Inject(engine::Container& container, const engine::InstantiateArgs& args) override;
  // Builds the HUD; Inject does this with the scene's bindings.
  void Construct(std::shared_ptr<GameScreenServices> services);

  // Puts a new level on screen. The first level is framed at once and starts before this returns;
  // a later one slides in, and the level it replaces is disposed when the slide is over.
  void StartGame(std::shared_ptr<Gameplay::IGameModel> newGameModel);

  void EnableAnyInputFromScreen(bool enable) override;
  bool IsInputFromScreenEnabled() const override;
  GameNavigation& Navigation() override { return *hud_.navigation; }
  engine::Node* ContentBarParent() override { return contentBarParent_.Get(); }
  glm::vec3 FirstBallScreenPosition() const override;
  Key* KeyView() override;
  std::weak_ptr<const void> Lifetime() const override { return lifetime_; }

  const std::shared_ptr<Gameplay::IGameModel>& GameModel() const;
  LevelObjects* GameField() const;
  DirectionHintButton& HintButton() const { return *hud_.hintButton; }
  const GameHud& Hud() const { return hud_; }
  // Levels whose fields are on screen: the one in play and any still sliding away.
  std::size_t LevelsOnScreen() const;
  const IGameScreenWorker* Worker() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  std::unique_ptr<Ui::NativeExitButton::BaseNativeButtonProvider> PrepareNativeButtonProvider() override;

 private:
  struct LevelOnScreen;

  void PlaceStartPaintTile(const LevelOnScreen& level);
  void Subscribe(const std::shared_ptr<LevelOnScreen>& level);
  void OnLevelStarted(const std::shared_ptr<LevelOnScreen>& level);
  void OnDirectionHintClicked();
  void UpdateGameStyle();
  GameFieldStyle ComposeStyle() const;
  engine::Task<> RestartFlow(std::shared_ptr<Gameplay::IGameModel> model);

  std::shared_ptr<GameScreenServices> s_;
  GameHud hud_;
  engine::Ref<engine::CanvasGroup> hudGroup_;
  engine::Ref<engine::Node> contentBarParent_;
  std::shared_ptr<LevelOnScreen> current_;
  std::vector<std::shared_ptr<LevelOnScreen>> leaving_;
  bool isSkipLevelHint_ = false;
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
  engine::ConnectionBag enabledConnections_;
};

}  // namespace BW::Screen
