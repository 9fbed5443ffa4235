/*
 * Builds small UI scenes, steps them, runs UiCollector::Collect and checks the draw commands it
 * leaves in a RenderFrame: their order, colours, clips, mask brackets, textures, materials and
 * particles. The commands are read by index, so the order in which a test adds its panels is part
 * of what it expects. A panel put at {0, 0} on the canvas is centred on pixel (540, 960) of the
 * 1080 x 1920 screen, with y growing upwards, and the expected corners follow from that. Each test
 * makes its own scene and frame and calls Step before it collects.
 */
#include "engine/render/UiCollector.h"

#include "engine/render/ParticleEmitter.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/SceneCollector.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Math.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestSupport.h"

namespace engine {
namespace {

// `count` particles of `size` pixels born at once, standing still for five seconds.
ParticleSettings StillBurst(float size, int count) {
  ParticleSettings settings;
  settings.startSpeed = {0, 0};
  settings.startSize = {size, size};
  settings.startLifetime = {5, 5};
  settings.bursts = {{0, count, 1, 0}};
  return settings;
}

TEST(UiCollector, DrawsCanvasesBySortingOrderAndChildrenOverParents) {
  testing::UiTestScene ui;
  // The blue panel on this canvas is created before the red and green ones yet is expected last,
  // so canvas order has to win over the order of creation.
  Canvas& overlay = ui.AddCanvas("Overlay", 10);
  ui.ImagePanel(overlay.GetNode(), "Lock", {0, 0}, {100, 100}).color = {0, 0, 1, 1};
  Image& back = ui.ImagePanel(*ui.canvasNode, "Back", {0, 0}, {400, 200});
  back.color = {1, 0, 0, 1};
  ui.ImagePanel(back.GetNode(), "Front", {0, 0}, {50, 50}).color = {0, 1, 0, 1};
  ui.Step();
  RenderFrame frame;
  UiCollector::Collect(frame);
  ASSERT_EQ(frame.ui.size(), 3u);
  EXPECT_EQ(frame.ui[0].color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(frame.ui[1].color, glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(frame.ui[2].color, glm::vec4(0, 0, 1, 1));
  // A centred 400 x 200 panel on the 1080 x 1920 screen, corners bottom-left first.
  EXPECT_EQ(frame.ui[0].corners[0], glm::vec2(340, 860));
  // Corner 2 is the top right one: 540 + 400 / 2 = 740 and 960 + 200 / 2 = 1060.
  EXPECT_EQ(frame.ui[0].corners[2], glm::vec2(740, 1060));
}

TEST(UiCollector, CarriesGroupAlphaMasksFillsShapesAndTextAndSkipsWhatIsHidden) {
  testing::UiTestScene ui;
  RectTransform& list = ui.Panel(*ui.canvasNode, "List", {0, 0}, {200, 200});
  list.GetNode().AddComponent<RectMask>();
  // The ring sets no alpha itself, so the 0.5 expected in its command comes from this group on its
  // parent.
  list.GetNode().AddComponent<CanvasGroup>().alpha = 0.5f;
  Image& ring = ui.ImagePanel(list.GetNode(), "Ring", {0, 0}, {80, 40});
  ring.type = Image::Type::Filled;
  ring.fillMethod = Image::FillMethod::Radial360;
  ring.fillAmount = 0.25f;
  ring.shape = Image::Shape::Circle;
  Image& empty = ui.ImagePanel(list.GetNode(), "Empty", {0, 0}, {10, 10});
  empty.type = Image::Type::Filled;
  // A filled image with nothing to fill must give no command at all, not an invisible one.
  empty.fillAmount = 0;
  ui.ImagePanel(list.GetNode(), "Culled", {0, 0}, {10, 10}).SetCulled(true);
  Node& hidden = ui.Panel(list.GetNode(), "Hidden", {0, 0}, {10, 10}).GetNode();
  hidden.AddComponent<Image>();
  hidden.SetActive(false);
  auto& label = ui.Panel(list.GetNode(), "Label", {0, 0}, {200, 50}).GetNode().AddComponent<Text>();
  label.SetText("Coins");
  label.fontSize = 30;
  label.alignment = TextAlignment::Left;
  ui.Step();

  RenderFrame frame;
  UiCollector::Collect(frame);
  // Only the ring and the label remain: the list has no graphic of its own, and the empty, culled
  // and inactive images drop out. ASSERT stops the test here, as the lines below index into the
  // vector.
  ASSERT_EQ(frame.ui.size(), 2u);
  const UiDrawCommand& r = frame.ui[0];
  EXPECT_FLOAT_EQ(r.color.a, 0.5f);
  EXPECT_EQ(r.fill, UiFill::Radial360);
  EXPECT_FLOAT_EQ(r.fillAmount, 0.25f);
  // The circle's radius is half the shorter side of the 80 x 40 ring: 40 / 2 = 20.
  EXPECT_FLOAT_EQ(r.cornerRadius, 20);
  ASSERT_TRUE(r.clip);
  // The clip is left, bottom, width, height: 540 - 100 = 440 and 960 - 100 = 860 for the 200 x 200
  // list.
  EXPECT_EQ(*r.clip, glm::vec4(440, 860, 200, 200));
  const UiDrawCommand& t = frame.ui[1];
  EXPECT_EQ(t.kind, UiDrawCommand::Kind::Text);
  EXPECT_EQ(t.text, "Coins");
  EXPECT_FLOAT_EQ(t.fontSize, 30);
  EXPECT_EQ(t.align, TextAlign::Left);
}

TEST(UiCollector, SpritesResolveByNameAndAMissingOneIsReportedOnce) {
  testing::UiTestScene ui;
  Image& known = ui.ImagePanel(*ui.canvasNode, "Known", {0, 0}, {10, 10});
  known.sprite = "soft_dot";
  // The offset moves both ends of the u range, from 0..1 to 0.5..1.5, and leaves v alone.
  known.textureOffset = {0.5f, 0};
  Image& typo = ui.ImagePanel(*ui.canvasNode, "Typo", {0, 0}, {10, 10});
  typo.sprite = "sotf_dot";
  ui.Step();
  // The sink goes in after Step, so the single entry expected below counts only what is logged
  // from here on.
  auto log = std::make_shared<CapturingLogSink>();
  ScopedLogSink scoped(log);
  const auto library = SpriteLibrary::WithDefaults();
  RenderFrame frame;
  // Collect appends to the frame and does not clear it, so three passes over two images give 3 * 2
  // = 6 commands. ResolverFor is called anew in each pass, so the record of names already reported
  // has to outlast one call.
  for (int i = 0; i < 3; ++i) UiCollector::Collect(frame, SpriteLibrary::ResolverFor(library));
  ASSERT_EQ(frame.ui.size(), 6u);
  EXPECT_EQ(frame.ui[0].texture, library->Find("soft_dot"));
  EXPECT_EQ(frame.ui[0].uvRect, glm::vec4(0.5f, 0, 1.5f, 1));
  // An unresolved sprite is still drawn, only without a texture.
  EXPECT_EQ(frame.ui[1].texture, nullptr);
  EXPECT_EQ(log->Entries().size(), 1u);
  EXPECT_TRUE(log->Contains("sotf_dot", LogLevel::Warning));
}

// Shape masks nest; siblings under one mask share its bracket; particles after a masked graphic
// are not clipped by it; a hidden mask shape clips but is not drawn.
TEST(UiCollector, ShapeMasksBracketWhatTheyClipAndNothingElse) {
  testing::UiTestScene ui;
  Image& outerShape = ui.ImagePanel(*ui.canvasNode, "Outer", {0, 0}, {400, 400});
  outerShape.GetNode().AddComponent<Mask>();
  Image& innerShape = ui.ImagePanel(outerShape.GetNode(), "Inner", {0, 0}, {200, 200});
  innerShape.GetNode().AddComponent<Mask>().showMaskGraphic = false;
  ui.ImagePanel(innerShape.GetNode(), "A", {0, 0}, {50, 50});
  ui.ImagePanel(innerShape.GetNode(), "B", {10, 0}, {50, 50});
  // Added to the canvas after the masked subtree and not inside it, so its one particle must come
  // after both brackets have closed.
  ui.Panel(*ui.canvasNode, "Burst", {300, 300}, {10, 10}).GetNode().AddComponent<ParticleEmitter>(StillBurst(8, 1));
  ui.Step();
  RenderFrame frame;
  UiCollector::Collect(frame);
  using Kind = UiDrawCommand::Kind;
  std::string kinds;
  // Whatever is not a bracket becomes 'r', so the string checks nesting and order but cannot tell
  // a panel from a particle.
  for (const auto& c : frame.ui) kinds += c.kind == Kind::MaskBegin ? '[' : c.kind == Kind::MaskEnd ? ']' : 'r';
  // The outer shape, then inside it the inner bracket (its shape hidden) around A and B, then the
  // particle outside both.
  EXPECT_EQ(kinds, "r[[rr]]r");
}

TEST(UiCollector, ATurnedMaskBracketsWhatItClipsAndGraphicsCarryTheirMaterial) {
  testing::UiTestScene ui;
  RectTransform& straight = ui.Panel(*ui.canvasNode, "Straight", {-300, 0}, {100, 100});
  straight.GetNode().AddComponent<RectMask>();
  ui.ImagePanel(straight.GetNode(), "InStraight", {0, 0}, {50, 50});
  RectTransform& turned = ui.Panel(*ui.canvasNode, "Turned", {300, 0}, {100, 100});
  // Turned about z, the mask's edges no longer run along the screen axes, so a plain clip
  // rectangle cannot describe it and a bracket is expected instead.
  turned.GetNode().SetLocalRotation(EulerDegrees(0, 0, 45));
  turned.GetNode().AddComponent<RectMask>();
  Image& shine = ui.ImagePanel(turned.GetNode(), "InTurned", {0, 0}, {50, 50});
  auto material = std::make_shared<Material>();
  material->shaderName = "UI/AngleShine";
  shine.material = material;
  // Comes after the turned mask to show that the bracket closes before the next sibling.
  ui.ImagePanel(*ui.canvasNode, "After", {0, 500}, {10, 10});
  ui.Step();
  RenderFrame frame;
  UiCollector::Collect(frame);
  using Kind = UiDrawCommand::Kind;
  ASSERT_EQ(frame.ui.size(), 5u);
  const Kind kinds[] = {Kind::Rect, Kind::MaskBegin, Kind::Rect, Kind::MaskEnd, Kind::Rect};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(frame.ui[i].kind, kinds[i]) << i;
  EXPECT_TRUE(frame.ui[0].clip) << "an upright mask clips with a rectangle";
  // The mask's own quad, turned: its bottom-left corner is now straight below its centre.
  const glm::vec2 centre(840, 960);
  EXPECT_NEAR(frame.ui[1].corners[0].x, centre.x, 1e-3f);
  // The corner starts at (-50, -50) from the centre; a 45 degree turn counter-clockwise takes it
  // to (0, -70.71), so y is about 889.29.
  EXPECT_NEAR(frame.ui[1].corners[0].y, centre.y - 50 * std::sqrt(2.0f), 1e-3f);
  // The closing command repeats the quad of the opening one.
  EXPECT_EQ(frame.ui[3].corners[2], frame.ui[1].corners[2]);
  EXPECT_EQ(frame.ui[2].material, material);
  EXPECT_EQ(frame.ui[0].material, nullptr);
}

TEST(UiCollector, UiParticlesTurnWithTheirRotationAndABurstIsOneBatch) {
  testing::UiTestScene ui;
  ParticleSettings sparkles = StillBurst(20, 6);
  sparkles.startRotation = {90, 90};
  ui.Panel(*ui.canvasNode, "Sparkles", {0, 0}, {10, 10}).GetNode().AddComponent<ParticleEmitter>(sparkles);
  ui.ImagePanel(*ui.canvasNode, "Panel", {0, -400}, {200, 100});
  ui.Step();
  RenderFrame frame;
  UiCollector::Collect(frame);
  // Six sparkles, one command each, and the panel.
  ASSERT_EQ(frame.ui.size(), 7u);
  // A quarter turn counter-clockwise: the bottom-left corner moves to the bottom-right.
  EXPECT_NEAR(frame.ui[0].corners[0].x, 550, 1e-3f);
  // Unturned, the 20 pixel particle has its bottom-left corner at (530, 950); the turn changes x
  // to 550 and keeps y.
  EXPECT_NEAR(frame.ui[0].corners[0].y, 950, 1e-3f);
  RecordingRenderer renderer;
  renderer.Render(frame);
  EXPECT_EQ(renderer.LastDrawCalls(), 2u);  // the sparkles and the panel
}

TEST(UiCollector, ParticlesUnderACanvasFlyInScreenPixelsToAnAttractorAndLeaveTheWorldPass) {
  testing::UiTestScene ui;
  ParticleSettings coins = StillBurst(40, 5);
  coins.fadeOut = false;
  coins.duration = 0.05f;
  Node& emitterNode = ui.Panel(*ui.canvasNode, "Coins", {0, 0}, {10, 10}).GetNode();
  auto& emitter = emitterNode.AddComponent<ParticleEmitter>(coins);
  // Without this the time scale of 0 set below would hold the coins still and none would arrive.
  emitter.SetClock(Clock::Unscaled);
  Node& counter = ui.Panel(*ui.canvasNode, "Counter", {400, 800}, {100, 100}).GetNode();
  auto& attractor = counter.AddComponent<UiParticleAttractor>();
  attractor.SetEmitter(&emitter);
  attractor.Attractor().SetDelay(0.1f);
  attractor.Attractor().SetSpeed(3000);
  int arrivals = 0;
  auto c = attractor.Attractor().ParticleArrived.Connect([&] { ++arrivals; });
  ui.loop.SetTimeScale(0);  // a paused game: UI effects run on unscaled time
  ui.Step();
  ui.Step();
  RenderFrame frame;
  // Both collectors fill the same frame, so a coin taken by each of them would be drawn twice.
  SceneCollector::Collect(ui.scene, frame, 1080, 1920);
  EXPECT_TRUE(frame.particles.empty());
  UiCollector::Collect(frame);
  ASSERT_EQ(frame.ui.size(), 5u);
  // After two steps the coins have not left the centre, as the attractor's delay still holds them:
  // 540 - 20 = 520 and 960 - 20 = 940.
  EXPECT_EQ(frame.ui[0].corners[0], glm::vec2(520, 940));  // a 40 px coin at the screen centre
  // Ends at the fifth arrival; the limit of 60 steps makes a coin that never arrives fail the
  // check below instead of looping for ever.
  for (int i = 0; i < 60 && arrivals < 5; ++i) ui.Step();
  EXPECT_EQ(arrivals, 5);
  EXPECT_FALSE(emitter.IsAlive());
}

}  // namespace
}  // namespace engine
