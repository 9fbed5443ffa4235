/*
 * Writes the values that one chosen state gives to a list of properties onto nodes and components.
 * Apply picks each property's value, or its fallback, and offers the property to four specialised
 * appliers in a fixed order. What none of them claims is tried as a node's active flag and then as
 * a general overwrite along its dotted path. The parsing helpers throw on bad text, and Apply
 * turns that into a log line. After a successful write the layouts around the target's rect are
 * marked for a rebuild.
 */
#include "ui/widgets/StateViewEx.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <stdexcept>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/localization/LocalizeStringEvent.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace BW::Ui::Popups::Rating::List::StateView {
namespace {

// Text made only of blanks gives an empty view, which the number parser then refuses.
std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Whole-text parse: "1.5x" or "" is not a number. from_chars never reads the locale.
template <class N>
std::optional<N> ParseNumber(std::string_view text) {
  text = Trimmed(text);
  // from_chars does not accept a leading plus, so one is dropped first: " +7 " reads as 7.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  N value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing stops at the first character that does not fit, so "1.5" read as a whole number ends
  // at the dot and is refused. A value outside the range of N comes back as an error and is
  // refused too.
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Throws where ParseNumber would return nothing. Use it only where an exception is handled further
// up, as Apply does around its writes.
template <class N>
N RequireNumber(std::string_view text, std::string_view what) {
  if (auto value = ParseNumber<N>(text)) return *value;
  throw std::invalid_argument("\"" + std::string(text) + "\" is not " + std::string(what));
}

// Numbers are dumped to text so that 1 and "1" take the same route. Any whole number but 0 means
// true; 1.5 or null throws.
bool RequireBool(const nlohmann::json& value) {
  if (value.is_boolean()) return value.get<bool>();
  const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
  if (text == "true" || text == "True") return true;
  if (text == "false" || text == "False") return false;
  return RequireNumber<std::int32_t>(text, "a flag") != 0;
}

float RequireFloat(const nlohmann::json& value) {
  if (value.is_number()) return value.get<float>();
  // A string such as "0.5" is parsed; other kinds are dumped first, so a boolean ends as the text
  // "true" and throws.
  return RequireNumber<float>(value.is_string() ? value.get<std::string>() : value.dump(), "a number");
}

// Never refuses a value for its kind: the number 5 becomes the text "5".
std::string RequireText(const nlohmann::json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

// A component target counts only when it is itself a rect transform; any other component gives
// nullptr even if its node has one.
engine::RectTransform* RectOf(const ObjectReference& target) {
  if (target.IsNode()) return target.Node() ? target.Node()->GetComponent<engine::RectTransform>() : nullptr;
  return dynamic_cast<engine::RectTransform*>(target.Component());
}

// The transform of the engine is the node itself; a rect transform stands for its node too.
engine::Node* TransformOf(const ObjectReference& target) {
  if (target.IsNode()) return target.Node();
  return dynamic_cast<engine::RectTransform*>(target.Component()) ? target.Node() : nullptr;
}

// The position found also tells the appliers which member to write, so the order of a key table is
// part of its meaning. An unknown path gives -1.
template <std::size_t N>
int KeyIndex(const std::array<std::string_view, N>& keys, std::string_view path) {
  const auto found = std::find(keys.begin(), keys.end(), path);
  return found == keys.end() ? -1 : static_cast<int>(found - keys.begin());
}

// The colour members of the engine's graphics, by their one-letter names.
void OverwriteColor(glm::vec4& color, const nlohmann::json& fields) {
  static constexpr std::array<const char*, 4> kNames = {"r", "g", "b", "a"};
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (auto it = fields.find(kNames[i]); it != fields.end()) color[static_cast<int>(i)] = RequireFloat(*it);
}

// The engine's own components name their fields as their members are named; a field they do not
// have is left alone, as any overwrite does.
void OverwriteEngineFields(engine::Component& component, const nlohmann::json& fields) {
  auto field = [&](const char* name) -> const nlohmann::json* {
    auto it = fields.find(name);
    return it == fields.end() ? nullptr : &*it;
  };
  // These checks are separate and not a chain, so a component that is of several of these types
  // takes the fields of each.
  if (auto* graphic = dynamic_cast<engine::Graphic*>(&component)) {
    if (auto* color = field("color")) OverwriteColor(graphic->color, *color);
    if (auto* raycast = field("raycastTarget")) graphic->raycastTarget = RequireBool(*raycast);
  }
  if (auto* image = dynamic_cast<engine::Image*>(&component)) {
    if (auto* sprite = field("sprite")) image->sprite = RequireText(*sprite);
    if (auto* fill = field("fillAmount")) image->fillAmount = RequireFloat(*fill);
  }
  if (auto* text = dynamic_cast<engine::Text*>(&component)) {
    if (auto* value = field("text")) text->SetText(RequireText(*value));
    if (auto* size = field("fontSize")) text->fontSize = RequireFloat(*size);
  }
  if (auto* group = dynamic_cast<engine::CanvasGroup*>(&component)) {
    if (auto* alpha = field("alpha")) group->alpha = RequireFloat(*alpha);
    if (auto* interactable = field("interactable")) group->interactable = RequireBool(*interactable);
    if (auto* blocks = field("blocksRaycasts")) group->blocksRaycasts = RequireBool(*blocks);
  }
}

// "color.a" gives "color" and "a". Even an empty path gives one empty segment, so callers can use
// back() without a check.
std::vector<std::string> SplitPath(std::string_view path) {
  std::vector<std::string> segments;
  std::size_t start = 0;
  while (true) {
    const auto dot = path.find('.', start);
    segments.emplace_back(path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) return segments;
    start = dot + 1;
  }
}

namespace Appliers {

class BehaviourEnabledApplier final : public IStateViewApplier {
 public:
  bool CanHandle(const StateViewProperty& property) override {
    return property.Target.Component() && property.PropertyPath == PropertyPaths::Enabled;
  }
  void Handle(const StateViewProperty& property, const StateViewPropertyValue& value) override {
    // Only whole numbers count here: unlike RequireBool, the text "true" throws.
    property.Target.Component()->SetEnabled(RequireNumber<std::int32_t>(value.Value, "a whole number") != 0);
  }
};

class TransformApplier final : public IStateViewApplier {
 public:
  bool CanHandle(const StateViewProperty& property) override {
    return TransformOf(property.Target) && KeyIndex(PropertyPaths::Transform, property.PropertyPath) >= 0;
  }
  void Handle(const StateViewProperty& property, const StateViewPropertyValue& value) override {
    engine::Node& node = *TransformOf(property.Target);
    position_ = node.LocalPosition();
    rotation_ = node.LocalRotation();
    scale_ = node.LocalScale();
    // The number is parsed before the node is written, so bad text throws and leaves the transform
    // as it was.
    const float number = value.GetFloatValue();
    const int key = KeyIndex(PropertyPaths::Transform, property.PropertyPath);
    // Indexes 0 to 2 are position, 3 to 6 rotation and 7 to 9 scale. Index 4 sets rotation y and
    // index 9 sets scale z. A change to the key table's order needs the same change here.
    if (key < 3) {
      position_[key] = number;
    } else if (key < 7) {
      // The keys run x, y, z, w, while the quaternion's constructor takes w first, so the members
      // are addressed by name.
      float* raw[] = {&rotation_.x, &rotation_.y, &rotation_.z, &rotation_.w};
      *raw[key - 3] = number;
    } else {
      scale_[key - 7] = number;
    }
    node.SetLocalPosition(position_);
    node.SetLocalRotation(rotation_);
    node.SetLocalScale(scale_);
  }

 private:
  // Working copies, not state: Handle reloads all three from the node before it changes one, so
  // nothing carries over between properties although one applier serves them all.
  glm::vec3 position_{0};
  glm::quat rotation_{1, 0, 0, 0};
  glm::vec3 scale_{1};
};

class UiRectApplier final : public IStateViewApplier {
 public:
  bool CanHandle(const StateViewProperty& property) override {
    return RectOf(property.Target) && KeyIndex(PropertyPaths::UiRect, property.PropertyPath) >= 0;
  }
  void Handle(const StateViewProperty& property, const StateViewPropertyValue& value) override {
    engine::RectTransform& rect = *RectOf(property.Target);
    // The depth is read as 0: writing any other key flattens the rect onto its parent.
    position_ = glm::vec3(rect.AnchoredPosition(), 0);
    anchorMin_ = rect.AnchorMin();
    anchorMax_ = rect.AnchorMax();
    pivot_ = rect.Pivot();
    sizeDelta_ = rect.SizeDelta();
    const float number = value.GetFloatValue();
    // CanHandle has already ruled out an unknown key, so the default branch is reached only by
    // keys after index 9. The case numbers follow the order of the key table and must change with
    // it.
    switch (KeyIndex(PropertyPaths::UiRect, property.PropertyPath)) {
      case 0: position_.x = number; break;
      case 1: position_.y = number; break;
      case 2: position_.z = number; break;
      case 3: anchorMin_.x = number; break;
      case 4: anchorMin_.y = number; break;
      case 5: anchorMax_.x = number; break;
      case 6: anchorMax_.y = number; break;
      case 7: sizeDelta_.x = number; break;
      case 8: sizeDelta_.y = number; break;
      case 9: pivot_.x = number; break;
      default: pivot_.y = number; break;
    }
    // All five values are written back although one changed; the other four were read from the
    // rect just above.
    rect.SetAnchoredPosition3D(position_);
    rect.SetAnchorMin(anchorMin_);
    rect.SetAnchorMax(anchorMax_);
    rect.SetPivot(pivot_);
    rect.SetSizeDelta(sizeDelta_);
  }

 private:
  glm::vec3 position_{0};
  glm::vec2 anchorMin_{0}, anchorMax_{0}, pivot_{0}, sizeDelta_{0};
};

class LocalizedStringApplier final : public IStateViewApplier {
 public:
  bool CanHandle(const StateViewProperty& property) override {
    return dynamic_cast<engine::LocalizeStringEvent*>(property.Target.Component()) &&
           property.PropertyPath == PropertyPaths::LocalizedKeyId;
  }
  void Handle(const StateViewProperty& property, const StateViewPropertyValue& value) override {
    // The unchecked cast relies on CanHandle having found this type on the same property.
    auto& binder = static_cast<engine::LocalizeStringEvent&>(*property.Target.Component());
    const auto id = RequireNumber<std::int64_t>(value.Value, "an entry id");
    auto& settings = engine::LocalizationSettings::Shared();
    const auto& old = binder.StringReference();
    // An id has a meaning only within a table, so the table already in use is kept and the default
    // one serves when no reference is set.
    const std::string table = old ? old->TableReference() : settings.DefaultTable();
    const auto key = settings.KeyOfId(table, id);
    // Throwing before the binder is touched leaves the old text in place.
    if (!key) throw std::invalid_argument("table \"" + table + "\" has no entry with id " + std::to_string(id));
    auto reference = std::make_shared<engine::LocalizedString>(table, *key, settings);
    // The arguments move to the new reference, so a text with placeholders keeps its values when
    // its entry changes.
    if (old) reference->SetArguments(old->Arguments());
    // This comes last because `old` refers to what the binder returned and is read up to the line
    // above.
    binder.SetStringReference(std::move(reference));
  }
};

}  // namespace Appliers

// The first entry for the state wins. A negative state, a state without an entry and an entry
// without a value all give the fallback. The result can refer into `property`, which must outlive
// it.
const StateViewPropertyValue& ValueFor(const StateViewProperty& property, int state) {
  if (state < 0) return property.FallbackValue;
  for (const StateViewStateValue& entry : property.States)
    if (entry.State == state) return entry.Value ? *entry.Value : property.FallbackValue;
  return property.FallbackValue;
}

bool ApplyActiveFlag(const StateViewProperty& property, const StateViewPropertyValue& value) {
  if (property.PropertyPath != PropertyPaths::Active || !property.Target.IsNode() || !property.Target.Node()) return false;
  const auto number = ParseNumber<std::int32_t>(value.Value);
  // Text that is not a whole number is no error here: false passes the property on to
  // ApplyOverwrite.
  if (!number) return false;
  property.Target.Node()->SetActive(*number != 0);
  return true;
}

bool ApplyOverwrite(const StateViewProperty& property, const StateViewPropertyValue& value) {
  const auto segments = SplitPath(property.PropertyPath);
  engine::Component* component = property.Target.Component();
  auto* fields = dynamic_cast<ISerializedFields*>(component);
  if (value.IsStringValue()) {
    nlohmann::json object = value.Value;
    // Wrapping goes from the last segment outwards: "color.a" with the text 0.5 becomes {"color":
    // {"a": "0.5"}}. The leaf stays a string, and the Require helpers turn it into the type the
    // field needs.
    for (auto it = segments.rbegin(); it != segments.rend(); ++it) object = nlohmann::json{{*it, std::move(object)}};
    // A component that reads its own fields takes the whole object; other components go through
    // the known engine fields.
    if (fields) fields->OverwriteFromJson(object);
    else if (component) OverwriteEngineFields(*component, object);
    return true;
  }
  // An object reference cannot travel as JSON, so the path is walked member by member up to the
  // last segment. The loop ends as soon as a member is missing, and the result is then false.
  for (std::size_t i = 0; fields && i + 1 < segments.size(); ++i) fields = fields->Member(segments[i]);
  return fields && fields->SetReference(segments.back(), value.ValueObjectReference);
}

// What the engine caches from a changed property: the layout of an active rect.
void AfterApplied(const ObjectReference& target) {
  engine::RectTransform* rect = RectOf(target);
  if (!rect || !rect->GetNode().ActiveInHierarchy()) return;
  // The parent is included because its layout may place or size itself by this rect.
  for (engine::Node* node : {&rect->GetNode(), rect->GetNode().Parent()})
    if (node)
      for (auto* layout : node->GetComponents<engine::LayoutController>()) layout->SetLayoutDirty();
}

}  // namespace

// The component is asked first, so a reference to a component also leads to its node. The result
// is nullptr when neither is there.
engine::Node* ObjectReference::Node() const {
  if (engine::Component* component = component_.Get()) return &component->GetNode();
  return node_.Get();
}

// Throws on text that is not a number; within an applier's Handle, Apply catches it.
float StateViewPropertyValue::GetFloatValue() const { return RequireNumber<float>(Value, "a number"); }

std::string StateViewProperty::ElementName() const {
  const engine::Node* node = Target.Node();
  // Must work for a missing target too, since it names the property in error logs.
  return (node ? node->Name() : std::string("null (Missing)")) + "." + PropertyPath;
}

// Built on first use and shared by all callers. The order matters, because Apply takes the first
// applier that accepts a property.
const std::array<IStateViewApplier*, 4>& StateViewApplier::Appliers() {
  static Appliers::BehaviourEnabledApplier enabled;
  static Appliers::TransformApplier transform;
  static Appliers::UiRectApplier rect;
  static Appliers::LocalizedStringApplier localized;
  static const std::array<IStateViewApplier*, 4> appliers = {&enabled, &transform, &rect, &localized};
  return appliers;
}

void StateViewApplier::Apply(const std::vector<StateViewProperty>& properties, int state) {
  for (const StateViewProperty& property : properties) {
    const StateViewPropertyValue& value = ValueFor(property, state);
    const auto& appliers = Appliers();
    const auto applier = std::find_if(appliers.begin(), appliers.end(),
                                      [&](IStateViewApplier* candidate) { return candidate->CanHandle(property); });
    if (applier != appliers.end()) {
      try {
        (*applier)->Handle(property, value);
      } catch (const std::exception& error) {
        engine::LogException("State view " + property.ElementName() + ": " + error.what());
        // An applier's failure concerns this one property: its layout update is skipped and the
        // loop goes on with the next.
        continue;
      }
      AfterApplied(property.Target);
      continue;
    }
    // A field that refuses its value leaves the rest of this state unwritten; it is reported here
    // so that one bad table entry cannot take the screen down.
    try {
      // The overwrite runs only when the active flag did not take the property, and layouts are
      // marked only when one of the two reports success.
      if (ApplyActiveFlag(property, value) || ApplyOverwrite(property, value)) AfterApplied(property.Target);
    } catch (const std::exception& error) {
      engine::LogException("State view " + property.ElementName() + ": " + error.what() +
                           "; the properties after it were not written");
      return;
    }
  }
}

}  // namespace BW::Ui::Popups::Rating::List::StateView
