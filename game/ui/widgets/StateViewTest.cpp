/*
 * Tests the state view built on fixed lists of nodes, pictures, colours and controls. The fixture
 * sets up overlapping looks, the tests switch between them with SetCurrent, and Shown and
 * Clickable turn the result into short strings to compare. Nodes and controls follow the chosen
 * look, while a picture or colour stays until another look lists one.
 */
#include "ui/widgets/StateView.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/UiTestSupport.h"

namespace BW::Ui {
namespace {

// Default and Unlisted have no entry in the fixture's States; one test adds an entry for Default
// itself.
enum class Look { Default, Free, Price, Ad, Unlisted };

// Three looks over four nodes: "shared" belongs to Free and Price, "badge" to Price only.
struct Fixture {
  engine::testing::UiTestScene ui;
  engine::Image& icon = ui.ImagePanel(*ui.canvasNode, "icon", {0, 0}, {10, 10});
  engine::Node& shared = ui.scene.CreateNode("shared", ui.canvasNode);
  engine::Node& badge = ui.scene.CreateNode("badge", ui.canvasNode);
  engine::Node& video = ui.scene.CreateNode("video", ui.canvasNode);
  engine::Node& free = ui.scene.CreateNode("free", ui.canvasNode);
  engine::Button& buy = ui.scene.CreateNode("buy", ui.canvasNode).AddComponent<engine::Button>();
  engine::Button& watch = ui.scene.CreateNode("watch", ui.canvasNode).AddComponent<engine::Button>();
  StateView<Look> view;

  Fixture() {
    using V = StateView<Look>;
    view.States = {
        V::State{Look::Free, {&shared, &free}, {{&icon, "Gift"}}, {{&icon, {0, 1, 0, 1}}}, {}},
        V::State{Look::Price, {&shared, &badge}, {{&icon, "Coin"}}, {}, {{&buy}}},
        V::State{Look::Ad, {&video}, {}, {{&icon, {1, 0, 0, 1}}}, {{&watch}, {&buy}}},
        // Shares its name with the first Price entry: never applied nor hidden.
        V::State{Look::Price, {&free}, {{&icon, "Ignored"}}, {}, {{&watch}}},
    };
  }
  // Names come in the fixed order of this list, whatever order the nodes were switched in, so
  // Price always reads "shared badge".
  std::string Shown() const {
    std::string out;
    for (const engine::Node* node : {&shared, &badge, &video, &free})
      if (node->ActiveSelf()) out += (out.empty() ? "" : " ") + node->Name();
    return out;
  }
  // A control that cannot be used leaves "-" in its place: with only buy usable the text is
  // "buy,-".
  std::string Clickable() const {
    return std::string(buy.Interactable() ? "buy" : "-") + "," + (watch.Interactable() ? "watch" : "-");
  }
};

TEST(StateViewTest, ShowsOnlyTheChosenLookAndKeepsWhatItShares) {
  struct Case {
    Look look;
    const char* shown;
    const char* clickable;
    const char* sprite;
  };
  // Each row switches from the previous one; the Unlisted look hides all and changes no picture.
  const Case cases[] = {
      {Look::Price, "shared badge", "buy,-", "Coin"},
      {Look::Free, "shared free", "-,-", "Gift"},
      {Look::Ad, "video", "buy,watch", "Gift"},
      {Look::Price, "shared badge", "buy,-", "Coin"},
      {Look::Unlisted, "", "-,-", "Coin"},
      {Look::Free, "shared free", "-,-", "Gift"},
  };
  // One fixture serves all rows, because the expected sprite can come from an earlier one: Ad
  // lists no picture, so "Gift" from the Free row before it remains.
  Fixture f;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.look));
    f.view.SetCurrent(c.look);
    EXPECT_EQ(f.view.Current(), c.look);
    EXPECT_EQ(f.Shown(), c.shown);
    EXPECT_EQ(f.Clickable(), c.clickable);
    EXPECT_EQ(f.icon.sprite, c.sprite);
  }
}

TEST(StateViewTest, ColoursOnlyFromTheChosenLook) {
  Fixture f;
  f.view.SetCurrent(Look::Ad);
  EXPECT_EQ(f.icon.color, glm::vec4(1, 0, 0, 1));
  f.view.SetCurrent(Look::Price);  // lists no colour: the Ad colour stays
  EXPECT_EQ(f.icon.color, glm::vec4(1, 0, 0, 1));
  f.view.SetCurrent(Look::Free);
  EXPECT_EQ(f.icon.color, glm::vec4(0, 1, 0, 1));
}

TEST(StateViewTest, TheFirstSetAppliesEvenTheDefaultAndRepeatsDoNothing) {
  Fixture f;
  // Default is the enum's zero value, so a view that only compared the new look with a
  // zero-initialised one would skip this first call.
  f.view.States.push_back({Look::Default, {&f.video}, {}, {}, {}});
  f.view.SetCurrent(Look::Default);
  EXPECT_EQ(f.Shown(), "video");

  f.view.SetCurrent(Look::Price);
  f.badge.SetActive(false);  // someone else turned it off
  f.view.SetCurrent(Look::Price);
  EXPECT_FALSE(f.badge.ActiveSelf()) << "a repeated value is not applied again";
  // Leaving Price and returning makes two real changes, so the badge turned off by hand above is
  // shown again.
  f.view.SetCurrent(Look::Ad);
  f.view.SetCurrent(Look::Price);
  EXPECT_TRUE(f.badge.ActiveSelf()) << "a change and back applies both times";
}

TEST(StateViewTest, DestroyedTargetsAreSkipped) {
  Fixture f;
  // Price names both destroyed objects, and Ad names buy again beside the living video and watch.
  // Applying the looks must get past the dead targets and still reach the living ones.
  f.ui.scene.Destroy(f.badge);
  f.ui.scene.Destroy(f.buy.GetNode());
  f.ui.Step();
  f.view.SetCurrent(Look::Price);
  f.view.SetCurrent(Look::Ad);
  EXPECT_TRUE(f.video.ActiveSelf());
  EXPECT_TRUE(f.watch.Interactable());
}

TEST(StateViewTest, ControlEntriesCompareByTheirTarget) {
  Fixture f;
  using Entry = StateView<Look>::StateInteractable;
  EXPECT_EQ(Entry{&f.buy}, Entry{&f.buy});
  EXPECT_FALSE(Entry{&f.buy} == Entry{&f.watch});
  // An entry without a target has the fixed hash 0, and entries that compare equal must also hash
  // equal.
  EXPECT_EQ(Entry{}.Hash(), 0u);
  EXPECT_EQ(Entry{&f.buy}.Hash(), Entry{&f.buy}.Hash());
}

}  // namespace
}  // namespace BW::Ui
