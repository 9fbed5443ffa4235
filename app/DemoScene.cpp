#include "DemoScene.h"

#include <cmath>
#include <string>

#include "engine/audio/ClipSynth.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SceneCamera.h"
#include "engine/render/SceneCollector.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Math.h"
#include "engine/scene/Node.h"

namespace demo {

using namespace engine;

struct DemoScene::State {
  std::shared_ptr<AudioSystem> audio;
  std::shared_ptr<AudioSource> source;
  std::shared_ptr<AudioClip> hit;
  int corners = 0;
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

DemoScene::DemoScene(Scene& scene, std::shared_ptr<AudioSystem> audio) : scene_(scene), state_(std::make_shared<State>()) {
  state_->audio = std::move(audio);
  if (state_->audio) {
    state_->source = state_->audio->CreateSource();
    state_->hit = ClipSynth::Tone("hit", {Waveform::Sine, 180, 90, 0.14f, 0.001f, 0.12f, 0.5f, 0});
  }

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

  ParticleSettings sparks;
  sparks.shape = ParticleShape::Sphere;
  sparks.startSpeed = {1.5f, 3.5f};
  sparks.startLifetime = {0.4f, 0.8f};
  sparks.startSize = {0.25f, 0.45f};
  sparks.startColor = {1, 0.8f, 0.2f, 1};
  sparks.gravityModifier = 0.3f;
  sparks.bursts = {{0, 24, 1, 0}};
  sparks.duration = 0.5f;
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
    if (state->source) state->source->PlayOneShot(state->hit, 0.6f);
  });
  Node& trailNode = scene.CreateNode("Trail", &ball);
  auto& trail = trailNode.AddComponent<TrailRenderer>();
  trail.GetTrail().SetTime(0.8f);
  trail.GetTrail().SetWidths(0.7f, 0.1f);
  trail.GetTrail().SetColors({0.9f, 0.2f, 0.35f, 0.8f}, {1, 0.6f, 0.7f, 0.2f});
  trailNode.SetLocalPosition({0, -0.45f, 0});
}

int DemoScene::CornersReached() const { return state_->corners; }

void DemoScene::BuildFrame(RenderFrame& frame, int widthPx, int heightPx) {
  SceneCollector::Collect(scene_, frame, widthPx, heightPx);
  const float w = static_cast<float>(widthPx), h = static_cast<float>(heightPx);
  const auto rect = [](glm::vec2 min, glm::vec2 max) {
    UiDrawCommand c;
    c.corners[0] = min;
    c.corners[1] = {min.x, max.y};
    c.corners[2] = max;
    c.corners[3] = {max.x, min.y};
    return c;
  };
  UiDrawCommand panel = rect({0.06f * w, 0.83f * h}, {0.94f * w, 0.96f * h});
  panel.color = {0.17f, 0.2f, 0.3f, 0.92f};
  panel.gradientTo = glm::vec4(0.28f, 0.33f, 0.5f, 0.92f);
  panel.cornerRadius = 0.02f * w;
  UiDrawCommand title = rect({0.06f * w, 0.89f * h}, {0.94f * w, 0.96f * h});
  title.kind = UiDrawCommand::Kind::Text;
  title.text = "Slide Paint";
  title.fontSize = 0.05f * h;
  UiDrawCommand note = rect({0.06f * w, 0.83f * h}, {0.94f * w, 0.89f * h});
  note.kind = UiDrawCommand::Kind::Text;
  note.text = "Engine demo: the game screen is not built yet";
  note.fontSize = 0.022f * h;
  note.color = {0.85f, 0.88f, 1, 1};
  UiDrawCommand bar = rect({0.1f * w, 0.05f * h}, {0.9f * w, 0.08f * h});
  bar.color = {0.3f, 0.8f, 0.45f, 1};
  bar.fill = UiFill::Horizontal;
  bar.fillAmount = static_cast<float>(std::fmod(scene_.Roots().empty() ? 0.0 : CornersReached() / 8.0, 1.0));
  bar.cornerRadius = 0.015f * h;
  frame.ui.insert(frame.ui.end(), {panel, title, note, bar});
}

}  // namespace demo
