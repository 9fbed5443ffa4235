#pragma once
// The general state view: instead of fixed lists of nodes, pictures and colours it drives any
// property of any node or component. Each driven property names its target, a dot-separated path
// (the names below) and a text value per state, with a fallback for negative states and states
// without a value. SetState writes every property through the first applier that understands
// it, else through the node's active flag, else through the target's serialised fields.
//
// A value an applier cannot take (text that is not a number) is logged and the other properties
// are still written; a failure on the other two ways stops the rest of that SetState, and is logged.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"

namespace BW::Ui::Popups::Rating::List::StateView {

// The names the engine gives its properties in a property path.
namespace PropertyPaths {
inline constexpr std::string_view Enabled = "enabled";
inline constexpr std::string_view Active = "active";
inline constexpr std::array<std::string_view, 10> Transform = {
    "localPosition.x", "localPosition.y", "localPosition.z",
    "localRotation.x", "localRotation.y", "localRotation.z", "localRotation.w",
    "localScale.x", "localScale.y", "localScale.z"};
inline constexpr std::array<std::string_view, 11> UiRect = {
    "anchoredPosition.x", "anchoredPosition.y", "anchoredPosition.z",
    "anchorMin.x", "anchorMin.y", "anchorMax.x", "anchorMax.y",
    "sizeDelta.x", "sizeDelta.y", "pivot.x", "pivot.y"};
inline constexpr std::string_view LocalizedKeyId = "stringReference.keyId";
}  // namespace PropertyPaths

// A node or one of its components; empty, or gone once what it pointed at was freed.
class ObjectReference {
 public:
  ObjectReference() = default;
  ObjectReference(engine::Node* node) : node_(node) {}
  ObjectReference(engine::Node& node) : node_(&node) {}
  ObjectReference(engine::Component* component) : component_(component) {}
  ObjectReference(engine::Component& component) : component_(&component) {}

  // The component, when this names one.
  engine::Component* Component() const { return component_.Get(); }
  // The node named, or the node of the component named.
  engine::Node* Node() const;
  // True when this names a node rather than a component.
  bool IsNode() const { return node_.WasSet(); }
  explicit operator bool() const { return Node() != nullptr; }
  bool operator==(const ObjectReference& other) const {
    return Component() == other.Component() && node_.Get() == other.node_.Get();
  }

 private:
  engine::Ref<engine::Node> node_;
  engine::Ref<engine::Component> component_;
};

// What a component offers to the generic way: its serialised fields by name.
class ISerializedFields {
 public:
  virtual ~ISerializedFields() = default;
  // Overwrites the fields `fields` names (nested objects for nested fields, values as text) and
  // leaves the others as they are. Throws when a named field cannot take its value.
  virtual void OverwriteFromJson(const nlohmann::json& fields) = 0;
  // The member object `name`, for walking a path; nullptr when there is none.
  virtual ISerializedFields* Member(std::string_view /*name*/) { return nullptr; }
  // Sets the reference member `name`; false when there is no such member.
  virtual bool SetReference(std::string_view /*name*/, const ObjectReference& /*value*/) { return false; }
};

struct StateViewPropertyValue {
  std::string Value;
  bool IsReferenceValue = false;
  ObjectReference ValueObjectReference;

  bool IsStringValue() const { return !IsReferenceValue; }
  // Value as a number with a point as decimal separator; throws std::invalid_argument otherwise.
  float GetFloatValue() const;
};

struct StateViewStateValue {
  int State = 0;
  std::optional<StateViewPropertyValue> Value;
};

struct StateViewProperty {
  ObjectReference Target;
  std::string PropertyPath;
  StateViewPropertyValue FallbackValue;
  std::vector<StateViewStateValue> States;

  // "<target name>.<path>", for lists and messages.
  std::string ElementName() const;
};

class IStateViewApplier {
 public:
  virtual ~IStateViewApplier() = default;
  virtual bool CanHandle(const StateViewProperty& property) = 0;
  // Throws when the value does not fit the property.
  virtual void Handle(const StateViewProperty& property, const StateViewPropertyValue& value) = 0;
};

class StateViewApplier {
 public:
  StateViewApplier() = delete;
  // Tried in order: enabled flag, transform, UI rect, localized text key. Shared by all views.
  static const std::array<IStateViewApplier*, 4>& Appliers();
  // Writes each property's value for `state` (a negative state writes the fallbacks).
  static void Apply(const std::vector<StateViewProperty>& properties, int state);
};

// Marks the views that drive properties, whatever their enumeration.
class IStateViewEx {
 public:
  virtual ~IStateViewEx() = default;
};

template <class T>
class StateViewEx : public IStateViewEx {
 public:
  std::vector<StateViewProperty> properties;

  void SetState(T state) { StateViewApplier::Apply(properties, static_cast<int>(state)); }
};

}  // namespace BW::Ui::Popups::Rating::List::StateView

namespace BW::Ui {
using Popups::Rating::List::StateView::StateViewEx;
}  // namespace BW::Ui
