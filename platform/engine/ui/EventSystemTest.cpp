/*
 * Drives the event system with hand-made pointer samples against a small UI scene and checks who
 * receives them. The cases cover raycast order, selection, clicks under a canvas group, and a drag
 * that takes over from a click; a last test covers toggle groups without any pointer. Tables of
 * steps run in order on one scene, so a step starts from the state the earlier ones left.
 */
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTestSupport.h"

namespace engine {
namespace {

using Sample = EventSystem::PointerSample;

struct EventSystemFixture : ::testing::Test {
  testing::UiTestScene ui;
  EventSystem events;
  // Screen centre, where every panel below sits.
  const glm::vec2 centre{540, 960};

  // A press and a release at one point in two samples, so no move and no drag come between them.
  void Tap(glm::vec2 at) {
    events.Process(Sample{at, true, true, false});
    events.Process(Sample{at, false, false, true});
  }
};

TEST_F(EventSystemFixture, TopCanvasWinsUnlessItsGroupLetsThePointerThrough) {
  Image& low = ui.ImagePanel(*ui.canvasNode, "Low", {0, 0}, {200, 200});
  Canvas& popups = ui.AddCanvas("Popups", 10);
  Image& high = ui.ImagePanel(popups.GetNode(), "High", {0, 0}, {100, 100});
  // Last drawn on the low canvas, yet still beneath the popup canvas with its sorting order of 10.
  // It is the expected hit whenever the popup lets the pointer through.
  Image& later = ui.ImagePanel(*ui.canvasNode, "DrawnLaterOnLowCanvas", {0, 0}, {50, 50});

  struct Case {
    const char* name;
    std::function<void()> setup;
    Graphic* expected;
  };
  auto& group = popups.GetNode().AddComponent<CanvasGroup>();
  // Each setup undoes what the one before it changed where that matters. The last two differ in
  // reason: first High is inactive, then it is active again but its canvas is sorted below.
  const Case cases[] = {
      {"higher sorting order on top", [] {}, &high},
      {"group without raycasts passes through", [&] { group.blocksRaycasts = false; }, &later},
      {"not a raycast target", [&] { group.blocksRaycasts = true, high.raycastTarget = false; }, &later},
      {"inactive", [&] { high.raycastTarget = true, high.GetNode().SetActive(false), later.GetNode().SetActive(false); }, &low},
      {"higher order again", [&] { high.GetNode().SetActive(true), popups.sortingOrder = -1; }, &low},
  };
  for (const Case& c : cases) {
    c.setup();
    EXPECT_EQ(events.Raycast(centre), c.expected) << c.name;
  }
  // The widest panel reaches 100 pixels from the centre, so 150 misses them all.
  EXPECT_EQ(events.Raycast({540 + 150, 960}), nullptr);
  EXPECT_TRUE(events.IsPointerOverUI(centre));
  EXPECT_FALSE(events.IsPointerOverUI({5, 5}));
}

TEST_F(EventSystemFixture, ThePressedControlStaysSelectedUntilAPressLandsElsewhere) {
  Node& popup = ui.Panel(*ui.canvasNode, "Popup", {0, 0}, {600, 600}).GetNode();
  auto& group = popup.AddComponent<CanvasGroup>();
  Image& face = ui.ImagePanel(popup, "Ok", {0, 0}, {200, 80});
  Node& label = ui.ImagePanel(face.GetNode(), "Label", {0, 0}, {100, 40}).GetNode();
  Node& button = face.GetNode().AddComponent<Button>().GetNode();
  // 250 from the centre lies inside the popup, which reaches 300, but beyond the button face,
  // which reaches 100.
  const glm::vec2 onBackdrop{540 + 250, 960};

  struct Step {
    const char* name;
    std::function<void()> press;
    Node* selected;
  };
  const Step steps[] = {
      {"nothing before any press", [] {}, nullptr},
      {"a press on the button's child selects the button", [&] { Tap(centre); }, &button},
      {"a drag off it keeps it", [&] { events.Process(Sample{{5, 5}, false, true, false}); }, &button},
      {"a press on the plain backdrop deselects", [&] { Tap(onBackdrop); }, nullptr},
      {"the button again", [&] { Tap(centre); }, &button},
      {"a press on the world deselects", [&] { Tap({5, 5}); }, nullptr},
      {"a button that takes no taps is not selected", [&] { group.interactable = false, Tap(centre); }, nullptr},
  };
  for (const Step& step : steps) {
    step.press();
    EXPECT_EQ(events.CurrentSelected(), step.selected) << step.name;
  }
  // Interaction is switched back on and the button selected again; without that the selection
  // would already be empty and freeing the button would prove nothing.
  group.interactable = true;
  Tap(centre);
  label.GetScene().DestroyImmediate(button);
  EXPECT_EQ(events.CurrentSelected(), nullptr) << "a freed control is never handed out";
}

TEST_F(EventSystemFixture, ClicksReachButtonsOnlyWhileTheirGroupIsInteractable) {
  Node& popup = ui.Panel(*ui.canvasNode, "Popup", {0, 0}, {600, 600}).GetNode();
  auto& group = popup.AddComponent<CanvasGroup>();
  Image& face = ui.ImagePanel(popup, "Ok", {0, 0}, {200, 80});
  auto& button = face.GetNode().AddComponent<Button>();
  int clicks = 0;
  ScopedConnection c = button.Clicked.Connect([&] { ++clicks; });
  int worldDowns = 0;
  ScopedConnection w = events.WorldPointerDown.Connect([&](const PointerEventData&) { ++worldDowns; });

  Tap(centre);
  EXPECT_EQ(clicks, 1);
  group.interactable = false;  // fading out: taps land on the popup but do nothing
  Tap(centre);
  EXPECT_EQ(clicks, 1);
  // The popup still takes the tap while its group is not interactable, so the world hears nothing.
  EXPECT_EQ(worldDowns, 0);
  EXPECT_TRUE(events.IsPointerOverUI());

  // Press on the button, release elsewhere: no click. A press off the UI goes to the world.
  group.interactable = true;
  // The gesture belongs to the UI from its press on, so the release at a bare spot neither clicks
  // nor counts as a world press.
  events.Process(Sample{centre, true, true, false});
  events.Process(Sample{{5, 5}, false, false, true});
  EXPECT_EQ(clicks, 1);
  Tap({5, 5});
  // Exactly one: the tap just made, and nothing from the gesture that ended at the same spot.
  EXPECT_EQ(worldDowns, 1);
  EXPECT_FALSE(events.IsPointerOverUI());
}

TEST_F(EventSystemFixture, ADragOnAScrollViewCancelsTheClickBeneathIt) {
  Node& view = ui.Panel(*ui.canvasNode, "Scroll", {0, 0}, {400, 400}).GetNode();
  view.AddComponent<Image>();
  auto& scroll = view.AddComponent<ScrollRect>();
  RectTransform& content = ui.Panel(view, "Content", {0, 0}, {400, 1200});
  scroll.content = &content;
  auto& toggle = ui.ImagePanel(content.GetNode(), "Row", {0, 0}, {400, 100}).GetNode().AddComponent<Toggle>();
  int drags = 0;
  ScopedConnection d = scroll.DragStarted.Connect([&] { ++drags; });

  events.Process(Sample{centre, true, true, false});
  events.Process(Sample{centre + glm::vec2(0, 5), false, true, false});  // under the threshold
  // Passes the threshold of 10. The step from the last sample is 50 - 5 = 45, which is how far the
  // content must move below.
  events.Process(Sample{centre + glm::vec2(0, 50), false, true, false});
  // Same position as the last sample, so the release adds no further drag.
  events.Process(Sample{centre + glm::vec2(0, 50), false, false, true});
  EXPECT_EQ(drags, 1);
  EXPECT_FALSE(toggle.IsOn());
  EXPECT_NEAR(content.AnchoredPosition().y, 45, 1e-3);  // moved by the part after the press point
  // The row is 100 high and has moved by 45, so it still covers the centre, and a plain tap now
  // flips the toggle.
  Tap(centre);
  EXPECT_TRUE(toggle.IsOn());
}

TEST(ToggleGroup, KeepsExactlyOneOnUnlessSwitchOffIsAllowed) {
  testing::UiTestScene ui;
  auto& group = ui.canvasNode->AddComponent<ToggleGroup>();
  Toggle& a = ui.scene.CreateNode("A", ui.canvasNode).AddComponent<Toggle>();
  Toggle& b = ui.scene.CreateNode("B", ui.canvasNode).AddComponent<Toggle>();
  a.SetGroup(&group);
  b.SetGroup(&group);
  std::vector<bool> aChanges;
  ScopedConnection c = a.ValueChanged.Connect([&](bool on) { aChanges.push_back(on); });
  a.SetIsOn(true);
  b.SetIsOn(true);
  // Turning B on switches A off through the group, which A reports as its second change.
  EXPECT_EQ(aChanges, (std::vector<bool>{true, false}));
  b.SetIsOn(false);
  EXPECT_TRUE(b.IsOn()) << "the last one on stays on";
  // From here the group no longer holds on to its last toggle, so B can go off and leave none on.
  group.allowSwitchOff = true;
  b.SetIsOn(false);
  EXPECT_FALSE(group.AnyTogglesOn());
}

}  // namespace
}  // namespace engine
