#include "DemoScene.h"

#include <cmath>
#include <string>

#include "engine/audio/ClipSynth.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/LightSource.h"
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

namespace demo {

using namespace engine;

struct DemoScene::State {
  std::shared_ptr<AudioSystem> audio;
  std::shared_ptr<AudioSource> source;
  std::shared_ptr<AudioClip> hit;
  std::shared_ptr<AudioClip> coin;
  int corners = 0;
  int coins = 0;
  Image* progress = nullptr;
  Text* counter = nullptr;
  ParticleEmitter* coinBurst = nullptr;
  ScopedConnection arrivals;
  ScopedConnection clicks;
};

namespace {

// Rolls its node round a square, one side per second, and bursts sparks at every corner.
class BallRoller : public Component {
 public:
  BallRoller(ParticleEmitter* sparks, std::shared_ptr<void> state, std::function<void()> onCorner)
      : sparks_(sparks), state_(std::move(state)), onCorner_(std::move(onCorner)) {}

 protected:
  void Update(const FrameTime& time) override {
    const float half = 3;
    const glm::vec3 corners[4] = {{-half, 0.5f, -half}, {-half, 0.5f, half}, {half, 0.5f, half}, {half, 0.5f, -half}};
    const double t = time.time;
    const int side = static_cast<int>(std::floor(t)) % 4;
    const float f = static_cast<float>(t - std::floor(t));
    const glm::vec3 from = corners[side], to = corners[(side + 1) % 4];
    GetNode().SetPosition(from + (to - from) * f);
    GetNode().SetRotation(EulerDegrees(static_cast<float>(t) * 360, 0, 0));
    if (side != lastSide_) {
      lastSide_ = side;
      sparks_->GetNode().SetPosition(from);
      sparks_->Play();
      if (onCorner_) onCorner_();
    }
  }

 private:
  ParticleEmitter* sparks_;
  std::shared_ptr<void> state_;
  std::function<void()> onCorner_;
  int lastSide_ = -1;
};

}  // namespace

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

  RectTransform& panel = Place(scene, canvasNode, "Panel", {0.06f, 0.83f}, {0.94f, 0.96f});
  auto& panelImage = panel.GetNode().AddComponent<Image>();
  panelImage.shape = Image::Shape::RoundedRectangle;
  panelImage.cornerRadius = 24;
  panelImage.color = {1, 1, 1, 0.92f};
  panelImage.gradient = Gradient{{{0, {0.17f, 0.2f, 0.3f, 1}}, {1, {0.28f, 0.33f, 0.5f, 1}}}, Gradient::Direction::Vertical};
  AddText(Place(scene, panel.GetNode(), "Title", {0, 0.45f}, {1, 1}), "Slide Paint", 96, {1, 1, 1, 1});
  AddText(Place(scene, panel.GetNode(), "Note", {0, 0}, {1, 0.45f}), "Engine demo: the game screen is not built yet", 40,
          {0.85f, 0.88f, 1, 1});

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

DemoScene::DemoScene(Scene& scene, std::shared_ptr<AudioSystem> audio, std::function<void()> onButton)
    : scene_(scene), state_(std::make_shared<State>()) {
  state_->audio = std::move(audio);
  if (state_->audio) {
    state_->source = state_->audio->CreateSource();
    for (auto& clip : ClipSynth::DefaultSet()) {
      if (clip->Name() == "hit") state_->hit = clip;
      if (clip->Name() == "coin") state_->coin = clip;
    }
  }
  BuildCanvas(scene, *state_, std::move(onButton));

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

  auto floorMaterial = std::make_shared<Material>();
  floorMaterial->texture = Texture::GridCell(64, 3, {0.75f, 0.72f, 0.68f, 1}, {0.98f, 0.96f, 0.93f, 1});
  floorMaterial->textureScale = {8, 8};
  scene.CreateNode("Floor").AddComponent<MeshRenderer>(MeshBuilder::Plane({8, 8}), floorMaterial);

  auto ringMaterial = std::make_shared<Material>();
  ringMaterial->color = {0.36f, 0.55f, 0.78f, 1};
  scene.CreateNode("Background").AddComponent<MeshRenderer>(MeshBuilder::Ring(6, 9, 48, "Background"), ringMaterial);

  auto wallMaterial = std::make_shared<Material>();
  wallMaterial->color = {0.3f, 0.32f, 0.4f, 1};
  Node& wall = scene.CreateNode("Wall");
  wall.AddComponent<MeshRenderer>(MeshBuilder::Box({2, 1, 2}), wallMaterial);
  wall.SetPosition({0, 0.5f, 0});

  auto arrowMaterial = std::make_shared<Material>();
  arrowMaterial->shader = ShaderKind::Unlit;
  arrowMaterial->color = {1, 0.55f, 0.1f, 1};
  Node& arrow = scene.CreateNode("Arrow");
  arrow.AddComponent<MeshRenderer>(MeshBuilder::Arrow(2.5f, 0.3f, 0.8f, 0.9f), arrowMaterial);
  arrow.SetPosition({-1, 0.02f, -2});
  arrow.SetRotation(EulerDegrees(0, 90, 0));

  const ParticleSettings sparks{.duration = 0.5f,
                                .startLifetime = {0.4f, 0.8f},
                                .startSpeed = {1.5f, 3.5f},
                                .startSize = {0.25f, 0.45f},
                                .startColor = {1, 0.8f, 0.2f, 1},
                                .gravityModifier = 0.3f,
                                .bursts = {{0, 24, 1, 0}},
                                .shape = ParticleShape::Sphere};
  Node& sparkNode = scene.CreateNode("Sparks");
  auto& emitter = sparkNode.AddComponent<ParticleEmitter>(sparks);
  emitter.SetPlayOnEnable(false);

  auto ballMaterial = std::make_shared<Material>();
  ballMaterial->color = {0.9f, 0.2f, 0.35f, 1};
  Node& ball = scene.CreateNode("Ball");
  ball.AddComponent<MeshRenderer>(MeshBuilder::Sphere(0.5f, 16, 24, "Ball"), ballMaterial);
  auto state = state_;
  ball.AddComponent<BallRoller>(&emitter, state_, [state] {
    ++state->corners;
    if (state->source && state->hit) state->source->PlayOneShot(state->hit, 0.6f);
    state->progress->fillAmount = static_cast<float>(state->corners % 9) / 8.0f;
    if (state->corners % 4 == 0) state->coinBurst->Play();
  });
  Node& trailNode = scene.CreateNode("Trail", &ball);
  auto& trail = trailNode.AddComponent<TrailRenderer>();
  trail.GetTrail().SetTime(0.8f);
  trail.GetTrail().SetWidths(0.7f, 0.1f);
  trail.GetTrail().SetColors({0.9f, 0.2f, 0.35f, 0.8f}, {1, 0.6f, 0.7f, 0.2f});
  trailNode.SetLocalPosition({0, -0.45f, 0});
}

int DemoScene::CornersReached() const { return state_->corners; }
int DemoScene::CoinsCollected() const { return state_->coins; }

}  // namespace demo
