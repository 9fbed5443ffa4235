/*
 * Runs a playable level loop with its own panel, sounds, themes and camera, without the full game
 * around it. All the parts share one DemoScene::State: the constructor builds the canvas, then the
 * look and feel, then the controls, and last opens a level. OpenLevel parses an entry, makes a
 * Session and has BuildField put it on the field. When the model reports its end, OnSolved counts
 * the level and starts a pause, after which OpenLevel is called for the next one while the old
 * field slides away.
 */
#include "DemoScene.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Log.h"
#include "engine/debug/DebugOptions.h"
#include "engine/random/EngineRandom.h"
#include "engine/render/LightSource.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Math.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/GameModel.h"
#include "gameplay/Level.h"
#include "gameplay/LevelsConfigList.h"
#include "gameplay/SlideDriver.h"
#include "servicemenu/DebugOptions.h"
#include "core/AppIdentity.h"
#include "core/PlayerPreferences.h"
#include "core/PrefsSaveService.h"
#include "core/SystemInfo.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/di/Container.h"
#include "engine/prefs/MemoryPreferences.h"
#include "native/NativeUtilities.h"
#include "remote/IRemoteConfigService.h"
#include "screen/FeelInstaller.h"
#include "screen/feedback/FeedbackType.h"
#include "screen/field/BallParticles.h"
#include "screen/field/FieldMeshes.h"
#include "screen/field/GameCamera.h"
#include "screen/field/GameResourcesCatalogue.h"
#include "screen/field/LevelChangeTransition.h"
#include "screen/field/LevelSpawner.h"
#include "screen/input/GameplayControls.h"
#include "screen/sound/SoundService.h"
#include "screen/style/GameSettings.h"
#include "screen/theme/ThemeData.h"
#include "screen/theme/ThemeManager.h"
#include "screen/tiles/IWorldScreenProjection.h"

namespace demo {

using namespace engine;
using BW::Gameplay::FieldCell;
using BW::Gameplay::GameResultType;
using BW::Gameplay::GridVector;

namespace {

constexpr double kNextLevelPause = 0.7;  // seconds between a solved level and the next one
constexpr const char* kNoteText = "The full game screen (shop, popups, ads) is not built yet";
// Screen fractions the title bar and coin counter cover above the field, and the panel, the button
// and the progress bar below it.
constexpr float kTopMargin = 0.08f, kBottomMargin = 0.31f;

// One level in play: the model, the driver that times its slides and the level's objects on the
// field (declared in that order, so the views go first).
struct Session {
  // The driver is built on the model member, so the model must be declared, and thus constructed,
  // ahead of it.
  Session(BW::Gameplay::Level level, BW::Gameplay::GameModelInitData init, BW::Gameplay::GameModelServices services,
          FrameLoop& loop)
      : model(std::move(level), init, services), driver(model, loop, services.options) {}
  // The camera feedback and the level's objects were both built on the model, so they go before it
  // is disposed of. The driver and the model itself follow as members, in that order.
  ~Session() {
    cameraFeedback.reset();
    objects.reset();
    model.Dispose();
  }
  BW::Gameplay::GameModel model;
  BW::Gameplay::SlideDriver driver;
  std::unique_ptr<BW::Screen::LevelObjects> objects;
  std::unique_ptr<BW::Screen::GameCameraFeedback> cameraFeedback;
  // Counted once by BuildField, which adds to it, so a session must go through BuildField a single
  // time.
  int floorCells = 0;
};

// Until the remote config reaches this scene, the switches it reads are the shipped ones: the
// camera's bump is on, nothing else is.
class ShippedRemoteValues final : public BW::Remote::IRemoteConfigProvider {
 public:
  Task<> Initialize() override { co_return; }
  // An unknown key is not an error: it reads as false here, and as zero or empty text in the other
  // getters.
  bool GetBool(std::string_view key) override { return key == "camera_bump_enabled"; }
  std::int32_t GetInt(std::string_view) override { return 0; }
  std::int64_t GetLong(std::string_view) override { return 0; }
  float GetFloat(std::string_view) override { return 0; }
  std::string GetString(std::string_view) override { return {}; }
};

class ShippedRemoteConfig final : public BW::Remote::IRemoteConfigService {
 public:
  Task<> Initialize() override { co_return; }
  // Hands out a reference to the member, so the service must outlive whoever keeps it.
  BW::Remote::RemoteValues& GetRemoteValues() override { return values_; }

 private:
  BW::Remote::RemoteValues values_{std::make_shared<ShippedRemoteValues>()};
};

// The field's layers in a theme's materials; the paint keeps the game's own.
class FieldThemeSwitcher final : public BW::Screen::Themeable {
 public:
  explicit FieldThemeSwitcher(BW::Screen::GameField& field) : field_(field.GetRef<BW::Screen::GameField>()) {}
  // Starts from the field's present materials and replaces the layers the palette has, so a theme
  // lacking one leaves that layer as it was.
  void ApplyTheme(const BW::Screen::Theme& theme) override {
    BW::Screen::GameField* field = field_.Get();
    if (!field) return;
    const auto& palette = theme.GetMaterialPalette();
    BW::Screen::FieldMaterials materials = field->Materials();
    if (palette.Wall) materials.Walls = palette.Wall;
    // The theme's own material is shared with everything else that uses the theme, so the colour
    // and texture are changed on a copy.
    if (palette.Floor) {
      // The floor keeps its cell lines, drawn in the theme's grid colour over its floor colour.
      auto floor = std::make_shared<Material>(*palette.Floor);
      const glm::vec4 fill = palette.Floor->color;
      const glm::vec4 grid = palette.Grid ? palette.Grid->color : fill;
      // The grid colour's alpha says how far the line moves from the floor colour: with floor 0.8,
      // grid 0.4 and alpha 0.25 a channel becomes 0.7. Without a grid material both colours are
      // the same and the lines vanish into the floor.
      const glm::vec4 line = glm::mix(fill, glm::vec4(glm::vec3(grid), 1), grid.a);
      floor->color = {0.86f, 0.86f, 0.86f, 1};  // the light brings it back up to the theme's colour
      floor->texture = Texture::GridCell(64, 3, line, {glm::vec3(fill), 1}, "FloorGrid");
      floor->textureOffset = {0.5f, 0.5f};
      materials.Floor = std::move(floor);
    }
    if (palette.Background) materials.Background = palette.Background;
    field->ApplyMaterials(std::move(materials));
  }

 private:
  Ref<BW::Screen::GameField> field_;
};

}  // namespace

// Must be held by a shared_ptr: the pause after a level takes a shared pointer to it and the debug
// panel's style rows a weak one. The scene's nodes own the components behind the raw pointers
// here.
struct DemoScene::State : std::enable_shared_from_this<DemoScene::State> {
  Scene* scene = nullptr;
  Services services;
  std::shared_ptr<BW::ServiceMenu::DebugOptions> options = std::make_shared<BW::ServiceMenu::DebugOptions>();
  // One generator serves both the feel services and every level's model, so draws by either
  // advance the same sequence.
  std::shared_ptr<IRandom> random = std::make_shared<EngineRandom>(1);
  std::shared_ptr<BW::Gameplay::ILevelsConfig> config;
  std::string loadError;  // why no level can be played; empty when one can
  // A position in the level list, from 0 up to the last entry. progressIndex below goes on rising
  // past the end of the list.
  int levelIndex = 0;
  int progressIndex = 0;  // levels solved or passed over, as kept in the store
  int completed = 0;
  std::string shownSaveProblem;
  bool advancing = false;  // a solved level is waiting for the next one
  std::shared_ptr<Session> session;
  std::shared_ptr<Session> leaving;  // the solved level, on screen until its field has slid away
  // Cancels the wait for the next level; OpenLevel replaces it each time, since a cancelled source
  // cannot serve the next wait.
  CancellationTokenSource pause;

  // The game's look and feel, made once for the scene.
  std::shared_ptr<Container> feel = std::make_shared<Container>();
  std::shared_ptr<BW::Screen::IFeedbackService> feedback;
  std::shared_ptr<BW::Screen::SoundService> sound;
  BW::Screen::GameSettings settings;
  std::unique_ptr<BW::Screen::GameStyleModel> style;
  std::shared_ptr<BW::Screen::GameResourcesCatalogue> catalogue;
  std::shared_ptr<BW::Screen::ThemeData> themes;
  BW::Screen::ThemeManager* themeManager = nullptr;
  BW::Screen::GameCamera* camera = nullptr;
  std::unique_ptr<BW::Screen::CameraProjection> projection;
  // Holds plain pointers to the feedback service and the projection, both declared above it, so
  // they outlive it when the state is destroyed.
  std::unique_ptr<BW::Screen::TileViewFactory> tiles;
  std::unique_ptr<BW::Screen::FieldSolverDebug> solverDebug;
  BW::Screen::GameplayControls* controls = nullptr;
  std::shared_ptr<Mesh> ballMesh = BW::Screen::FieldMeshes::Ball();
  std::shared_ptr<Material> ballMaterial, shineMaterial;
  std::shared_ptr<Mesh> shineMesh;
  BW::Screen::DefaultBallSkins skins;

  int coins = 0;
  Text* title = nullptr;
  Text* hint = nullptr;
  Text* note = nullptr;
  Image* progress = nullptr;
  Text* counter = nullptr;
  ParticleEmitter* coinBurst = nullptr;
  ScopedConnection arrivals;
  ScopedConnection clicks;
  ScopedConnection gameOver;
  ConnectionBag styleChanges;

  int FloorCells() const { return session ? session->floorCells : 0; }
  // Read every frame: counted, not walked, so a large level costs no more.
  int PaintedCells() const { return session ? session->floorCells - session->model.State().LeftEmptyCells() : 0; }
  // Opens the level of a progress index: past the end of the list, play goes round the loop from
  // the configuration's loop offset, as the full game does.
  void OpenLevel(int index);
  // With 10 levels and a loop offset of 4, progress 9 gives entry 9, 10 gives 4, 12 gives 6 and 16
  // gives 4 again. Clamping the offset to count - 1 keeps the divisor at 1 or more. The list must
  // not be empty, which OpenLevel checks before it calls this; a negative progress opens the first
  // level.
  int ListIndex(int progressIndex) const {
    const int count = static_cast<int>(config->Settings().Levels().size());
    const int offset = std::clamp(config->Settings().LoopOffset(), 0, count - 1);
    if (progressIndex < 0) return 0;
    if (progressIndex < count) return progressIndex;
    return offset + (progressIndex - count) % (count - offset);
  }
  void BuildField(std::shared_ptr<Session> previous);
  void OnSolved();
  // Stops at the largest int, as going past it would be undefined behaviour.
  void MoveProgressOn() {
    if (progressIndex < std::numeric_limits<int>::max()) ++progressIndex;
  }
  // Said on the panel once, when saving starts to fail, and taken back when it works again.
  void ShowSaveProblem();
  void Refresh();
  void BuildFeel();
  void ApplyScheme();
  // Composed from the style's current values at each call, so a new level and a change of walls in
  // play take the same route.
  BW::Screen::GameFieldStyle FieldStyle() const {
    return catalogue->ComposeStyleVariant(style->WallType(), style->PaintHeight());
  }
};

namespace {

// Restart and the level's bookkeeping; the moves themselves come from the game's controls, which
// drop a move asked for while a ball slides and never take a drag that began on the UI.
class PlayerInput : public Component {
 public:
  // Shares ownership of the state, which therefore lives as long as this component even if the
  // DemoScene object goes first.
  explicit PlayerInput(std::shared_ptr<DemoScene::State> state) : state_(std::move(state)) {}

 protected:
  void Update(const FrameTime&) override {
    DemoScene::State& s = *state_;
    const Input* input = s.services.input;
    // A solved level is already counted and on its way out: restarting it would replay it uncounted.
    if (input && !s.advancing && input->TypedText().find_first_of("rR") != std::string::npos) s.OpenLevel(s.levelIndex);
  }
  // Runs after the frame's updates, so the panel shows the moves made in this same frame.
  void LateUpdate(const FrameTime&) override { state_->Refresh(); }

 private:
  std::shared_ptr<DemoScene::State> state_;
};

// Waits the pause after a solved level, then opens the next one.
Task<> NextLevelAfterPause(std::shared_ptr<DemoScene::State> state, CancellationToken token) {
  auto wait = Delay(kNextLevelPause, Clock::Scaled, token);
  co_await wait;
  // OpenLevel and the destructor cancel the token; a wait that ends after that must not open
  // anything.
  if (token.IsCancellationRequested()) co_return;
  // Passing one more than the last position is intended: ListIndex turns it into the loop offset.
  // OpenLevel cancels this coroutine's own token, which is no longer read from here on.
  state->OpenLevel(state->levelIndex + 1);
}

class MatchOrientation : public Component {
 public:
  MatchOrientation(CanvasScaler& scaler, const Screen* screen) : scaler_(scaler), screen_(screen) {}

 protected:
  void Update(const FrameTime&) override {
    // 1 matches the height and 0 the width; a square screen counts as portrait. It is set every
    // frame so that a resized window is followed, and without a screen the scaler keeps its own
    // value.
    if (screen_) scaler_.matchWidthOrHeight = screen_->Width() > screen_->Height() ? 1.0f : 0.0f;
  }

 private:
  CanvasScaler& scaler_;
  const Screen* screen_;
};

// With no extra size the rectangle is exactly the box between its anchors: {0.04, 0.925} to {0.7,
// 0.985} covers 66% of the parent's width and 6% of its height. Equal anchors give a single point,
// as for the coin burst.
RectTransform& Place(Scene& scene, Node& parent, std::string name, glm::vec2 anchorMin, glm::vec2 anchorMax) {
  Node& node = scene.CreateNode(std::move(name), &parent);
  auto& rect = node.AddComponent<RectTransform>();
  rect.SetAnchors(anchorMin, anchorMax);
  rect.SetSizeDelta({0, 0});
  return rect;
}

Text& AddText(RectTransform& rect, std::string text, float size, glm::vec4 color) {
  auto& t = rect.GetNode().AddComponent<Text>();
  t.SetText(std::move(text));
  t.fontSize = size;
  t.color = color;
  return t;
}

// Fills in the state's pointers to the title, hint, note, progress, counter and coin emitter.
// Refresh uses the first two and the progress without checking them, so this has to run before any
// level is opened.
void BuildCanvas(Scene& scene, DemoScene::State& state, std::function<void()> onButton) {
  Node& canvasNode = scene.CreateNode("Canvas");
  auto& scaler = canvasNode.AddComponent<CanvasScaler>();
  // A landscape window scales the portrait layout by its height, so the panel keeps its proportions.
  canvasNode.AddComponent<MatchOrientation>(scaler, state.services.screen);
  canvasNode.AddComponent<Canvas>();

  // The game camera frames a level a little above the screen's middle: the level's name and the
  // coins take a slim bar over it, how to play sits below it with the button and the progress.
  const auto panelLook = [](Image& image) {
    image.shape = Image::Shape::RoundedRectangle;
    image.cornerRadius = 24;
    image.color = {1, 1, 1, 0.92f};
    image.gradient = Gradient{{{0, {0.17f, 0.2f, 0.3f, 1}}, {1, {0.28f, 0.33f, 0.5f, 1}}}, Gradient::Direction::Vertical};
  };
  // Kept in step with kTopMargin: the field's area ends at 1 - 0.08 = 0.92 of the height and this
  // bar starts at 0.925. In the same way the panel's top at 0.29 stays below kBottomMargin, 0.31.
  RectTransform& top = Place(scene, canvasNode, "Title Bar", {0.04f, 0.925f}, {0.7f, 0.985f});
  panelLook(top.GetNode().AddComponent<Image>());
  state.title = &AddText(Place(scene, top.GetNode(), "Title", {0, 0}, {1, 1}), "Slide Paint", 64, {1, 1, 1, 1});
  state.title->outlineColor = {0.08f, 0.1f, 0.18f, 1};
  state.title->outlineWidth = 3;
  RectTransform& panel = Place(scene, canvasNode, "Panel", {0.04f, 0.19f}, {0.96f, 0.29f});
  panelLook(panel.GetNode().AddComponent<Image>());
  state.hint = &AddText(Place(scene, panel.GetNode(), "Hint", {0, 0.45f}, {1, 0.95f}), "", 40, {0.85f, 0.88f, 1, 1});
  state.note = &AddText(Place(scene, panel.GetNode(), "Note", {0, 0.05f}, {1, 0.45f}), kNoteText, 32,
                        {0.7f, 0.74f, 0.88f, 1});

  RectTransform& counter = Place(scene, canvasNode, "Coins", {0.74f, 0.925f}, {0.96f, 0.985f});
  auto& coinIcon = counter.GetNode().AddComponent<Image>();
  coinIcon.shape = Image::Shape::RoundedRectangle;
  coinIcon.cornerRadius = 40;
  coinIcon.color = {0.2f, 0.22f, 0.3f, 0.85f};
  state.counter = &AddText(Place(scene, counter.GetNode(), "Count", {0, 0}, {1, 1}), "0", 48, {1, 0.85f, 0.3f, 1});

  RectTransform& bar = Place(scene, canvasNode, "Progress", {0.1f, 0.05f}, {0.9f, 0.08f});
  auto& track = bar.GetNode().AddComponent<Image>();
  track.shape = Image::Shape::RoundedRectangle;
  track.cornerRadius = 28;
  track.color = {0, 0, 0, 0.15f};
  auto& fill = Place(scene, bar.GetNode(), "Fill", {0, 0}, {1, 1}).GetNode().AddComponent<Image>();
  // The bar spans the whole track and shows only its filled share, so Refresh sets a fraction from
  // 0 to 1 and no rectangle changes size.
  fill.type = Image::Type::Filled;
  fill.fillMethod = Image::FillMethod::Horizontal;
  fill.fillAmount = 0;
  fill.color = {0.3f, 0.8f, 0.45f, 1};
  state.progress = &fill;

  RectTransform& button = Place(scene, canvasNode, "Options", {0.3f, 0.1f}, {0.7f, 0.15f});
  auto& buttonImage = button.GetNode().AddComponent<Image>();
  buttonImage.shape = Image::Shape::RoundedRectangle;
  buttonImage.cornerRadius = 40;
  buttonImage.color = {0.95f, 0.55f, 0.15f, 1};
  auto& clickable = button.GetNode().AddComponent<Button>();
  AddText(Place(scene, button.GetNode(), "Label", {0, 0}, {1, 1}), "Debug options (F1)", 40, {1, 1, 1, 1});
  // The callback is copied into the handler, and an empty one leaves the button without effect.
  state.clicks = clickable.Clicked.Connect([onButton] {
    if (onButton) onButton();
  });

  // Coins burst from the middle of the screen and fly to the counter, which counts each arrival.
  const ParticleSettings coins{.duration = 0.1f,
                               .startLifetime = {2, 2},
                               .startSpeed = {300, 700},
                               .startSize = {44, 56},
                               .startColor = {1, 0.82f, 0.2f, 1},
                               .bursts = {{0, 6, 1, 0}},
                               .shape = ParticleShape::Sphere,
                               .fadeOut = false};
  RectTransform& burst = Place(scene, canvasNode, "CoinBurst", {0.5f, 0.5f}, {0.5f, 0.5f});
  auto& emitter = burst.GetNode().AddComponent<ParticleEmitter>(coins);
  emitter.SetPlayOnEnable(false);
  emitter.Stop(true);  // the canvas may already be live, in which case enabling has started it
  emitter.SetClock(Clock::Unscaled);
  emitter.System().GetMaterial()->texture = Texture::SoftDot(32, "Coin");
  state.coinBurst = &emitter;
  auto& attractor = counter.GetNode().AddComponent<UiParticleAttractor>();
  attractor.SetEmitter(&emitter);
  attractor.Attractor().SetDelay(0.35f);
  attractor.Attractor().SetSpeed(900);
  attractor.Attractor().SetAcceleration(2400);
  // The connection is kept in the state itself, so a shared pointer in the handler would form a
  // cycle that never lets the state go.
  auto* s = &state;
  state.arrivals = attractor.Attractor().ParticleArrived.Connect([s] {
    ++s->coins;
    s->counter->SetText(std::to_string(s->coins));
    // The canvas is built before the feel services, so feedback is still null when this handler is
    // connected.
    if (s->feedback) s->feedback->Feedback(BW::Screen::FeedbackType::CoinCollect);
  });
}


}  // namespace

// Takes a list position or a progress index, lets go of the old level, then parses and starts the
// new one. Every early return leaves the session null, which Refresh shows as the load error or as
// "No level to play".
void DemoScene::State::OpenLevel(int index) {
  // At most one wait is pending: the old token is cancelled here and the next OnSolved takes its
  // token from the fresh source.
  pause.Cancel();
  pause = CancellationTokenSource();
  // A solved level leaves by sliding away; a restarted or skipped one goes at once.
  std::shared_ptr<Session> previous = advancing ? session : nullptr;
  // Cleared only after `previous` has been chosen by it; the other way round, a solved level would
  // never slide away.
  advancing = false;
  // The signal belongs to the session's model, so the connection is dropped before the session.
  gameOver = {};
  // The controls hold the model's address and must let go of it before the session can be
  // destroyed on the next line.
  if (controls) controls->Init(nullptr);
  // Destroys the session unless `previous` still shares it for the slide.
  session.reset();
  if (!config) return;

  const auto& levels = config->Settings().Levels();
  // Also protects ListIndex, which cannot work with a count of 0.
  if (levels.empty()) return;
  index = ListIndex(index);
  levelIndex = index;
  const auto& entry = levels[static_cast<std::size_t>(index)];
  // A file that could not be read becomes a failed parse with the same kind of message, so both
  // problems take the one path below.
  auto parsed = entry.Asset.ReadError.empty() ? BW::Gameplay::ParseLevel(entry.Asset.Text, entry.Asset.Name)
                                              : BW::Gameplay::LevelParseResult{std::nullopt, entry.Asset.ReadError};
  if (!parsed.Ok()) {
    // One broken file must not end the run: say which, and go on to the next level.
    LogError("Level " + std::to_string(index + 1) + " is skipped: " + parsed.error);
    loadError = parsed.error;
    // Ends at the last entry, so a list of nothing but broken files cannot recurse forever. With 3
    // levels and entries 1 and 2 broken, opening 1 moves the progress on once and tries 2, which
    // stops with its error on the panel.
    if (index + 1 < static_cast<int>(levels.size())) {  // the loop is not retried
      // The player is on the next level now; a restart must open it, not the one solved before.
      MoveProgressOn();
      // Reports the progress count, already moved on, not the position in the list.
      if (services.onLevelSkipped) services.onLevelSkipped(progressIndex);
      // The advancing flag is already clear, so the level that follows a broken one appears
      // without the slide.
      OpenLevel(index + 1);
    }
    return;
  }
  loadError.clear();
  // The session is built on the current frame loop, so a loop must exist when a level is opened.
  session = std::make_shared<Session>(std::move(*parsed.level),
                                      BW::Gameplay::GameModelInitData{index, BW::Gameplay::LevelCategory::Regular, entry.Marker},
                                      BW::Gameplay::GameModelServices{random, FrameLoop::Current(), options},
                                      *FrameLoop::Current());
  // Connected before Start, so an end reported from the very beginning is not missed. The
  // connection is a member of the state, which makes the captured `this` sufficient.
  gameOver = session->model.GameOver.Connect([this] { OnSolved(); });
  // The views and camera feedback are made while the model has not started yet, so they are there
  // for whatever Start sets off.
  BuildField(std::move(previous));
  session->model.Start();
  // Comes last, so no move can reach a level that is still being put together.
  if (controls) controls->Init(&session->model);
}

// Turns the end of a level into progress, reward and the wait for the next one. The flag at the
// top makes a second report for the same level count for nothing.
void DemoScene::State::OnSolved() {
  if (advancing) return;
  advancing = true;
  // Moves stop at once, but the session stays: its field remains in view during the pause and
  // OpenLevel needs it for the slide.
  if (controls) controls->Init(nullptr);
  ++completed;
  MoveProgressOn();
  // Gets the position in the list, whereas onLevelSkipped is given the progress count. The
  // progress has already moved on by now.
  if (services.onLevelCompleted) services.onLevelCompleted(levelIndex);
  // Asked after the callback, so that a failure to save caused by it shows straight away.
  ShowSaveProblem();
  if (coinBurst) coinBurst->Play();
  // The coroutine runs detached and holds the state by the shared pointer; the pause token is the
  // way to call it off.
  NextLevelAfterPause(shared_from_this(), pause.Token()).Forget();
}

// An empty text means there is no problem and brings the usual note back. Comparing with the last
// text shown avoids rewriting the note when nothing has changed, and without a saveProblem
// callback the note stays as it is.
void DemoScene::State::ShowSaveProblem() {
  const std::string problem = services.saveProblem ? services.saveProblem() : std::string();
  if (problem == shownSaveProblem || !note) return;
  shownSaveProblem = problem;
  note->SetText(problem.empty() ? kNoteText : "Progress can't be saved: " + problem);
}

// Needs a new session whose model has not started. It counts the floor, creates the level's
// objects, gives them the active theme and then brings the field into view, with the previous one
// if there is one.
void DemoScene::State::BuildField(std::shared_ptr<Session> previous) {
  auto& model = session->model;
  const auto& level = model.Level();
  const auto& cells = model.State().Cells();
  // Both walls and gaps are left out of the total, so this count is what a full progress bar
  // stands for.
  for (int y = 0; y < cells.Height(); ++y)
    for (int x = 0; x < cells.Width(); ++x) session->floorCells += IsFloor(cells.At(x, y)) ? 1 : 0;

  BW::Screen::LevelSpawnerServices spawn;
  // The level's objects receive plain pointers to the tile factory and the solver view, so the
  // session has to go before either of them. The solver view is null without a debug panel.
  spawn.tiles = tiles.get();
  spawn.solverDebug = solverDebug.get();
  spawn.extraBackgroundSize = settings.ExtraBackgroundSize;
  spawn.balls = {options, &skins, feedback, ballMesh, ballMaterial, shineMesh, shineMaterial};
  session->objects = std::make_unique<BW::Screen::LevelObjects>(*scene, model, session->driver, FieldStyle(), spawn);
  auto& field = session->objects->Field();
  auto& switcher = field.GetNode().AddComponent<FieldThemeSwitcher>(field);
  // A theme change reaches fields that exist at that moment, so a field made later has to be given
  // the active theme by hand.
  if (BW::Screen::ThemeManager::ActiveTheme()) BW::Screen::ThemeManager::ApplyTheme(switcher);
  session->cameraFeedback = std::make_unique<BW::Screen::GameCameraFeedback>(*camera, model);

  std::optional<BW::Screen::LevelContext> from;
  if (previous && previous->objects) {
    // Keeps the solved level's objects alive during the slide; a level still leaving from before
    // is let go here.
    leaving = previous;
    from = BW::Screen::LevelContext{previous->objects->FieldNode().GetRef(), previous->model.Level().Width(),
                                    [this, gone = std::weak_ptr<Session>(previous)] {
                                      // The callback refers to its session weakly so as not to
                                      // prolong its life. Comparing first means that a late call
                                      // from an earlier slide cannot remove a level that began
                                      // leaving after it.
                                      if (leaving == gone.lock()) leaving.reset();
                                    }};
  } else {
    // With no slide, a level that is still on its way out is removed immediately.
    leaving.reset();
  }
  BW::Screen::LevelChangeTransition transition(
      *camera, std::move(from), {field.GetNode().GetRef(), level.Width(), {}},
      [fb = feedback] {
        if (fb) fb->Feedback(BW::Screen::FeedbackType::LevelTransition);
      },
      camera->Config().Transition, settings.ExtraBackgroundSize.x);
  transition.StartTransition(level.Size(), {});
  Refresh();
}

// Called every frame and after each change of level. Without a session it shows why: the load
// error if there is one, otherwise the plain message.
void DemoScene::State::Refresh() {
  if (!session) {
    title->SetText("Slide Paint");
    hint->SetText(loadError.empty() ? "No level to play" : loadError);
    progress->fillAmount = 0;
    return;
  }
  const int count = static_cast<int>(config->Settings().Levels().size());
  // For the third of 12 levels this reads "Level 3 of 12" in play and "Level 3 complete!" during
  // the pause.
  title->SetText("Level " + std::to_string(levelIndex + 1) + (advancing ? " complete!" : " of " + std::to_string(count)));
  hint->SetText("Swipe or W/A/S/D to slide, R to restart");
  // A level without floor shows an empty bar and avoids dividing by zero; 30 painted cells of 40
  // give 0.75.
  progress->fillAmount = session->floorCells == 0 ? 0 : static_cast<float>(PaintedCells()) / static_cast<float>(session->floorCells);
}

// Builds what outlasts single levels, each part after those it depends on: services, style and
// themes, camera, projection, tiles, then the debug rows. It must run once, before the first
// OpenLevel.
void DemoScene::State::BuildFeel() {
  // With no assets folder given, the parent of the levels folder is used: "assets/levels" gives
  // "assets". A trailing slash would give "assets/levels" instead, so levelsRoot should not have
  // one.
  const std::filesystem::path assets =
      services.assets.empty() ? services.levelsRoot.parent_path() : services.assets;
  std::shared_ptr<BW::Core::ISaveService> save = services.saves;
  // Without a save service the preferences live in memory and are gone when the scene ends.
  if (!save) save = std::make_shared<BW::Core::PrefsSaveService>(std::make_shared<MemoryPreferences>());
  feel->Bind<BW::Core::IPlayerPreferences>().FromInstance(std::static_pointer_cast<BW::Core::IPlayerPreferences>(
      std::make_shared<BW::Core::PlayerPreferences>(save, BW::Core::DefaultPlayerPreferences::Shipped("desktop"))));
  feel->Bind<BW::Core::ISystemInfo>().FromInstance(std::static_pointer_cast<BW::Core::ISystemInfo>(
      std::make_shared<BW::Core::SystemInfo>(BW::Core::AppIdentity::FromBuild(), BW::Native::NativeUtilities::Instance())));
  feel->Bind<IRandom>().FromInstance(random);
  // Headless runs and tests hear nothing, through the same services.
  auto audio = services.audio ? services.audio : AudioSystem::Create(std::make_shared<NullAudioBackend>());
  // The preferences, system information and random generator are bound above, before the feel
  // services that join them in the container; resolving starts after Initialize.
  BW::Screen::InstallFeelServices(*feel, {audio, std::make_shared<sdk::haptics::HapticController>(), FrameLoop::Current(), assets});
  feel->Initialize();
  feedback = feel->Resolve<BW::Screen::IFeedbackService>();
  sound = feel->Resolve<BW::Screen::SoundService>();
  sound->PlayBackgroundMusic();

  settings = BW::Screen::GameSettings::Load(assets / "settings" / "game_settings.json");
  auto initial = settings.DefaultGameStyleSettings;
  // The caller may override the colour scheme and the walls separately; whatever is not given
  // keeps the value from the settings file.
  if (services.colorScheme) initial.ColorScheme = *services.colorScheme;
  if (services.walls) initial.WallType = *services.walls;
  style = std::make_unique<BW::Screen::GameStyleModel>(initial);
  catalogue = BW::Screen::GameResourcesCatalogue::BuildProcedural();
  // A registry already set on the scene is kept and added to, so templates registered by others
  // stay available.
  if (!scene->Templates()) scene->SetTemplates(std::make_shared<TemplateRegistry>());
  BW::Screen::RegisterBallParticles(*scene->Templates());
  themes = std::make_shared<BW::Screen::ThemeData>(BW::Screen::ThemeData::Load(assets / "themes" / "themes.json"));
  themeManager = &scene->CreateNode("Theme").AddComponent<BW::Screen::ThemeManager>(themes, themes->FirstOfScheme(style->GetColorScheme()));

  ballMaterial = std::make_shared<Material>();
  ballMaterial->color = {0.96f, 0.3f, 0.45f, 1};
  // A soft glow lying on the floor; the shine flares it to ten times this size.
  shineMesh = MeshBuilder::Plane({0.16f, 0.16f}, "Shine");
  shineMaterial = std::make_shared<Material>();
  shineMaterial->shader = ShaderKind::Unlit;
  shineMaterial->blend = BlendMode::Additive;
  shineMaterial->texture = Texture::SoftDot(64, "Shine");
  shineMaterial->color = {1, 1, 1, 0.45f};

  // A missing screen, or one with no size yet, is taken as 1080 by 1920 so that the camera still
  // gets a usable shape.
  const int width = services.screen && services.screen->Width() > 0 ? services.screen->Width() : 1080;
  const int height = services.screen && services.screen->Height() > 0 ? services.screen->Height() : 1920;
  camera = &BW::Screen::BuildGameCameraRig(*scene, BW::Screen::GameCameraConfig::FromSettings(settings),
                                          std::make_shared<ShippedRemoteConfig>(), width, height);
  // The margins leave 1 - 0.08 - 0.31 = 0.61 of the screen's height for the field.
  camera->SetUiMargins(kTopMargin, kBottomMargin);
  camera->SetPerspectiveCamera(style->PerspectiveCamera());
  projection = std::make_unique<BW::Screen::CameraProjection>(*camera);
  tiles = std::make_unique<BW::Screen::TileViewFactory>(
      BW::Screen::TileViewServices{feedback.get(), options, projection.get(), -0.99f});
  if (DebugOptions* panel = services.debugPanel) {
    solverDebug = std::make_unique<BW::Screen::FieldSolverDebug>(*panel);
    // Views of the options the driver, the views and the tiles read at each use, so a change shows
    // at once; the panel may outlive the scene.
    auto opts = options;
    // Builds one row from a getter and a setter given as member pointers. The row shares ownership
    // of the options, so it still works when the panel outlives the scene.
    const auto bindFloat = [&](const char* category, const char* name, float min, float max, float (BW::ServiceMenu::DebugOptions::*get)() const,
                               void (BW::ServiceMenu::DebugOptions::*set)(float)) {
      panel->AddFloat(category, name, (*opts.*get)(), min, max)
          .Bind([opts, get] { return (*opts.*get)(); }, [opts, set](const float& v) { (*opts.*set)(v); });
    };
    bindFloat("Ball", "Start speed", 1, 100, &BW::ServiceMenu::DebugOptions::BallStartVelocity,
              &BW::ServiceMenu::DebugOptions::SetBallStartVelocity);
    bindFloat("Ball", "Acceleration", 0, 400, &BW::ServiceMenu::DebugOptions::BallAcceleration,
              &BW::ServiceMenu::DebugOptions::SetBallAcceleration);
    bindFloat("Tiles", "Button time", 0, 10, &BW::ServiceMenu::DebugOptions::ButtonTileActiveTime,
              &BW::ServiceMenu::DebugOptions::SetButtonTileActiveTime);
    panel->AddBool("Ball", "Shine", opts->BallShine())
        .Bind([opts] { return opts->BallShine(); }, [opts](const bool& v) { opts->SetBallShine(v); });
    // The style belongs to the state, so these rows hold the state weakly: once it has gone they
    // read 0 and ignore what is entered.
    const std::weak_ptr<State> self = weak_from_this();
    // Shows an enum as a whole number from 0 to count - 1 and casts it back on entry, which relies
    // on the enumerators running from 0 without gaps.
    const auto bindStyle = [&](const char* name, int count, auto get, auto set) {
      using Value = decltype(get(*style));
      panel->AddInt("Style", name, static_cast<int>(get(*style)), 0, count - 1)
          .Bind(
              [self, get] {
                auto s = self.lock();
                return s ? static_cast<int>(get(*s->style)) : 0;
              },
              [self, set](const int& v) {
                if (auto s = self.lock()) set(*s->style, static_cast<Value>(v));
              });
    };
    bindStyle("Colour scheme", static_cast<int>(BW::Utilities::EnumMembers<BW::Screen::ColorScheme>::Values.size()),
              [](const BW::Screen::GameStyleModel& m) { return m.GetColorScheme(); },
              [](BW::Screen::GameStyleModel& m, BW::Screen::ColorScheme v) { m.SetColorScheme(v); });
    bindStyle("Wall geometry", static_cast<int>(BW::Utilities::EnumMembers<BW::Screen::WallMeshType>::Values.size()),
              [](const BW::Screen::GameStyleModel& m) { return m.WallType(); },
              [](BW::Screen::GameStyleModel& m, BW::Screen::WallMeshType v) { m.SetWallType(v); });
  }
  // Called directly once, because the handler connected below answers later changes and not the
  // scheme the style started with.
  ApplyScheme();

  styleChanges += style->ColorSchemeChanged.Connect([this] { ApplyScheme(); });
  styleChanges += style->WallTypeChanged.Connect([this] {
    // The level sliding away is restyled along with the one in play, so the two never show
    // different walls side by side. Either may be null.
    for (auto* s : {session.get(), leaving.get()})
      if (s && s->objects) s->objects->Field().UpdateStyle(FieldStyle());
  });
}

// The scheme's first theme restyles everything themed; the sky round the ring follows the ring.
void DemoScene::State::ApplyScheme() {
  // If the scheme has no theme, the error is logged and the present look stays.
  auto theme = themes->FirstOfScheme(style->GetColorScheme());
  if (!theme) {
    LogError("No theme of colour scheme " + std::string(BW::Utilities::EnumName(style->GetColorScheme())));
    return;
  }
  if (BW::Screen::ThemeManager::Instance()) BW::Screen::ThemeManager::Instance()->ChangeTheme(theme);
  // A theme without a background material leaves the clear colour as it was.
  if (const auto& background = theme->GetMaterialPalette().Background)
    camera->Camera().SetClearColor(background->color);
}

DemoScene::DemoScene(Scene& scene, Services services) : state_(std::make_shared<State>()) {
  State& s = *state_;
  s.scene = &scene;
  s.services = std::move(services);
  // Has to come first: BuildFeel and OpenLevel write to or depend on the texts and images it
  // creates.
  BuildCanvas(scene, s, s.services.onButton);
  s.BuildFeel();

  Node& lightNode = scene.CreateNode("Directional Light");
  auto& light = lightNode.AddComponent<LightSource>().Light();
  light.color = {1, 0.97f, 0.92f, 1};
  light.ambient = {0.45f, 0.45f, 0.52f, 1};
  lightNode.SetLocalEulerAngles({55, 35, 0});

  Node& player = scene.CreateNode("Player");
  // Made before the first OpenLevel, which hands the model to the controls. Without an event
  // system no touch counts as being over the UI.
  s.controls = &player.AddComponent<BW::Screen::GameplayControls>(BW::Screen::GameplayControls::Services{
      s.services.input, s.services.screen, [events = s.services.events](glm::vec2 at) {
        return events && events->IsPointerOverUI(at);
      }});
  player.AddComponent<PlayerInput>(state_);

  auto read = BW::Gameplay::ReadLevelsConfigListFromFolder(s.services.levelsRoot);
  // Errors do not stop the start: the default configuration is still looked up in whatever was
  // read.
  for (const auto& error : read.errors) LogError(error);
  s.config = read.list.GetOrderSettings(BW::Gameplay::LevelsConfigId::Default);
  // OpenLevel returns early without a configuration, and Refresh then puts this text on the panel.
  if (!s.config) s.loadError = "No levels could be read from " + (s.services.levelsRoot / "levels_configs.json").string();
  // Set before OpenLevel, which moves it on if the first level is broken. It may lie beyond the
  // end of the list: with 10 levels a start of 12 stays 12 here, while levelIndex becomes the
  // looped position.
  s.progressIndex = std::max(0, s.services.startLevel);
  s.OpenLevel(s.services.startLevel);
  s.ShowSaveProblem();
  s.Refresh();
}

// The player's component and a pending wait may still share the state, so it need not end here.
// The levels are therefore dropped explicitly, which also frees them before the tile factory they
// point to: being declared above it, they would otherwise be destroyed after it.
DemoScene::~DemoScene() {
  state_->pause.Cancel();
  state_->session.reset();
  state_->leaving.reset();
}

int DemoScene::LevelIndex() const { return state_->levelIndex; }
int DemoScene::LevelCount() const {
  return state_->config ? static_cast<int>(state_->config->Settings().Levels().size()) : 0;
}
int DemoScene::FloorCells() const { return state_->FloorCells(); }
int DemoScene::PaintedCells() const { return state_->PaintedCells(); }
int DemoScene::LevelsCompleted() const { return state_->completed; }
int DemoScene::MovesDone() const { return state_->session ? state_->session->model.State().MovesDone() : 0; }
const engine::Camera* DemoScene::FieldCamera() const { return state_->camera ? &state_->camera->Camera() : nullptr; }
// The pointer is borrowed from the current session and must not be kept across a change of level;
// it is null when no level is open.
const BW::Screen::LevelObjects* DemoScene::Level() const {
  return state_->session ? state_->session->objects.get() : nullptr;
}
// Does nothing when no level is open.
void DemoScene::ShowHint() {
  if (state_->session) state_->session->model.ActivateDirectionHint();
}
// The title, hint and note on a line each, as last written by Refresh and ShowSaveProblem.
std::string DemoScene::PanelText() const {
  return state_->title->GetText() + "\n" + state_->hint->GetText() + "\n" + state_->note->GetText();
}

}  // namespace demo
