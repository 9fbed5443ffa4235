/*
 * Builds the scene nodes that show tiles, keys, hint arrows and solver steps. The look methods
 * make only the visible nodes, so the level preview can use them without a model, while the create
 * methods put the same look under a new root and add the components that drive it. Build holds
 * back the root's lifecycle during this, so a view wakes with its parts in place. Meshes, base
 * materials and clips come from one Assets object shared by what the factory makes, which is why a
 * colour of one's own needs a material instance. CreateTileViews is the entry that covers a whole
 * game model.
 */
#include "screen/tiles/TileViewFactory.h"

#include "engine/anim/Animator.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "screen/field/FieldMeshes.h"

namespace BW::Screen {

using engine::Material;
using engine::Mesh;
using engine::MeshRenderer;
using engine::Node;
using engine::Scene;

namespace {

std::shared_ptr<Material> Colored(const char* name, glm::vec4 color, engine::ShaderKind shader = engine::ShaderKind::Lit) {
  auto material = std::make_shared<Material>();
  material->name = name;
  material->color = color;
  material->shader = shader;
  return material;
}

// The mesh and material are shared with other pieces, not copied. A null mesh leaves a bare node
// without a renderer, and the material is then ignored.
Node& Piece(Scene& scene, Node& parent, const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
           glm::vec3 position = glm::vec3(0), glm::vec3 scale = glm::vec3(1)) {
  Node& node = scene.CreateNode(name, &parent);
  if (mesh) node.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
  node.SetLocalPosition(position);
  node.SetLocalScale(scale);
  return node;
}

// The grid's y runs along the world's z, so cell (3, 2) lies at (3, 0, 2).
glm::vec3 CellToLocal(Gameplay::GridVector cell) {
  return {static_cast<float>(cell.x), 0.0f, static_cast<float>(cell.y)};
}

// Builds a template under `parent` with its lifecycle held back until it is whole, and hands back
// the view component the builder put on its root.
template <class View>
View& Build(Scene& scene, Node* parent, const char* name, glm::vec3 position,
            const std::function<void(Node&)>& build) {
  // The callback has to run before Instantiate returns, because it uses references to the caller's
  // locals and the view is looked up right after it.
  Node& root = scene.Instantiate([&](Node& node, const engine::InstantiateArgs&) {
    node.SetLocalPosition(position);
    build(node);
  }, name, parent);
  // The builder must have added a View to the root itself, not to a child; the pointer is not
  // checked.
  return *root.GetComponent<View>();
}

// The tracks find their target by the name "Ring", so the animator must sit on the node above it.
// Only x and z are scaled, which leaves the ring's height as it is.
std::shared_ptr<engine::AnimationClip> ScalePop(const char* name, float from, float to, float length) {
  auto clip = std::make_shared<engine::AnimationClip>(length, name);
  for (auto property : {engine::AnimationClip::Property::LocalScaleX, engine::AnimationClip::Property::LocalScaleZ})
    clip->AddTrack("Ring", property, engine::AnimationCurve::EaseInOut(0, from, length, to));
  return clip;
}

}  // namespace

// Made once per factory, so many tiles of a kind cost one mesh and one set of materials. Changing
// a material in here changes every piece that uses it.
struct TileViewFactory::Assets {
  std::shared_ptr<Mesh> sticky = FieldMeshes::StickyTile();
  std::shared_ptr<Mesh> corner = FieldMeshes::CornerTile();
  std::shared_ptr<Mesh> button = FieldMeshes::ButtonTile();
  std::shared_ptr<Mesh> portal = FieldMeshes::PortalTile();
  std::shared_ptr<Mesh> x3 = FieldMeshes::X3Tile();
  std::shared_ptr<Mesh> key = FieldMeshes::Key();
  std::shared_ptr<Mesh> strip = FieldMeshes::HintArrow();
  std::shared_ptr<Mesh> stepArrow = engine::MeshBuilder::Arrow(0.5f, 0.08f, 0.2f, 0.24f, "SolverStep");
  std::shared_ptr<Mesh> stepDot = engine::MeshBuilder::Sphere(0.08f, 6, 10, "SolverStepNone");

  std::shared_ptr<Material> stickyNormal = Colored("StickyNormal", {0.45f, 0.8f, 0.36f, 1});
  std::shared_ptr<Material> stickyPassed = Colored("StickyPassed", {0.27f, 0.52f, 0.25f, 1});
  std::shared_ptr<Material> corner_ = Colored("Corner", {0.98f, 0.62f, 0.2f, 1});
  std::shared_ptr<Material> buttonNormal = Colored("ButtonNormal", {0.92f, 0.3f, 0.3f, 1});
  std::shared_ptr<Material> buttonPassed = Colored("ButtonPassed", {0.96f, 0.62f, 0.25f, 1});
  std::shared_ptr<Material> buttonActivated = Colored("ButtonActivated", {0.3f, 0.85f, 0.45f, 1});
  std::shared_ptr<Material> portalRim = Colored("PortalRim", {1, 1, 1, 1});
  std::shared_ptr<Material> gold = Colored("Gold", {1, 0.8f, 0.2f, 1});
  // The arrow needs blending and a texture on top of what Colored sets, hence the function called
  // in place.
  std::shared_ptr<Material> arrow = [] {
    auto m = Colored("HintArrow", {0.2f, 0.55f, 1, 0.95f}, engine::ShaderKind::Unlit);
    m->blend = engine::BlendMode::Alpha;
    m->texture = engine::Texture::Chevrons(64, {1, 1, 1, 1}, "HintChevrons");
    return m;
  }();
  std::shared_ptr<Material> step = Colored("SolverStep", {0.2f, 0.5f, 1, 1}, engine::ShaderKind::Unlit);
  std::shared_ptr<engine::Texture> dot = engine::Texture::SoftDot(32, "PortalSpark");

  // Both clips end at scale 1, so the ring is back at its normal size when the animator returns to
  // idle. Entering grows it from 0.55 and leaving shrinks it from 1.35, each in a quarter of a
  // second.
  std::shared_ptr<engine::AnimationClip> enter = ScalePop("Enter", 0.55f, 1, 0.25f);
  std::shared_ptr<engine::AnimationClip> exit = ScalePop("Exit", 1.35f, 1, 0.25f);
};

TileViewFactory::TileViewFactory(TileViewServices services)
    : services_(std::move(services)), assets_(std::make_unique<Assets>()) {
  // Options are optional for the caller; without them the current debug options are used, so the
  // button views made later get those instead of null.
  if (!services_.options) services_.options = ServiceMenu::DebugOptions::Current();
}

// Defined here because destroying the assets needs the full type, which is declared above in this
// source and not in the header.
TileViewFactory::~TileViewFactory() = default;

engine::Node& TileViewFactory::StickyLook(Scene& scene, Node& parent) {
  Node& look = scene.CreateNode("Look", &parent);
  look.SetLocalPosition({0, services_.floorHeight, 0});
  // The order of these two children is a contract: CreateSticky takes them by index, and the index
  // is the number of StickyTile::State. Only the normal one starts active, so the look is also
  // right where no state view drives it.
  Piece(scene, look, "Normal", assets_->sticky, assets_->stickyNormal);
  Piece(scene, look, "Passed", assets_->sticky, assets_->stickyPassed).SetActive(false);
  return look;
}

StickyTile& TileViewFactory::CreateSticky(Scene& scene, Node* parent, std::shared_ptr<Gameplay::StickyTileModel> model) {
  // The position is read before the builder moves the model into the view; after that this pointer
  // is empty.
  const glm::vec3 at = CellToLocal(model->Position());
  return Build<StickyTile>(scene, parent, "StickyTile", at, [&](Node& root) {
    Node& look = StickyLook(scene, root);
    // The state view is added before the tile view because the latter takes its address and sets
    // the first state when it is enabled.
    auto& states = root.AddComponent<TileStateView>(std::vector<Node*>{look.Child(0), look.Child(1)});
    root.AddComponent<StickyTile>(std::move(model), &states);
  });
}

// Returns the node to turn, not the wedge. The wedge keeps its own quarter turn below it, so
// callers can set the rotation's angles outright without losing that correction.
engine::Node& TileViewFactory::CornerLook(Scene& scene, Node& parent) {
  Node& rotation = scene.CreateNode("Rotation", &parent);
  rotation.SetLocalPosition({0, services_.floorHeight, 0});
  // The mesh fills the cell's Down-and-Left corner; a quarter turn makes the look at 0 degrees the
  // Left-and-Up one the view's angles start from.
  Piece(scene, rotation, "Wedge", assets_->corner, assets_->corner_).SetLocalEulerAngles({0, 90, 0});
  return rotation;
}

CornerTile& TileViewFactory::CreateCorner(Scene& scene, Node* parent, std::shared_ptr<Gameplay::CornerTileModel> model) {
  const glm::vec3 at = CellToLocal(model->Position());
  return Build<CornerTile>(scene, parent, "CornerTile", at, [&](Node& root) {
    Node& rotation = CornerLook(scene, root);
    Node* wedge = rotation.Child(0);
    // A quick squash of the wedge toward its walls and back, as if the ball pushed it.
    auto& bounce = root.AddComponent<engine::TweenTimeline>();
    // The wedge pointer is captured by value, as the timeline calls this long after the builder's
    // locals are gone.
    auto scaleTo = [wedge](const glm::vec3& to, double duration) { return engine::DoScale(*wedge, to, duration); };
    auto& in = bounce.Add<engine::ValueTimelineItem<glm::vec3>>(scaleTo, glm::vec3(0.9f, 1.25f, 0.9f));
    in.duration = 0.07;
    in.ease = engine::Ease::OutQuad;
    auto& out = bounce.Add<engine::ValueTimelineItem<glm::vec3>>(scaleTo, glm::vec3(1));
    // The delay equals the squash's duration, so the way back begins where the squash ends. The
    // whole bounce takes 0.07 + 0.18 = 0.25.
    out.delay = 0.07;
    out.duration = 0.18;
    out.ease = engine::Ease::OutBack;
    root.AddComponent<CornerTile>(std::move(model), services_.feedback, &rotation, &bounce);
  });
}

engine::Node& TileViewFactory::ButtonLook(Scene& scene, Node& parent) {
  Node& look = scene.CreateNode("Look", &parent);
  look.SetLocalPosition({0, services_.floorHeight, 0});
  Node& cap = scene.CreateNode("Cap", &look);
  // As with the sticky tile, the child order gives the state numbers: 0 normal, 1 passed, 2
  // activated. A new state has to be added at the matching index here and in CreateButton.
  Piece(scene, cap, "Normal", assets_->button, assets_->buttonNormal);
  Piece(scene, cap, "Passed", assets_->button, assets_->buttonPassed).SetActive(false);
  Piece(scene, cap, "Activated", assets_->button, assets_->buttonActivated).SetActive(false);
  return look;
}

ButtonTile& TileViewFactory::CreateButton(Scene& scene, Node* parent, std::shared_ptr<Gameplay::ButtonTileModel> model) {
  const glm::vec3 at = CellToLocal(model->Position());
  return Build<ButtonTile>(scene, parent, "ButtonTile", at, [&](Node& root) {
    // ButtonLook returns the outer look, so the cap is fetched by name. Renaming it there would
    // make this dereference null.
    Node& cap = *ButtonLook(scene, root).Find("Cap");
    auto& states = root.AddComponent<TileStateView>(std::vector<Node*>{cap.Child(0), cap.Child(1), cap.Child(2)});
    root.AddComponent<ButtonTile>(std::move(model), services_.options, services_.feedback, &states, &cap);
  });
}

// The rim's node must stay named "Ring": the pop clips, CreatePortal and the level preview's
// portal template all find it by that name.
engine::Node& TileViewFactory::PortalLook(Scene& scene, Node& parent, glm::vec4 color) {
  Node& look = scene.CreateNode("Look", &parent);
  look.SetLocalPosition({0, services_.floorHeight, 0});
  // An instance per portal, so that colouring one leaves the shared rim material and the other
  // portals alone.
  auto rim = Material::MakeInstance(*assets_->portalRim);
  rim->color = color;
  Piece(scene, look, "Ring", assets_->portal, rim);
  return look;
}

PortalTile& TileViewFactory::CreatePortal(Scene& scene, Node* parent, std::shared_ptr<Gameplay::PortalTileModel> model) {
  const glm::vec3 at = CellToLocal(model->Position());
  return Build<PortalTile>(scene, parent, "PortalTile", at, [&](Node& root) {
    // White is only a start value here, since PortalTile::Awake gives the rim its pair's colour.
    Node& look = PortalLook(scene, root, glm::vec4(1));
    auto& animator = look.AddComponent<engine::Animator>();
    // The idle state has no clip, and both pops name it as the state that follows them. The
    // trigger names below must match the strings that PortalTile passes to Pop.
    animator.AddState({"Idle", nullptr, false, ""});
    animator.AddState({"Enter", assets_->enter, false, "Idle"});
    animator.AddState({"Exit", assets_->exit, false, "Idle"});
    animator.AddTransition("Enter", "", "Enter");
    animator.AddTransition("Exit", "", "Exit");

    // No start colour is given because PortalTile::Awake sets it from the pair's id. Awake also
    // simulates one duration ahead; at 14 particles a second, living about one second each, that
    // fills the swirl with roughly its steady number.
    engine::ParticleSettings swirl{.duration = 1,
                                   .looping = true,
                                   .startLifetime = {0.8f, 1.2f},
                                   .startSpeed = {0.15f, 0.35f},
                                   .startSize = {0.12f, 0.2f},
                                   .rateOverTime = 14,
                                   .bursts = {},
                                   .shape = engine::ParticleShape::Circle,
                                   .shapeRadius = 0.3f,
                                   .radiusThickness = 0,
                                   .endSizeScale = 0.3f};
    Node& colored = scene.CreateNode("ColoredParticles", &look);
    colored.SetLocalPosition({0, 0.05f, 0});
    auto& coloredParticles = colored.AddComponent<engine::ParticleEmitter>(swirl);
    coloredParticles.System().GetMaterial()->texture = assets_->dot;

    engine::ParticleSettings burst{.duration = 0.3f,
                                   .startLifetime = {0.25f, 0.45f},
                                   .startSpeed = {1.2f, 2.2f},
                                   .startSize = {0.08f, 0.16f},
                                   .startColor = {1, 1, 1, 1},
                                   .bursts = {{0, 14, 1, 0}},
                                   .shape = engine::ParticleShape::Hemisphere,
                                   .shapeRadius = 0.2f};
    Node& active = scene.CreateNode("ActiveParticles", &look);
    auto& activeParticles = active.AddComponent<engine::ParticleEmitter>(burst);
    // Without this the burst would also go off when the portal is enabled, not just when a ball
    // goes in or out.
    activeParticles.SetPlayOnEnable(false);
    activeParticles.System().GetMaterial()->texture = assets_->dot;

    // The fields are filled by position, and the two emitters have the same type, so exchanging
    // them would compile and swap the burst with the swirl. The renderer listed last is the one
    // tinted with the pair's colour.
    PortalTile::Parts parts{&animator, &activeParticles, &coloredParticles,
                            {look.Find("Ring")->GetComponent<MeshRenderer>()}};
    root.AddComponent<PortalTile>(std::move(model), services_.feedback, std::move(parts));
  });
}

engine::Node& TileViewFactory::X3Look(Scene& scene, Node& parent) {
  Node& look = scene.CreateNode("Look", &parent);
  look.SetLocalPosition({0, services_.floorHeight, 0});
  Piece(scene, look, "Pips", assets_->x3, assets_->gold);
  return look;
}

X3Tile& TileViewFactory::CreateX3(Scene& scene, Node* parent, std::shared_ptr<Gameplay::X3TileModel> model) {
  const glm::vec3 at = CellToLocal(model->Position());
  return Build<X3Tile>(scene, parent, "X3Tile", at, [&](Node& root) {
    X3Look(scene, root);
    root.AddComponent<X3Tile>(std::move(model));
  });
}

// Takes a cell instead of a model, since the game model gives only a position for the key.
Key& TileViewFactory::CreateKey(Scene& scene, Node* parent, Gameplay::GridVector cell) {
  return Build<Key>(scene, parent, "Key", CellToLocal(cell), [&](Node& root) {
    // The enlargement sits on the child and the flight scales the root, so the two multiply: the
    // key is shown at 1.3 and ends its flight at 1.3 * 0.6 = 0.78.
    Piece(scene, root, "Look", assets_->key, assets_->gold, {0, services_.floorHeight, 0}, glm::vec3(1.3f));
    Node* keyNode = &root;
    auto& flight = root.AddComponent<engine::TweenTimeline>();
    // The zero target is where the item starts out. Key receives the item itself through Flight
    // below, so the target can still be reached once the key is built.
    auto& move = flight.Add<engine::ValueTimelineItem<glm::vec3>>(
        [keyNode](const glm::vec3& to, double duration) { return engine::DoMove(*keyNode, to, duration); }, glm::vec3(0));
    move.duration = kKeyFlightTime;
    move.ease = engine::Ease::InOutQuad;
    move.label = "Move";
    auto& shrink = flight.Add<engine::ValueTimelineItem<glm::vec3>>(
        [keyNode](const glm::vec3& to, double duration) { return engine::DoScale(*keyNode, to, duration); },
        glm::vec3(0.6f));
    shrink.duration = kKeyFlightTime;
    shrink.ease = engine::Ease::InQuad;
    auto& flown = flight.Add<engine::CallbackTimelineItem>();
    // The same time as both tweens, so the callback item falls due when the movement and the
    // shrinking are over. Changing one of the three durations alone would break that.
    flown.delay = kKeyFlightTime;
    flown.label = "Flown";
    // These are addresses of items owned by the timeline, so they are valid only as long as the
    // timeline keeps them. Timeline and Key sit on the same root.
    root.AddComponent<Key>(cell, services_.camera, Key::Flight{&flight, &move, &flown});
  });
}

DirectionHintRenderer& TileViewFactory::CreateArrow(Scene& scene, Node* parent) {
  // The arrow lies a little above the floor height so that the two surfaces do not flicker against
  // each other.
  auto& arrow = Build<DirectionHintRenderer>(scene, parent, "DirectionHint", {0, services_.floorHeight + 0.03f, 0},
                                             [&](Node& root) {
    Node& scale = scene.CreateNode("Scale", &root);
    Node& strip = Piece(scene, scale, "Strip", assets_->strip, assets_->arrow);
    root.AddComponent<DirectionHintRenderer>(&scale, strip.GetComponent<MeshRenderer>());
  });
  // Hidden only after Build, when the view exists and has its nodes; a new arrow stays out of
  // sight until someone shows it.
  arrow.Hide();
  return arrow;
}

FieldSolverStep& TileViewFactory::CreateStep(Scene& scene, Node& parent) {
  return Build<FieldSolverStep>(scene, &parent, "FieldSolverStep", glm::vec3(0), [&](Node& root) {
    std::array<Node*, 5> looks{};
    // Slot 0 stands for no direction and shows a dot. The four arrows follow in slots 1 to 4, so
    // the array must keep the order none, up, right, down, left.
    looks[0] = &Piece(scene, root, "none", assets_->stepDot, assets_->step, {0, services_.floorHeight + 0.05f, 0});
    const std::pair<const char*, Gameplay::GridVector> directions[] = {
        {"up", Gameplay::GridVector::Up}, {"right", Gameplay::GridVector::Right},
        {"down", Gameplay::GridVector::Down}, {"left", Gameplay::GridVector::Left}};
    for (std::size_t i = 0; i < 4; ++i) {
      Node& look = Piece(scene, root, directions[i].first, assets_->stepArrow, assets_->step,
                        {0, services_.floorHeight + 0.05f, 0});
      // The four arrows share one mesh and differ only by this angle, taken from the same function
      // as the hint arrow's, so both point the same way for a direction.
      look.SetLocalEulerAngles({0, DirectionHintRenderer::AngleOf(directions[i].second), 0});
      looks[i + 1] = &look;
    }
    root.AddComponent<FieldSolverStep>(looks);
  });
}

FieldSolverSteps& TileViewFactory::CreateSteps(Scene& scene, Node* parent) {
  Node& node = scene.CreateNode("FieldSolverSteps", parent);
  // The steps component keeps this function and calls it when it needs another step, so the
  // factory must outlive the component.
  return node.AddComponent<FieldSolverSteps>([this](Scene& s, Node& p) -> FieldSolverStep& { return CreateStep(s, p); });
}

// Call it once per root: nothing already there is removed, so a second call adds a second set of
// views. The views share ownership of their tile models.
void TileViewFactory::CreateTileViews(Scene& scene, Node& root, const Gameplay::IGameModel& model) {
  for (const auto& tile : model.StickyTiles()) CreateSticky(scene, &root, tile);
  for (const auto& tile : model.CornerTiles()) CreateCorner(scene, &root, tile);
  for (const auto& tile : model.ButtonTiles()) CreateButton(scene, &root, tile);
  for (const auto& tile : model.PortalTiles()) CreatePortal(scene, &root, tile);
  for (const auto& tile : model.X3Tiles()) CreateX3(scene, &root, tile);
  // A level without a key yields an empty value here, and no key is made.
  if (auto key = model.KeyPosition()) CreateKey(scene, &root, *key);
}

}  // namespace BW::Screen
