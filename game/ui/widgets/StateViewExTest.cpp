/*
 * Tests how a list of driven properties is written to engine objects and to a game component.
 * Except for the check of element names, each test builds a fresh Fixture, passes properties to
 * StateViewApplier::Apply and then reads back the objects, the captured log or both. Badge stands
 * for a component with fields of its own, reached through ISerializedFields. Apply reports
 * failures to the log rather than to the caller, so the log is part of what is checked.
 */
#include "ui/widgets/StateViewEx.h"

#include <functional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/localization/LocalizeStringEvent.h"
#include "engine/ui/Button.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "engine/ui/UiTestSupport.h"

namespace BW::Ui::Popups::Rating::List::StateView {
namespace {

enum class Place { First, Second, Third };

// A component of the game's own with nested serialised fields and a reference among them.
class Badge final : public engine::Component, public ISerializedFields {
 public:
  // Reached through Badge::Member, so a path such as "settings.icon" is walked in two steps: the
  // member first, then its field.
  struct Settings final : ISerializedFields {
    ObjectReference icon;
    std::string label;
    void OverwriteFromJson(const nlohmann::json& fields) override {
      // A key that is absent leaves label as it was, which the contract of OverwriteFromJson asks
      // for.
      if (auto it = fields.find("label"); it != fields.end()) label = it->get<std::string>();
    }
    bool SetReference(std::string_view name, const ObjectReference& value) override {
      // False tells the caller there is no such member; it is not an error and nothing is changed.
      if (name != "icon") return false;
      icon = value;
      return true;
    }
  } settings;
  int count = 0;

  void OverwriteFromJson(const nlohmann::json& fields) override {
    // Values arrive as text even for number fields, so "3" is parsed to 3; std::stoi throws for
    // text that does not begin with a number.
    if (auto it = fields.find("count"); it != fields.end()) count = std::stoi(it->get<std::string>());
    if (auto it = fields.find("settings"); it != fields.end()) settings.OverwriteFromJson(*it);
  }
  // The pointer is to a part of this badge and must not be kept longer than the badge lives.
  ISerializedFields* Member(std::string_view name) override { return name == "settings" ? &settings : nullptr; }
};

StateViewPropertyValue Text(std::string value) { return {std::move(value), false, {}}; }

// The list of states stays empty, so whatever state a test applies, the value given here is
// written as the fallback.
StateViewProperty Property(ObjectReference target, std::string path, std::string value) {
  return {target, std::move(path), Text(std::move(value)), {}};
}

// Members are initialised in the order declared, and the order matters: rect needs parent, and
// image and button need rect. The image and the button sit on the same node, so messages about
// either carry the name "rect". The log sink is installed last and therefore removed first.
struct Fixture {
  engine::testing::UiTestScene ui;
  engine::RectTransform& parent = ui.Panel(*ui.canvasNode, "parent", {0, 0}, {200, 100});
  engine::RectTransform& rect = ui.Panel(parent.GetNode(), "rect", {0, 0}, {20, 10});
  engine::Image& image = rect.GetNode().AddComponent<engine::Image>();
  engine::Button& button = rect.GetNode().AddComponent<engine::Button>();
  engine::Node& plain = ui.scene.CreateNode("plain", ui.canvasNode);
  std::shared_ptr<engine::CapturingLogSink> log = std::make_shared<engine::CapturingLogSink>();
  engine::ScopedLogSink scoped{log};

  Fixture() { rect.SetAnchors({0, 0}, {0, 0}); }  // anchored at the parent's lower-left corner
};

TEST(StateViewExTest, EachPropertyTakesItsStatesValueOrTheFallback) {
  Fixture f;
  StateViewEx<Place> view;
  view.properties.push_back({&f.image, "color.a", Text("1"),
                             {{0, Text("0.25")}, {1, std::nullopt}, {0, Text("0.75")}}});
  // State 0 has two entries and the first wins, giving 0.25 and not 0.75. The others end at the
  // fallback 1 for three different reasons: -1 is negative, 1 has an entry without a value, and 2
  // has no entry.
  const std::pair<int, float> cases[] = {{0, 0.25f}, {-1, 1}, {1, 1}, {2, 1}, {0, 0.25f}};
  for (auto [state, alpha] : cases) {
    // No case expects -5, so a write that did not happen cannot pass as a value left from the case
    // before.
    f.image.color.a = -5;
    StateViewApplier::Apply(view.properties, state);
    EXPECT_FLOAT_EQ(f.image.color.a, alpha) << "state " << state;
  }
  // First is 0 as an int, so the typed call must pick the same 0.25 as the untyped one.
  view.SetState(Place::First);
  EXPECT_FLOAT_EQ(f.image.color.a, 0.25f);
}

TEST(StateViewExTest, PathsReachTheirProperty) {
  struct Case {
    const char* path;
    const char* value;
    bool onNode;  // the node rather than its rect
    std::function<bool(Fixture&)> holds;
  };
  // Each expected result differs from what the fixture starts with, and some also check the
  // neighbours: a width of 30 must keep the height of 10, and an anchorMax.x of 1 must keep y at
  // 0. Rows with onNode set show that a rect or transform property can also be named through the
  // node.
  const Case cases[] = {
      {"localPosition.x", "5", false, [](Fixture& f) { return f.rect.GetNode().LocalPosition().x == 5; }},
      {"anchoredPosition.x", "5", false, [](Fixture& f) { return f.rect.AnchoredPosition().x == 5; }},
      {"anchoredPosition.z", "7", false, [](Fixture& f) { return f.rect.AnchoredPosition3D().z == 7; }},
      {"sizeDelta.x", "30", false,
       [](Fixture& f) { return f.rect.SizeDelta() == glm::vec2(30, 10) && f.rect.AnchoredPosition3D().z == 0; }},
      {"pivot.y", "1", false, [](Fixture& f) { return f.rect.Pivot() == glm::vec2(0.5f, 1); }},
      {"anchorMax.x", "1", true, [](Fixture& f) { return f.rect.AnchorMax() == glm::vec2(1, 0); }},
      {"localScale.y", "2.5", true, [](Fixture& f) { return f.rect.GetNode().LocalScale() == glm::vec3(1, 2.5f, 1); }},
      {"localRotation.w", "0.5", true, [](Fixture& f) { return f.rect.GetNode().LocalRotation().w == 0.5f; }},
      {"active", "0", true, [](Fixture& f) { return !f.rect.GetNode().ActiveSelf(); }},
      {"fillAmount", "0.3", false, [](Fixture& f) { return f.image.fillAmount == 0.3f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Fixture f;
    // The depth of 5 gives the sizeDelta row something to detect: it expects z to be 0 after the
    // write. The anchoredPosition.z row must replace it by 7.
    f.rect.SetAnchoredPosition3D({0, 0, 5});
    ObjectReference target = c.onNode ? ObjectReference(f.rect.GetNode()) : ObjectReference(f.rect);
    // fillAmount is none of the names in PropertyPaths, so this row covers the way through the
    // serialised fields.
    if (std::string_view(c.path) == "fillAmount") target = f.image;
    StateViewApplier::Apply({Property(target, c.path, c.value)}, 0);
    EXPECT_TRUE(c.holds(f));
    // A refused value would only show up in the log, so an empty log is needed to prove a plain
    // write.
    EXPECT_TRUE(f.log->Entries().empty());
  }
}

TEST(StateViewExTest, FlagsTakeWholeNumbers) {
  struct Case {
    const char* path;
    const char* value;
    bool on;
  };
  // The "2" row shows that a flag is not compared with 1: another whole number than 0 turns it on
  // as well.
  const Case cases[] = {{"enabled", "0", false}, {"enabled", "2", true}, {"active", "1", true}, {"active", "0", false}};
  for (const Case& c : cases) {
    Fixture f;
    // Both flags start opposite to the expected result, so doing nothing fails the case.
    f.button.SetEnabled(!c.on);
    f.plain.SetActive(!c.on);
    const bool enabled = std::string_view(c.path) == "enabled";
    StateViewApplier::Apply({Property(enabled ? ObjectReference(f.button) : ObjectReference(f.plain), c.path, c.value)}, 1);
    EXPECT_EQ(enabled ? f.button.Enabled() : f.plain.ActiveSelf(), c.on) << c.path << " " << c.value;
  }
}

TEST(StateViewExTest, AnActiveFlagThatIsNoNumberFallsThroughToTheFields) {
  Fixture f;
  auto& layout = f.rect.GetNode().AddComponent<engine::VerticalLayoutGroup>();
  // Rebuilt before the write, so that the dirty mark checked below is the work of Apply.
  layout.Rebuild();
  // "yes" cannot be read as a flag, so the node stays active and the property moves on to the last
  // way, the serialised fields.
  StateViewApplier::Apply({Property(f.rect.GetNode(), "active", "yes")}, 0);
  EXPECT_TRUE(f.rect.GetNode().ActiveSelf());
  EXPECT_TRUE(layout.IsLayoutDirty()) << "the overwrite counts as applied, so the layout is marked";
}

TEST(StateViewExTest, AValueAnApplierRefusesIsLoggedAndTheRestIsWritten) {
  Fixture f;
  // localScale.x belongs to an applier, and an applier's refusal ends only its own property: the
  // scale stays 1 while the alpha after it still becomes 0.5.
  StateViewApplier::Apply({Property(f.rect, "localScale.x", "wide"), Property(f.image, "color.a", "0.5")}, 0);
  EXPECT_TRUE(f.log->Contains("State view rect.localScale.x: \"wide\" is not a number", engine::LogLevel::Exception));
  EXPECT_EQ(f.rect.GetNode().LocalScale(), glm::vec3(1));
  EXPECT_FLOAT_EQ(f.image.color.a, 0.5f);
}

TEST(StateViewExTest, AFieldThatRefusesItsValueStopsTheRestWithAMessage) {
  Fixture f;
  // The counterpart of the test above: color.a has no applier and fails in the fields, which ends
  // the whole call, so the valid scale of 2 is not written.
  StateViewApplier::Apply({Property(f.image, "color.a", "half"), Property(f.rect, "localScale.x", "2")}, 0);
  EXPECT_TRUE(f.log->Contains("State view rect.color.a: \"half\" is not a number", engine::LogLevel::Exception));
  EXPECT_EQ(f.rect.GetNode().LocalScale(), glm::vec3(1));
}

TEST(StateViewExTest, GameComponentsTakeNestedFieldsAndReferences) {
  Fixture f;
  auto& badge = f.plain.AddComponent<Badge>();
  StateViewPropertyValue icon{"", true, ObjectReference(f.image)};
  // The last two entries miss in different places: settings.missing gets false from SetReference,
  // while nothing.icon already gets nullptr from Member. Neither is logged, as the empty log below
  // confirms.
  StateViewApplier::Apply({Property(badge, "count", "3"), Property(badge, "settings.label", "Gold"),
                           {badge, "settings.icon", icon, {}}, {badge, "settings.missing", icon, {}},
                           {badge, "nothing.icon", icon, {}}},
                          0);
  EXPECT_EQ(badge.count, 3);
  EXPECT_EQ(badge.settings.label, "Gold");
  EXPECT_TRUE(badge.settings.icon == ObjectReference(f.image));
  EXPECT_TRUE(f.log->Entries().empty());
}

TEST(StateViewExTest, ATextBinderIsPointedAtTheEntryOfAnId) {
  Fixture f;
  auto& settings = engine::LocalizationSettings::Shared();
  ASSERT_TRUE(settings.LoadLocale(
      R"({"code": "en", "tables": {"league": [{"id": 7, "key": "first", "text": "1st"}, {"id": 9, "key": "second", "text": "2nd"}]}})",
      "test"));
  settings.SetDefaultLocale("en");
  auto& binder = f.plain.AddComponent<engine::LocalizeStringEvent>();
  std::string shown;
  // Declared after the string it writes to, so the connection is destroyed before that string.
  engine::ScopedConnection listening = binder.OnUpdateString.Connect([&](const std::string& text) { shown = text; });
  binder.SetStringReference(std::make_shared<engine::LocalizedString>("league", "first", settings));

  // The binder starts on the entry with key "first" and is moved by id: 9 is the entry "second",
  // whose text reaches the listener at once.
  StateViewApplier::Apply({Property(binder, "stringReference.keyId", "9")}, 0);
  EXPECT_EQ(shown, "2nd");
  // No entry has the id 8, so the last text stays and the miss is logged.
  StateViewApplier::Apply({Property(binder, "stringReference.keyId", "8")}, 0);
  EXPECT_EQ(shown, "2nd");
  EXPECT_TRUE(f.log->Contains("table \"league\" has no entry with id 8"));
  // The settings are shared by the whole process, so the table is dropped before other tests run.
  settings.Clear();
}

TEST(StateViewExTest, ElementNamesSayWhatIsDriven) {
  Fixture f;
  EXPECT_EQ(Property(f.image, "color.a", "1").ElementName(), "rect.color.a");
  // An empty target still gets a readable name, so messages about it can be built without a node.
  EXPECT_EQ(Property({}, "active", "1").ElementName(), "null (Missing).active");
}

}  // namespace
}  // namespace BW::Ui::Popups::Rating::List::StateView
