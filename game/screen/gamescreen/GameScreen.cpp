/*
 * Keeps one level in play in current_ and the replaced ones in leaving_ until their slide is over.
 * StartGame is the single way in: it retires the old level, builds the driver, field, camera
 * feedback and worker of the new one, subscribes to its model and then runs the transition. The
 * transition calls back twice into the screen's state, once to dispose the old level and once to
 * start the new one. Model signals are routed to the worker, HUD, feedback and analytics, and a
 * restart signal runs RestartFlow, which ends in StartGame again. Since slides and ads outlast a
 * call, the callbacks recheck that their level still exists or is still the current one.
 */
#include "screen/gamescreen/GameScreen.h"

#include <algorithm>
#include <exception>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/GameModel.h"
#include "screen/gamescreen/DefaultWorker.h"
#include "screen/tiles/Key.h"

namespace BW::Screen {

// One level's model with everything made for it; destroyed once the level has left the screen.
struct GameScreen::LevelOnScreen {
  std::shared_ptr<Gameplay::IGameModel> model;
  // The objects are spawned with a reference to this driver, so it has to outlive them.
  std::unique_ptr<Gameplay::SlideDriver> driver;
  std::unique_ptr<LevelObjects> objects;
  std::unique_ptr<GameCameraFeedback> cameraFeedback;
  std::shared_ptr<IGameScreenWorker> worker;
  // Emptying this bag is how a level stops hearing its model; StartGame does it as soon as a
  // successor arrives.
  engine::ConnectionBag connections;

  // The order is deliberate: first the handlers, so no signal reaches half-destroyed parts, then
  // the camera feedback, the objects and finally the driver they refer to. The worker and model go
  // after this body, as members, so the worker's plain pointer to the objects dangles for that
  // short time and its destructor must not use it.
  ~LevelOnScreen() {
    connections = {};
    if (cameraFeedback) cameraFeedback->Dispose();
    cameraFeedback.reset();
    objects.reset();
    driver.reset();
  }
};

void GameScreen::Inject(engine::Container& container, const engine::InstantiateArgs& args) {
  BaseUiSpawned::Inject(container, args);
  Construct(container.Resolve<GameScreenServices>());
}

void GameScreen::Construct(std::shared_ptr<GameScreenServices> services) {
  s_ = std::move(services);
  engine::Scene& scene = GetScene();
  engine::Node& content = scene.CreateNode("Content Bar Parent", &GetNode());
  content.AddComponent<engine::RectTransform>().SetAnchors({0, 0}, {1, 1});
  contentBarParent_ = content.GetRef();
  hud_ = s_->navigation ? s_->navigation->Instantiate(scene, GetNode()) : BuildGameHud(scene, GetNode(), {});
  // A HUD without a group leaves an empty reference, which the input methods further down accept.
  hudGroup_ = hud_.group ? hud_.group->GetRef<engine::CanvasGroup>() : engine::Ref<engine::CanvasGroup>();
}

std::unique_ptr<Ui::NativeExitButton::BaseNativeButtonProvider> GameScreen::PrepareNativeButtonProvider() {
  return std::make_unique<Ui::NativeExitButton::NotSupportNativeButtonProvider>(*this);
}

// Returns a reference, so the empty case needs a static null pointer to refer to. The reference
// points into the current level: copy it before doing anything that may start another level.
const std::shared_ptr<Gameplay::IGameModel>& GameScreen::GameModel() const {
  static const std::shared_ptr<Gameplay::IGameModel> none;
  return current_ ? current_->model : none;
}

LevelObjects* GameScreen::GameField() const { return current_ ? current_->objects.get() : nullptr; }

std::size_t GameScreen::LevelsOnScreen() const { return (current_ ? 1 : 0) + leaving_.size(); }

const IGameScreenWorker* GameScreen::Worker() const { return current_ ? current_->worker.get() : nullptr; }

GameFieldStyle GameScreen::ComposeStyle() const {
  return s_->catalogue->ComposeStyleVariant(s_->style->WallType(), s_->style->PaintHeight());
}

// The driver, spawner and camera feedback take the concrete GameModel, hence the cast. A null or
// foreign model is refused before current_ is touched, so the level in play carries on.
void GameScreen::StartGame(std::shared_ptr<Gameplay::IGameModel> newGameModel) {
  auto* model = dynamic_cast<Gameplay::GameModel*>(newGameModel.get());
  if (!model || !s_) {
    engine::LogError("Game screen: no level to start");
    return;
  }
  // The level on screen stops listening; it is disposed when the new one has slid in.
  std::shared_ptr<LevelOnScreen> previous = std::move(current_);
  // current_ is already empty here. The entry in leaving_ is what keeps the old field alive during
  // the slide, because the local pointer ends with this call.
  if (previous) {
    previous->connections = {};
    hud_.navigation->SetGameModel(nullptr);
    leaving_.push_back(previous);
  }

  auto level = std::make_shared<LevelOnScreen>();
  level->model = newGameModel;
  level->driver = std::make_unique<Gameplay::SlideDriver>(*model, *s_->loop, s_->options);
  level->objects = s_->spawner->SpawnLevelObjects(*model, *level->driver, ComposeStyle());
  if (s_->onFieldSpawned) s_->onFieldSpawned(level->objects->Field());
  GameCamera* camera = s_->camera.Get();
  if (camera) level->cameraFeedback = std::make_unique<GameCameraFeedback>(*camera, *model);
  // Set before the worker is made, since the worker receives this screen and would otherwise find
  // no current level on it.
  current_ = level;
  level->worker = s_->workerFactory->Create<DefaultWorker>(GameScreenContext{this, newGameModel, level->objects.get()});

  // The button takes taps once the level has started, so nothing is paid for a level still sliding in.
  isSkipLevelHint_ = !model->ButtonTiles().empty() || !model->X3Tiles().empty();
  // The same flag later decides what a click does, so label and action agree. A level with one X3
  // tile and no button tile gives true, the skip.
  hud_.hintButton->SetHintType(isSkipLevelHint_);
  // Has to precede the transition: a first level starts inside StartTransition, and disabling
  // afterwards would undo the enabling done in OnLevelStarted.
  hud_.hintButton->Disable();
  PlaceStartPaintTile(*level);
  Subscribe(level);
  if (GameplayControls* controls = s_->controls.Get()) controls->Init(model);

  if (!camera) {
    OnLevelStarted(level);
    return;
  }
  std::optional<LevelContext> from;
  // The callback holds the old level weakly, so the transition does not prolong its life. If
  // OnDestroy has dropped the level meanwhile, the lock fails and the callback returns before it
  // touches the screen. Otherwise the locked pointer keeps the level valid through Dispose and the
  // erase from leaving_.
  if (previous && previous->objects) {
    const std::weak_ptr<LevelOnScreen> gone = previous;
    from = LevelContext{previous->objects->FieldNode().GetRef(), previous->model->Level().Width(), [this, gone] {
                          auto old = gone.lock();
                          if (!old) return;
                          old->model->Dispose();
                          std::erase(leaving_, old);
                        }};
  }
  LevelChangeTransition transition(
      *camera, std::move(from), {level->objects->FieldNode().GetRef(), model->Level().Width(), {}},
      [feedback = s_->feedback] {
        if (feedback) feedback->Feedback(FeedbackType::LevelTransition);
      },
      s_->settings->LevelChangeTransitionConfig, s_->settings->ExtraBackgroundSize.x);
  // The start is skipped if the screen is gone or if another level took over during the slide; a
  // level that is itself on its way out must not begin play.
  const std::weak_ptr<LevelOnScreen> started = level;
  const engine::Ref<GameScreen> self = GetRef<GameScreen>();
  transition.StartTransition(model->Level().Size(), [self, started] {
    GameScreen* screen = self.Get();
    auto lvl = started.lock();
    if (screen && lvl && screen->current_ == lvl) screen->OnLevelStarted(lvl);
  });
}

void GameScreen::OnLevelStarted(const std::shared_ptr<LevelOnScreen>& level) {
  // If the model already has its direction hint active, the button stays off, just as the
  // DirectionHintActivated handler leaves it.
  if (!level->model->State().DirectionHintActivated()) hud_.hintButton->Enable();
  level->worker->OnStart();
}

// Without a ball or its node the marker is left as the field made it. A ball at (2, 0.5, 3) puts
// the marker at (2, 0, 3).
void GameScreen::PlaceStartPaintTile(const LevelOnScreen& level) {
  engine::Node& marker = level.objects->Field().StartPaintTile();
  const auto& balls = level.objects->Balls();
  if (balls.empty() || !balls.front().root) return;
  // On the paint layer, which carries the height: only the cell's place is taken from the ball.
  const glm::vec3 at = balls.front().root->LocalPosition();
  marker.SetLocalPosition({at.x, 0, at.z});
  marker.SetActive(true);
}

// The handlers hold the level weakly because the level owns the model whose signals store them; a
// strong pointer would close a cycle and keep both alive.
void GameScreen::Subscribe(const std::shared_ptr<LevelOnScreen>& level) {
  Gameplay::IGameModel& model = *level->model;
  const std::weak_ptr<LevelOnScreen> weak = level;
  level->connections += model.GameOver.Connect([weak] {
    if (auto l = weak.lock()) l->worker->OnGameResult();
  });
  level->connections += model.GameRestarted.Connect([this, weak] {
    if (auto l = weak.lock()) RestartFlow(l->model).Forget();
  });
  level->connections += model.DirectionHintActivated.Connect([this] {
    if (s_->feedback) s_->feedback->Feedback(FeedbackType::HintDirection);
    hud_.hintButton->Disable();
  });
  level->connections += model.ExtraBallsAdded.Connect([this] {
    if (s_->feedback) s_->feedback->Feedback(FeedbackType::HintExtraBalls);
  });
  level->connections += model.MoveDone.Connect([this, weak] {
    auto l = weak.lock();
    if (!l) return;
    if (s_->analytics) s_->analytics->SetMovesCount(l->model->State().MovesDone());
    // Runs on each move, though the first has already hidden the marker; repeating it changes
    // nothing.
    l->objects->Field().StartPaintTile().SetActive(false);
  });
  level->connections += model.KeyCollected.Connect([weak](Gameplay::BallModel& ball) {
    if (auto l = weak.lock()) l->worker->OnCollectKey(ball);
  });
  hud_.navigation->SetGameModel(level->model);
}

// The model is taken by value so that the coroutine owns it across the wait. The screen may be
// destroyed meanwhile, so it is reached through a reference that is checked again, and the
// services through their own shared copy.
engine::Task<> GameScreen::RestartFlow(std::shared_ptr<Gameplay::IGameModel> model) {
  const engine::Ref<GameScreen> self = GetRef<GameScreen>();
  const std::shared_ptr<GameScreenServices> s = s_;
  try {
    if (s->ads) co_await s->ads->ShowInterstitial("restart_use");
  } catch (const std::exception& e) {
    engine::LogError(fmt::format("Restart: the interstitial failed ({0}); the restart goes on", e.what()));
  }
  GameScreen* screen = self.Get();
  if (!screen || screen->GameModel() != model) co_return;  // another level came meanwhile
  if (s->feedback) s->feedback->Feedback(FeedbackType::RestartLevel);
  std::shared_ptr<Gameplay::IGameModel> fresh;
  // A throw and a null result both leave fresh empty and take the same way out below.
  try {
    fresh = s->levelDataAdapter->Open(model->LevelCategory());
  } catch (const std::exception& e) {
    engine::LogError(fmt::format("Restart: the level could not be opened again ({0})", e.what()));
  }
  if (!fresh) {
    // The player keeps the level as it stands rather than a screen that takes no swipe.
    engine::LogError("Restart: no level to reopen; the level in play goes on");
    // The model has to return to Started here, or OnDirectionHintClicked would go on refusing
    // clicks.
    model->Start();
    screen->hud_.hintButton->Enable();
    co_return;
  }
  // Set ahead of StartGame, which passes the model on to the spawner and worker and may start it
  // before returning.
  fresh->SetGameLoadType(Gameplay::LoadGameType::Restart);
  screen->StartGame(std::move(fresh));
}

void GameScreen::OnDirectionHintClicked() {
  const auto& model = GameModel();
  if (!model || model->ResultType() != Gameplay::GameResultType::Started || !s_->hints) return;
  if (isSkipLevelHint_) s_->hints->UseSkipLevel(model);
  else s_->hints->UseDirectionHint(model);
}

// One composed style goes to the current and the leaving fields, so two fields seen side by side
// in a slide match.
void GameScreen::UpdateGameStyle() {
  const GameFieldStyle style = ComposeStyle();
  if (current_ && current_->objects) current_->objects->Field().UpdateStyle(style);
  for (const auto& level : leaving_)
    if (level->objects) level->objects->Field().UpdateStyle(style);
}

// Pairs with OnDisable, which empties the bag; a second enable therefore does not connect a click
// twice.
void GameScreen::OnEnable() {
  BaseUiSpawned::OnEnable();
  if (!s_) return;
  enabledConnections_ += hud_.hintButton->Clicked().Connect([this] { OnDirectionHintClicked(); });
  if (s_->style) {
    enabledConnections_ += s_->style->WallTypeChanged.Connect([this] { UpdateGameStyle(); });
    enabledConnections_ += s_->style->PaintHeightChanged.Connect([this] { UpdateGameStyle(); });
  }
}

void GameScreen::OnDisable() { enabledConnections_ = {}; }

// The lifetime token goes first, so holders of Lifetime see the screen as gone before models are
// disposed. The controls were given a plain model pointer and must drop it before that too. Moving
// the levels into a local list leaves the members empty while Dispose runs.
void GameScreen::OnDestroy() {
  BaseUiSpawned::OnDestroy();
  lifetime_.reset();
  if (GameplayControls* controls = s_ ? s_->controls.Get() : nullptr) controls->Init(nullptr);
  std::vector<std::shared_ptr<LevelOnScreen>> levels = std::move(leaving_);
  if (current_) levels.push_back(std::move(current_));
  for (const auto& level : levels) level->model->Dispose();
}

void GameScreen::EnableAnyInputFromScreen(bool enable) {
  if (engine::CanvasGroup* group = hudGroup_.Get()) group->interactable = enable;
}

// With no group there is nothing to block input, so the answer is true.
bool GameScreen::IsInputFromScreenEnabled() const {
  const engine::CanvasGroup* group = hudGroup_.Get();
  return !group || group->interactable;
}

// Falls back to the screen centre when the level, ball or camera is lacking: 1080 by 1920 gives
// (540, 960, 0). Depth is dropped from the projected point.
glm::vec3 GameScreen::FirstBallScreenPosition() const {
  const glm::vec2 size = engine::Canvas::ScreenSize();
  const glm::vec3 centre{size.x * 0.5f, size.y * 0.5f, 0};
  LevelObjects* field = GameField();
  GameCamera* camera = s_ ? s_->camera.Get() : nullptr;
  if (!field || field->Balls().empty() || !field->Balls().front().root || !camera) return centre;
  const glm::vec3 screen = camera->Camera().WorldToScreenPoint(field->Balls().front().root->Position());
  return {screen.x, screen.y, 0};
}

// Null can mean no level or a level without a key. The field owns the result, so don't keep it
// past the level.
Key* GameScreen::KeyView() {
  LevelObjects* field = GameField();
  return field ? field->FieldNode().GetComponentInChildren<Key>(true) : nullptr;
}

}  // namespace BW::Screen
