#include "screen/ball/BallView.h"

#include <gtest/gtest.h>

#include "engine/random/EngineRandom.h"
#include "engine/tween/TweenManager.h"
#include "gameplay/GameModel.h"
#include "gameplay/LevelText.h"

namespace BW::Screen {
namespace {

using Gameplay::GridVector;

// Keeps the calls in order. Those that come without a duration are stored with -1, which no slide
// can have.
class RecordingFeedback final : public IFeedbackService {
 public:
  struct Call {
    FeedbackType type;
    float duration;
    bool operator==(const Call&) const = default;
  };
  std::vector<Call> calls;
  void Feedback(FeedbackType type, engine::CancellationToken) override { calls.push_back({type, -1}); }
  void Feedback(FeedbackType type, engine::Node&) override { calls.push_back({type, -1}); }
  void Feedback(FeedbackType type, float duration) override { calls.push_back({type, duration}); }
  void ButtonClickInvariantFeedback() override {}
  void SetBallHitSounds(std::vector<Sound>) override {}
};

// Changing a look here raises nothing: a test must raise BallChanged or PaintChanged itself, so it
// can check enabling and following a signal apart. An empty look reads as no skin chosen.
class FakeSkins final : public IBallSkins {
 public:
  std::optional<BallSkinLook> ball;
  std::optional<PaintSkinLook> paint;
  const BallSkinLook* CurrentBall() const override { return ball ? &*ball : nullptr; }
  const PaintSkinLook* CurrentPaint() const override { return paint ? &*paint : nullptr; }
};

// One ball view on a level picture, under a field root that is not at the origin, on the stepped
// clock with tweens. The paint skin's particles are templates that only count where they appear.
struct BallRig {
  engine::FrameLoop loop;
  engine::TweenManager tweens{loop};
  std::shared_ptr<ServiceMenu::DebugOptions> options = std::make_shared<ServiceMenu::DebugOptions>();
  std::unique_ptr<Gameplay::GameModel> model;
  std::unique_ptr<Gameplay::SlideDriver> driver;
  engine::Scene scene;
  std::shared_ptr<RecordingFeedback> feedback = std::make_shared<RecordingFeedback>();
  FakeSkins skins;
  std::vector<engine::Ref<engine::Node>> dustNodes, explosionNodes;
  engine::Node* field = nullptr;
  std::shared_ptr<engine::Mesh> ballMesh = std::make_shared<engine::Mesh>("Ball");
  BallView view;

  // Only the first ball gets a view and nothing listens for added ones, so a picture with an x3
  // tile would show just that ball.
  explicit BallRig(const std::vector<std::string>& picture, glm::vec3 baseScale = glm::vec3(1)) {
    auto templates = std::make_shared<engine::TemplateRegistry>();
    templates->Register("FX/Dust", [this](engine::Node& n, const engine::InstantiateArgs&) { dustNodes.push_back(n.GetRef()); });
    templates->Register("FX/Explosion",
                        [this](engine::Node& n, const engine::InstantiateArgs&) { explosionNodes.push_back(n.GetRef()); });
    scene.SetTemplates(templates);
    skins.paint = PaintSkinLook{{1, 0, 0, 1}, nullptr, "FX/Dust", "FX/Explosion"};
    model = std::make_unique<Gameplay::GameModel>(Gameplay::LevelFromText(picture), Gameplay::GameModelInitData{},
                                                  Gameplay::GameModelServices{std::make_shared<engine::EngineRandom>(1), &loop, options});
    driver = std::make_unique<Gameplay::SlideDriver>(*model, loop, options);
    scene.Attach(loop);
    field = &scene.CreateNode("Field");
    // Off the origin so that a mix-up of local and world positions shows: cell (1, 1) is at (11,
    // -0.5, 21) in the world.
    field->SetPosition({10, 0, 20});
    // The shine material has to be given, since without it SpawnBallView adds no switcher for the
    // shine's colour.
    BallViewServices services{options, &skins, feedback, ballMesh, nullptr, nullptr, std::make_shared<engine::Material>()};
    // The template's squash node keeps its own rest scale.
    view = SpawnBallView(scene, field, *model->Balls()[0], *driver, services);
    view.squash->SetLocalScale(baseScale);
    // Enables the effects again with the new rest scale in place, as they were built before it was
    // set.
    view.effects->SetEnabled(false);
    view.effects->SetEnabled(true);
    model->Start();
  }
  Gameplay::BallModel& Ball() { return *model->Balls()[0]; }
  // A node that is gone gives -1000 on each axis, a place no test expects, so it fails the
  // comparison instead of being dereferenced.
  static std::vector<glm::vec3> Places(const std::vector<engine::Ref<engine::Node>>& nodes) {
    std::vector<glm::vec3> out;
    for (const auto& n : nodes) out.push_back(n ? n->Position() : glm::vec3(-1000));
    return out;
  }
  void Run(double seconds, double dt = 0.01) {
    // The margin keeps rounding in the summed steps from adding one more: 0.23 s is 23 steps of
    // 0.01. A time between two steps is rounded up.
    for (double t = 0; t < seconds - 1e-9; t += dt) loop.Step(dt);
  }
};

void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3);
  EXPECT_NEAR(actual.y, expected.y, 1e-3);
  EXPECT_NEAR(actual.z, expected.z, 1e-3);
}

// Halfway through the squash the in-out ease is exactly halfway to its target: stretched along
// the slide, thinned across it; once it has faded out the ball is back at its rest scale.
TEST(BallEffects, SlideStretchesAlongItsAxis) {
  // Targets are the default bounce times the rest scale: 3 x 2 = 6 along the slide, 0.515 x 2 =
  // 1.03 across it, and y keeps its 2.
  const struct {
    const char* name;
    GridVector direction;
    glm::vec3 target;  // for a rest scale of 2
  } cases[] = {
      {"right: along x", GridVector::Right, {6, 2, 1.03f}},
      {"left: along x", GridVector::Left, {6, 2, 1.03f}},
      {"up: along z", GridVector::Up, {1.03f, 2, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BallRig rig({"###########", "#.........#", "#.........#", "#....S....#", "###########"}, glm::vec3(2));
    float duration = 0;
    // The length is taken from the signal because the slides differ: four cells to either side,
    // two upwards.
    auto started = rig.Ball().MoveTweenStarted.Connect([&](GridVector, GridVector, float d) { duration = d; });
    rig.model->MoveBall(c.direction);
    // One step of exactly half the slide lands on its middle: (2 + 6) / 2 = 4 along the motion, (2
    // + 1.03) / 2 = 1.515 across it.
    rig.loop.Step(duration / 2);
    ExpectNear(rig.view.squash->LocalScale(), (glm::vec3(2) + c.target) / 2.0f);
    rig.loop.Step(duration / 2);
    rig.Run(0.5);
    ExpectNear(rig.view.squash->LocalScale(), glm::vec3(2));
  }
}

TEST(BallEffects, DustWhileSlidingThenExplosionAndShineWhereItEnds) {
  for (const bool shine : {true, false}) {
    SCOPED_TRACE(shine ? "shine on" : "shine off");
    BallRig rig({"#############", "#S..........#", "#############"});
    // Set after the view is built, so the effects have to read the option later than that to pass
    // both rounds.
    rig.options->SetBallShine(shine);
    EXPECT_EQ(rig.view.shine->LocalScale(), glm::vec3(0));
    rig.model->MoveBall(GridVector::Right);  // 10 cells: 0.2256 s
    ASSERT_EQ(rig.dustNodes.size(), 1u);     // the first puff at once, where the ball starts
    ExpectNear(BallRig::Places(rig.dustNodes)[0], glm::vec3(11, -0.5f, 21));
    // Outside the ball's tree, so the puff stays put as the ball slides on.
    EXPECT_EQ(rig.dustNodes[0]->Parent(), nullptr);
    rig.Run(0.23);
    EXPECT_EQ(rig.dustNodes.size(), 3u);  // then at 0.1 s and 0.2 s, and none after the end
    // Expected in both rounds: the option turns off the flare, not the dust or the explosion.
    ASSERT_EQ(rig.explosionNodes.size(), 1u);
    ExpectNear(BallRig::Places(rig.explosionNodes)[0], glm::vec3(21, -0.5f, 21));
    rig.Run(0.2);
    ExpectNear(rig.view.shine->LocalScale(), glm::vec3(shine ? 10.0f : 0.0f));
    rig.Run(2.0);
    ExpectNear(rig.view.shine->LocalScale(), glm::vec3(0));
    EXPECT_EQ(rig.dustNodes.size(), 3u);
  }
}

TEST(BallEffects, BounceConfigFallsBackToTheDefault) {
  BallRig rig({"####", "#S.#", "####"});
  BallBounceConfig soft;
  soft.Max = 1.5f;
  rig.view.effects->SetBounceConfig(soft);
  EXPECT_EQ(rig.view.effects->BounceConfig().Max, 1.5f);
  rig.view.effects->SetBounceConfig(std::nullopt);
  EXPECT_EQ(rig.view.effects->BounceConfig().Max, 3.0f);
  EXPECT_EQ(rig.view.effects->BounceConfig().Min, 0.515f);
}

// The hit comes from MoveCompleted, once for the whole move, so the corner's two slides give two
// BallMove calls and a single BallHit.
TEST(BallSounds, MoveForItsDurationThenHitOrSticky) {
  const struct {
    const char* name;
    std::vector<std::string> picture;
    std::vector<FeedbackType> types;
  } cases[] = {
      {"plain stop", {"######", "#S...#", "######"}, {FeedbackType::BallMove, FeedbackType::BallHit}},
      {"sticky stop", {"######", "#S.T.#", "######"}, {FeedbackType::BallMove, FeedbackType::TileSticky}},
      {"corner: two slides, one hit", {"#####", "#S.C#", "###.#", "#####"},
       {FeedbackType::BallMove, FeedbackType::BallMove, FeedbackType::BallHit}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BallRig rig(c.picture);
    std::vector<float> durations;
    auto started = rig.Ball().MoveTweenStarted.Connect([&](GridVector, GridVector, float d) { durations.push_back(d); });
    rig.model->MoveBall(GridVector::Right);
    rig.Run(1.0);
    std::vector<FeedbackType> types;
    for (const auto& call : rig.feedback->calls) types.push_back(call.type);
    EXPECT_EQ(types, c.types);
    ASSERT_FALSE(durations.empty());
    EXPECT_EQ(rig.feedback->calls[0].duration, durations[0]);
  }
}

// At a portal the ribbon drawn so far stays behind to fade, a new one starts at the exit, and the
// ball pops out from nothing.
TEST(BallTrail, PortalJumpLeavesTheRibbonAndStartsANewOne) {
  BallRig rig({"#######", "#S.1###", "###.###", "###1..#", "#######"});
  rig.Run(0.05);
  engine::TrailRenderer* first = rig.view.trail->Current();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->Emitting());
  EXPECT_EQ(first->GetNode().Parent(), rig.view.root);
  // The drawing copy is named "Trail (copy)", so this name finds the template.
  const engine::TrailRenderer* source = rig.view.root->Find("Trail")->GetComponent<engine::TrailRenderer>();
  EXPECT_FALSE(source->Emitting());

  // Starts at a value the test does not expect, so a handler that did not run cannot pass for a
  // scale of 0.
  glm::vec3 popAtJump{-1};
  auto jumped = rig.Ball().Translated.Connect([&] { popAtJump = rig.view.portal->LocalScale(); });
  rig.model->MoveBall(GridVector::Right);
  rig.Run(0.07);  // 2 cells to the portal (0.0505 s), then the exit
  // At 0.07 s the ball is still on its way from the exit at (3, 1); the model already gives the
  // cell where this slide ends.
  ASSERT_EQ(rig.Ball().Cell(), (GridVector{5, 1}));
  EXPECT_EQ(popAtJump, glm::vec3(0));
  engine::TrailRenderer* second = rig.view.trail->Current();
  ASSERT_NE(second, first);
  EXPECT_EQ(first->GetNode().Parent(), nullptr);  // left in the world where it was
  EXPECT_FALSE(first->Emitting());
  EXPECT_TRUE(second->Emitting());
  EXPECT_EQ(second->GetNode().Parent(), rig.view.root);
  rig.Run(0.2);
  ExpectNear(rig.view.portal->LocalScale(), glm::vec3(1));
  rig.Run(1.0);  // the old ribbon has faded and gone
  // The template and the second copy; the first has removed itself.
  EXPECT_EQ(rig.scene.FindComponents<engine::TrailRenderer>().size(), 2u);
}

TEST(SkinSwitchers, ApplyTheCurrentSkinAndEveryChange) {
  BallRig rig({"####", "#S.#", "####"});
  auto& defaultMesh = rig.ballMesh;
  auto skinMesh = std::make_shared<engine::Mesh>("Skin");
  auto material = std::make_shared<engine::Material>();
  auto trailMaterial = std::make_shared<engine::Material>();
  // Up to Squash and down to its first child, which is the Mesh node the renderer sits on.
  engine::Node& mesh = *rig.view.renderer->GetNode().Parent()->Child(0);
  auto& switcher = *rig.view.root->GetComponent<BallSkinSwitcher>();
  BallBounceConfig soft;
  soft.Max = 1.5f;
  rig.skins.ball = BallSkinLook{material, trailMaterial, skinMesh, glm::quat(0, 0, 1, 0), {0, 0.25f, 0}, soft};
  // No signal was raised for the new skin, so this checks that enabling applies the current one.
  switcher.SetEnabled(false);
  switcher.SetEnabled(true);
  EXPECT_EQ(rig.view.renderer->GetMaterial(), material);
  EXPECT_EQ(rig.view.renderer->GetMesh(), skinMesh);
  EXPECT_EQ(rig.view.trail->Current()->GetTrail().GetMaterial(), trailMaterial);
  EXPECT_EQ(mesh.LocalPosition(), glm::vec3(0, 0.25f, 0));
  EXPECT_EQ(rig.view.effects->BounceConfig().Max, 1.5f);

  // A skin with no mesh and no squash of its own gets the ball's.
  rig.skins.ball = BallSkinLook{material, trailMaterial, nullptr, glm::quat(1, 0, 0, 0), {}, std::nullopt};
  rig.skins.BallChanged();
  EXPECT_EQ(rig.view.renderer->GetMesh(), defaultMesh);
  EXPECT_EQ(rig.view.effects->BounceConfig().Max, 3.0f);

  // Disabled, it stops following the choice.
  switcher.SetEnabled(false);
  rig.skins.ball->Mesh = skinMesh;
  rig.skins.BallChanged();
  EXPECT_EQ(rig.view.renderer->GetMesh(), defaultMesh);

  // The shine follows the paint skin.
  const auto& shine = rig.view.shine->GetComponent<engine::MeshRenderer>()->GetMaterial();
  // Red is the rig's paint skin, picked up without any PaintChanged.
  EXPECT_EQ(shine->color, glm::vec4(1, 0, 0, 1));
  rig.skins.paint->BallShineColor = {0, 1, 0, 1};
  rig.skins.PaintChanged();
  EXPECT_EQ(shine->color, glm::vec4(0, 1, 0, 1));
  auto paintMaterial = std::make_shared<engine::Material>();
  rig.skins.paint->Material = paintMaterial;
  engine::MeshRenderer& paint = rig.scene.CreateNode("Paint").AddComponent<engine::MeshRenderer>();
  // Added after the skin was set, so it has to apply the material on its own, without a signal.
  rig.scene.CreateNode("PaintSkin").AddComponent<PaintSkinSwitcher>(&rig.skins, paint);
  EXPECT_EQ(paint.GetMaterial(), paintMaterial);
}

}  // namespace
}  // namespace BW::Screen
