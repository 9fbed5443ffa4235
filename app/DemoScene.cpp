#include "DemoScene.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"
#include "engine/random/EngineRandom.h"
#include "engine/render/LightSource.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SceneCamera.h"
#include "engine/render/TrailRenderer.h"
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

namespace demo {

using namespace engine;
using BW::Gameplay::FieldCell;
using BW::Gameplay::GameResultType;
using BW::Gameplay::GridVector;

namespace {

constexpr double kNextLevelPause = 0.7;  // seconds between a solved level and the next one
constexpr float kSwipeInches = 0.2f;     // the shortest drag that counts as a swipe
constexpr const char* kNoteText = "The full game screen (shop, popups, ads) is not built yet";
// Room the field may take on the floor, in world units, and where its centre sits: below the
// middle of the screen, clear of the panel and the coin counter above and of the button below.
constexpr float kFieldWidth = 9.0f, kFieldDepth = 10.5f, kMaxCellSize = 1.8f;
const glm::vec3 kFieldCentre{0, 0, -0.6f};

const glm::vec4 kBallColor{0.9f, 0.2f, 0.35f, 1};
const glm::vec4 kPaintColor{0.96f, 0.5f, 0.6f, 1};
const glm::vec4 kFloorColor{0.98f, 0.96f, 0.93f, 1};
const glm::vec4 kWallColor{0.3f, 0.32f, 0.4f, 1};

std::shared_ptr<Material> Colored(glm::vec4 color, ShaderKind shader = ShaderKind::Lit) {
  auto material = std::make_shared<Material>();
  material->color = color;
  material->shader = shader;
  return material;
}

// One level in play: the model and the driver that animates it (declared after, so it goes first).
struct Session {
  Session(BW::Gameplay::Level level, BW::Gameplay::GameModelInitData init, BW::Gameplay::GameModelServices services,
          FrameLoop& loop)
      : model(std::move(level), init, services), driver(model, loop, services.options) {}
  BW::Gameplay::GameModel model;
  BW::Gameplay::SlideDriver driver;
};

}  // namespace

struct DemoScene::State : std::enable_shared_from_this<DemoScene::State> {
  Scene* scene = nullptr;
  Services services;
  std::shared_ptr<BW::ServiceMenu::DebugOptions> options = std::make_shared<BW::ServiceMenu::DebugOptions>();
  std::shared_ptr<IRandom> random = std::make_shared<EngineRandom>(1);
  std::shared_ptr<BW::Gameplay::ILevelsConfig> config;
  std::string loadError;  // why no level can be played; empty when one can
  int levelIndex = 0;
  int progressIndex = 0;  // levels solved or passed over, as kept in the store
  int completed = 0;
  std::string shownSaveProblem;
  bool advancing = false;  // a solved level is waiting for the next one
  std::shared_ptr<Session> session;
  Node* field = nullptr;
  std::vector<std::pair<GridVector, MeshRenderer*>> floorTiles;
  int shownEmptyCells = -1;  // the model's count of empty cells when the floor was last coloured
  CancellationTokenSource pause;

  std::shared_ptr<AudioSource> source;
  std::shared_ptr<AudioClip> hit;
  std::shared_ptr<AudioClip> coin;
  int coins = 0;
  Text* title = nullptr;
  Text* hint = nullptr;
  Text* note = nullptr;
  Image* progress = nullptr;
  Text* counter = nullptr;
  ParticleEmitter* coinBurst = nullptr;
  ParticleEmitter* sparks = nullptr;
  ScopedConnection arrivals;
  ScopedConnection clicks;
  ScopedConnection gameOver;
  ScopedConnection ballAdded;

  int FloorCells() const {
    return session ? static_cast<int>(floorTiles.size()) : 0;
  }
  // Read every frame: counted, not walked, so a large level costs no more.
  int PaintedCells() const {
    return session ? static_cast<int>(floorTiles.size()) - session->model.State().LeftEmptyCells() : 0;
  }
  glm::vec3 CellPosition(GridVector cell) const {
    const auto& level = session->model.Level();
    return {cell.x - (level.Width() - 1) * 0.5f, 0, cell.y - (level.Height() - 1) * 0.5f};
  }
  // Opens the level of a progress index: past the end of the list, play goes round the loop from
  // the configuration's loop offset, as the full game does.
  void OpenLevel(int index);
  int ListIndex(int progressIndex) const {
    const int count = static_cast<int>(config->Settings().Levels().size());
    const int offset = std::clamp(config->Settings().LoopOffset(), 0, count - 1);
    if (progressIndex < 0) return 0;
    if (progressIndex < count) return progressIndex;
    return offset + (progressIndex - count) % (count - offset);
  }
  void BuildField();
  void OnSolved();
  void MoveProgressOn() {
    if (progressIndex < std::numeric_limits<int>::max()) ++progressIndex;
  }
  // Said on the panel once, when saving starts to fail, and taken back when it works again.
  void ShowSaveProblem();
  void Refresh();
};

namespace {

// Puts its ball where the slide driver has it: the same start speed and acceleration, advanced by
// the scaled frame time from the frame after the slide began, snapped to the cell when it ends or
// the ball jumps (a portal).
class BallView : public Component {
 public:
  BallView(std::shared_ptr<BW::Gameplay::BallModel> ball, std::shared_ptr<BW::ServiceMenu::DebugOptions> options,
           std::function<glm::vec3(GridVector)> place, std::function<void(glm::vec3)> onStop)
      : ball_(std::move(ball)), options_(std::move(options)), place_(std::move(place)), onStop_(std::move(onStop)) {
    connections_ += ball_->MoveTweenStarted.Connect([this](GridVector from, GridVector to, float) {
      const FrameLoop* loop = FrameLoop::Current();
      slide_ = Slide{from, to, options_->BallStartVelocity(), options_->BallAcceleration(),
                     std::max(std::abs(to.x - from.x), std::abs(to.y - from.y)), 0, loop ? loop->Time().frameCount : 0};
    });
    connections_ += ball_->MoveTweenFinished.Connect([this] { Snap(); });
    connections_ += ball_->Translated.Connect([this] {
      Snap();
      if (trail_) trail_->Clear();
    });
    connections_ += ball_->MoveCompleted.Connect([this] {
      if (onStop_) onStop_(GetNode().LocalPosition());
    });
  }
  void SetTrail(TrailRenderer* trail) { trail_ = trail; }

 protected:
  void Start() override { Snap(); }
  void LateUpdate(const FrameTime& time) override {
    if (!slide_ || time.frameCount <= slide_->startFrame) return;
    slide_->elapsed += time.deltaTime;
    const double t = slide_->elapsed;
    const double travelled = std::min<double>(slide_->length, slide_->u * t + 0.5 * slide_->a * t * t);
    const glm::vec3 from = place_(slide_->from), to = place_(slide_->to);
    const float f = slide_->length > 0 ? static_cast<float>(travelled / slide_->length) : 1.0f;
    GetNode().SetLocalPosition(from + (to - from) * f + glm::vec3(0, kRadius, 0));
  }

 private:
  static constexpr float kRadius = 0.4f;
  struct Slide {
    GridVector from, to;
    double u, a;
    int length;
    double elapsed;
    std::uint64_t startFrame;
  };
  void Snap() {
    slide_.reset();
    GetNode().SetLocalPosition(place_(ball_->Cell()) + glm::vec3(0, kRadius, 0));
  }

  std::shared_ptr<BW::Gameplay::BallModel> ball_;
  std::shared_ptr<BW::ServiceMenu::DebugOptions> options_;
  std::function<glm::vec3(GridVector)> place_;
  std::function<void(glm::vec3)> onStop_;
  std::optional<Slide> slide_;
  TrailRenderer* trail_ = nullptr;
  ConnectionBag connections_;
};

// Turns this frame's keys and swipes into moves of the level in play. A move asked for while the
// balls still slide waits for them to stop, so quick players lose no swipe. Swipes come from the
// event system's world pointer, so a drag that began on the UI never moves a ball.
class PlayerInput : public Component {
 public:
  explicit PlayerInput(std::shared_ptr<DemoScene::State> state) : state_(std::move(state)) {}

 protected:
  void OnEnable() override {
    EventSystem* events = state_->services.events;
    if (!events) return;
    down_ = events->WorldPointerDown.Connect([this](const PointerEventData&) { swipe_.reset(); });
    up_ = events->WorldPointerUp.Connect([this](const PointerEventData& e) {
      if (!e.canceled) swipe_ = SwipeDirection(e);
    });
  }
  void OnDisable() override {
    down_ = {};
    up_ = {};
  }
  void Update(const FrameTime&) override {
    DemoScene::State& s = *state_;
    if (const Input* input = s.services.input) {
      // A solved level is already counted and on its way out: restarting it would replay it uncounted.
      if (!s.advancing && input->TypedText().find_first_of("rR") != std::string::npos) {
        pending_.reset();
        swipe_.reset();
        s.OpenLevel(s.levelIndex);
        return;
      }
      if (auto direction = KeyDirection(*input)) pending_ = direction;
    }
    if (swipe_) pending_ = std::exchange(swipe_, std::nullopt);
    if (!s.session || !pending_ || s.advancing) return;
    auto& model = s.session->model;
    if (s.session->driver.IsSliding() || model.IsAnyBallMoving()) return;
    if (model.ResultType() == GameResultType::Started) model.MoveBall(*pending_);
    pending_.reset();
  }
  void LateUpdate(const FrameTime&) override { state_->Refresh(); }

 private:
  static std::optional<GridVector> KeyDirection(const Input& input) {
    if (input.GetKeyDown(KeyCode::W) || input.GetKeyDown(KeyCode::Up)) return GridVector::Up;
    if (input.GetKeyDown(KeyCode::S) || input.GetKeyDown(KeyCode::Down)) return GridVector::Down;
    if (input.GetKeyDown(KeyCode::A) || input.GetKeyDown(KeyCode::Left)) return GridVector::Left;
    if (input.GetKeyDown(KeyCode::D) || input.GetKeyDown(KeyCode::Right)) return GridVector::Right;
    return std::nullopt;
  }
  // Judged at release, on the whole drag: screen y grows upward like the field's rows.
  std::optional<GridVector> SwipeDirection(const PointerEventData& e) const {
    const glm::vec2 drag = e.position - e.pressPosition;
    const float dpi = state_->services.screen ? state_->services.screen->Dpi() : kFallbackDpi;
    if (std::hypot(drag.x, drag.y) < kSwipeInches * dpi) return std::nullopt;
    if (std::abs(drag.x) >= std::abs(drag.y)) return drag.x > 0 ? GridVector::Right : GridVector::Left;
    return drag.y > 0 ? GridVector::Up : GridVector::Down;
  }

  std::shared_ptr<DemoScene::State> state_;
  std::optional<GridVector> pending_;
  std::optional<GridVector> swipe_;  // released since the last update
  ScopedConnection down_;
  ScopedConnection up_;
};

// Waits the pause after a solved level, then opens the next one.
Task<> NextLevelAfterPause(std::shared_ptr<DemoScene::State> state, CancellationToken token) {
  auto wait = Delay(kNextLevelPause, Clock::Scaled, token);
  co_await wait;
  if (token.IsCancellationRequested()) co_return;
  state->OpenLevel(state->levelIndex + 1);
}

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

void BuildCanvas(Scene& scene, DemoScene::State& state, std::function<void()> onButton) {
  Node& canvasNode = scene.CreateNode("Canvas");
  canvasNode.AddComponent<CanvasScaler>();
  canvasNode.AddComponent<Canvas>();

  RectTransform& panel = Place(scene, canvasNode, "Panel", {0.04f, 0.82f}, {0.96f, 0.97f});
  auto& panelImage = panel.GetNode().AddComponent<Image>();
  panelImage.shape = Image::Shape::RoundedRectangle;
  panelImage.cornerRadius = 24;
  panelImage.color = {1, 1, 1, 0.92f};
  panelImage.gradient = Gradient{{{0, {0.17f, 0.2f, 0.3f, 1}}, {1, {0.28f, 0.33f, 0.5f, 1}}}, Gradient::Direction::Vertical};
  state.title = &AddText(Place(scene, panel.GetNode(), "Title", {0, 0.55f}, {1, 1}), "Slide Paint", 80, {1, 1, 1, 1});
  state.title->outlineColor = {0.08f, 0.1f, 0.18f, 1};
  state.title->outlineWidth = 3;
  state.hint = &AddText(Place(scene, panel.GetNode(), "Hint", {0, 0.28f}, {1, 0.55f}), "", 40, {0.85f, 0.88f, 1, 1});
  state.note = &AddText(Place(scene, panel.GetNode(), "Note", {0, 0.04f}, {1, 0.28f}), kNoteText, 32,
                        {0.7f, 0.74f, 0.88f, 1});

  RectTransform& counter = Place(scene, canvasNode, "Coins", {0.72f, 0.76f}, {0.94f, 0.81f});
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
  auto* s = &state;
  state.arrivals = attractor.Attractor().ParticleArrived.Connect([s] {
    ++s->coins;
    s->counter->SetText(std::to_string(s->coins));
    if (s->source && s->coin) s->source->PlayOneShot(s->coin, 0.4f);
  });
}


}  // namespace

void DemoScene::State::OpenLevel(int index) {
  pause.Cancel();
  pause = CancellationTokenSource();
  advancing = false;
  gameOver = {};
  ballAdded = {};
  if (session) session->model.Dispose();
  session.reset();
  floorTiles.clear();
  shownEmptyCells = -1;
  if (field) scene->Destroy(*field);
  field = nullptr;
  if (!config) return;

  const auto& levels = config->Settings().Levels();
  if (levels.empty()) return;
  index = ListIndex(index);
  levelIndex = index;
  const auto& entry = levels[static_cast<std::size_t>(index)];
  auto parsed = entry.Asset.ReadError.empty() ? BW::Gameplay::ParseLevel(entry.Asset.Text, entry.Asset.Name)
                                              : BW::Gameplay::LevelParseResult{std::nullopt, entry.Asset.ReadError};
  if (!parsed.Ok()) {
    // One broken file must not end the run: say which, and go on to the next level.
    LogError("Level " + std::to_string(index + 1) + " is skipped: " + parsed.error);
    loadError = parsed.error;
    if (index + 1 < static_cast<int>(levels.size())) {  // the loop is not retried
      // The player is on the next level now; a restart must open it, not the one solved before.
      MoveProgressOn();
      if (services.onLevelSkipped) services.onLevelSkipped(progressIndex);
      OpenLevel(index + 1);
    }
    return;
  }
  loadError.clear();
  session = std::make_shared<Session>(std::move(*parsed.level),
                                      BW::Gameplay::GameModelInitData{index, BW::Gameplay::LevelCategory::Regular, entry.Marker},
                                      BW::Gameplay::GameModelServices{random, FrameLoop::Current(), options},
                                      *FrameLoop::Current());
  gameOver = session->model.GameOver.Connect([this] { OnSolved(); });
  BuildField();
  session->model.Start();
}

void DemoScene::State::OnSolved() {
  if (advancing) return;
  advancing = true;
  ++completed;
  MoveProgressOn();
  if (services.onLevelCompleted) services.onLevelCompleted(levelIndex);
  ShowSaveProblem();
  if (coinBurst) coinBurst->Play();
  NextLevelAfterPause(shared_from_this(), pause.Token()).Forget();
}

void DemoScene::State::ShowSaveProblem() {
  const std::string problem = services.saveProblem ? services.saveProblem() : std::string();
  if (problem == shownSaveProblem || !note) return;
  shownSaveProblem = problem;
  note->SetText(problem.empty() ? kNoteText : "Progress can't be saved: " + problem);
}

void DemoScene::State::BuildField() {
  const auto& model = session->model;
  const auto& level = model.Level();
  const float cell = std::min({kFieldWidth / level.Width(), kFieldDepth / level.Height(), kMaxCellSize});
  field = &scene->CreateNode("Field");
  field->SetLocalScale({cell, cell, cell});
  field->SetLocalPosition(kFieldCentre);

  auto floorMesh = MeshBuilder::Plane({0.94f, 0.94f}, "FloorCell");
  auto wallMesh = MeshBuilder::Box({1, 0.6f, 1}, "Wall");
  auto wallMaterial = Colored(kWallColor);
  const auto& cells = model.State().Cells();
  // The grout between floor cells.
  auto& base = scene->CreateNode("Base", field);
  base.AddComponent<MeshRenderer>(MeshBuilder::Plane({static_cast<float>(level.Width()), static_cast<float>(level.Height())}),
                                  Colored({0.75f, 0.72f, 0.68f, 1}));
  base.SetLocalPosition({0, -0.01f, 0});
  for (int y = 0; y < cells.Height(); ++y) {
    for (int x = 0; x < cells.Width(); ++x) {
      const GridVector at{x, y};
      if (IsFloor(cells.At(x, y))) {
        Node& node = scene->CreateNode("Cell", field);
        auto& renderer = node.AddComponent<MeshRenderer>(floorMesh, Colored(kFloorColor));
        node.SetLocalPosition(CellPosition(at));
        floorTiles.emplace_back(at, &renderer);
      } else {
        Node& node = scene->CreateNode("Wall", field);
        node.AddComponent<MeshRenderer>(wallMesh, wallMaterial);
        node.SetLocalPosition(CellPosition(at) + glm::vec3(0, 0.3f, 0));
      }
    }
  }

  // Tiles are flat marks on their cells, one colour per kind.
  auto markMesh = MeshBuilder::Plane({0.5f, 0.5f}, "TileMark");
  auto mark = [&](GridVector at, glm::vec4 color, const char* name) {
    Node& node = scene->CreateNode(name, field);
    node.AddComponent<MeshRenderer>(markMesh, Colored(color, ShaderKind::Unlit));
    node.SetLocalPosition(CellPosition(at) + glm::vec3(0, 0.02f, 0));
  };
  for (const auto& at : level.StickyTiles) mark(at, {0.55f, 0.35f, 0.75f, 1}, "Sticky");
  for (const auto& at : level.CornerTiles) mark(at, {0.95f, 0.55f, 0.15f, 1}, "Corner");
  for (const auto& at : level.ButtonTiles) mark(at, {0.85f, 0.25f, 0.2f, 1}, "Button");
  for (const auto& portal : level.PortalTiles) mark(portal.Position, {0.2f, 0.7f, 0.85f, 1}, "Portal");
  for (const auto& at : level.X3Tiles) mark(at, {1, 0.8f, 0.2f, 1}, "X3");
  if (auto key = model.KeyPosition()) mark(*key, {1, 0.85f, 0.1f, 1}, "Key");

  auto ballMesh = MeshBuilder::Sphere(0.4f, 16, 24, "Ball");
  auto ballMaterial = Colored(kBallColor);
  auto addBall = [this, ballMesh, ballMaterial](std::shared_ptr<BW::Gameplay::BallModel> model) {
    Node& ball = scene->CreateNode("Ball", field);
    ball.AddComponent<MeshRenderer>(ballMesh, ballMaterial);
    auto& view = ball.AddComponent<BallView>(
        std::move(model), options, [this](GridVector at) { return CellPosition(at); },
        [this](glm::vec3 where) {
          if (sparks) {
            sparks->GetNode().SetPosition(field->TransformPoint(where));
            sparks->Play();
          }
          if (source && hit) source->PlayOneShot(hit, 0.6f);
        });
    Node& trailNode = scene->CreateNode("Trail", &ball);
    auto& trail = trailNode.AddComponent<TrailRenderer>();
    trail.GetTrail().SetTime(0.5f);
    trail.GetTrail().SetWidths(0.6f, 0.1f);
    trail.GetTrail().SetColors({0.9f, 0.2f, 0.35f, 0.8f}, {1, 0.6f, 0.7f, 0.2f});
    trailNode.SetLocalPosition({0, -0.35f, 0});
    view.SetTrail(&trail);
  };
  for (const auto& ball : model.Balls()) addBall(ball);
  ballAdded = session->model.BallAdded.Connect([addBall, this](BW::Gameplay::BallModel& added) {
    for (const auto& ball : session->model.Balls())
      if (ball.get() == &added) addBall(ball);
  });
  Refresh();
}

void DemoScene::State::Refresh() {
  if (!session) {
    title->SetText("Slide Paint");
    hint->SetText(loadError.empty() ? "No level to play" : loadError);
    progress->fillAmount = 0;
    return;
  }
  // Painting only ever turns empty cells into painted ones, so the floor needs colouring again only
  // when the count of empty cells has moved.
  if (const int empty = session->model.State().LeftEmptyCells(); empty != shownEmptyCells) {
    shownEmptyCells = empty;
    const auto& cells = session->model.State().Cells();
    for (auto& [at, renderer] : floorTiles)
      renderer->GetMaterial()->color = cells.At(at.x, at.y) == FieldCell::Filled ? kPaintColor : kFloorColor;
  }
  const int count = static_cast<int>(config->Settings().Levels().size());
  title->SetText("Level " + std::to_string(levelIndex + 1) + (advancing ? " complete!" : " of " + std::to_string(count)));
  hint->SetText("Swipe or W/A/S/D to slide, R to restart");
  progress->fillAmount = floorTiles.empty() ? 0 : static_cast<float>(PaintedCells()) / static_cast<float>(floorTiles.size());
}

DemoScene::DemoScene(Scene& scene, Services services) : state_(std::make_shared<State>()) {
  State& s = *state_;
  s.scene = &scene;
  s.services = std::move(services);
  if (s.services.audio) {
    s.source = s.services.audio->CreateSource();
    for (auto& clip : ClipSynth::DefaultSet()) {
      if (clip->Name() == "hit") s.hit = clip;
      if (clip->Name() == "coin") s.coin = clip;
    }
  }
  BuildCanvas(scene, s, s.services.onButton);

  Node& cameraNode = scene.CreateNode("Main Camera");
  auto& camera = cameraNode.AddComponent<SceneCamera>();
  camera.GetCamera().SetOrthographic(true);
  camera.GetCamera().SetOrthographicSize(9.529482f);  // the game camera's framing at distance 20
  camera.GetCamera().SetClipPlanes(0.3f, 40);
  camera.GetCamera().SetClearColor({0.93f, 0.9f, 0.86f, 1});
  // Tilted 75 degrees; standing back by 20 / tan(75) keeps the floor's centre in the middle.
  cameraNode.SetPosition({0, 20, -5.359f});
  cameraNode.SetRotation(EulerDegrees(75, 0, 0));

  Node& lightNode = scene.CreateNode("Directional Light");
  lightNode.AddComponent<LightSource>().Light().color = {1, 0.97f, 0.92f, 1};
  lightNode.SetRotation(EulerDegrees(55, -30, 0));

  const ParticleSettings sparks{.duration = 0.3f,
                                .startLifetime = {0.3f, 0.6f},
                                .startSpeed = {1.5f, 3.0f},
                                .startSize = {0.15f, 0.3f},
                                .startColor = {1, 0.8f, 0.2f, 1},
                                .gravityModifier = 0.3f,
                                .bursts = {{0, 12, 1, 0}},
                                .shape = ParticleShape::Sphere};
  auto& emitter = scene.CreateNode("Sparks").AddComponent<ParticleEmitter>(sparks);
  emitter.SetPlayOnEnable(false);
  emitter.Stop(true);
  s.sparks = &emitter;

  scene.CreateNode("Player").AddComponent<PlayerInput>(state_);

  auto read = BW::Gameplay::ReadLevelsConfigListFromFolder(s.services.levelsRoot);
  for (const auto& error : read.errors) LogError(error);
  s.config = read.list.GetOrderSettings(BW::Gameplay::LevelsConfigId::Default);
  if (!s.config) s.loadError = "No levels could be read from " + (s.services.levelsRoot / "levels_configs.json").string();
  s.progressIndex = std::max(0, s.services.startLevel);
  s.OpenLevel(s.services.startLevel);
  s.ShowSaveProblem();
  s.Refresh();
}

DemoScene::~DemoScene() {
  state_->pause.Cancel();
  if (state_->session) state_->session->model.Dispose();
}

int DemoScene::LevelIndex() const { return state_->levelIndex; }
int DemoScene::LevelCount() const {
  return state_->config ? static_cast<int>(state_->config->Settings().Levels().size()) : 0;
}
int DemoScene::FloorCells() const { return state_->FloorCells(); }
int DemoScene::PaintedCells() const { return state_->PaintedCells(); }
int DemoScene::LevelsCompleted() const { return state_->completed; }
int DemoScene::MovesDone() const { return state_->session ? state_->session->model.State().MovesDone() : 0; }
std::string DemoScene::PanelText() const {
  return state_->title->GetText() + "\n" + state_->hint->GetText() + "\n" + state_->note->GetText();
}

}  // namespace demo
