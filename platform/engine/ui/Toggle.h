#pragma once
// An on/off control, optionally one of a ToggleGroup (at most one on; with allowSwitchOff off,
// exactly one once any is on).

#include <vector>

#include "engine/core/Signal.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler, public IPointerDownHandler {
 public:
  ~Toggle() override;

  bool IsOn() const { return isOn_; }
  // Changes the state and raises ValueChanged when it changed; the group follows.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  // Joins (or with nullptr leaves) a group.
  void SetGroup(ToggleGroup* group);
  ToggleGroup* Group() const { return group_; }

  // The new state after a change.
  Signal<bool> ValueChanged;
  // A press went down on it, with the state it had.
  Signal<bool> PressedDown;

  void OnPointerClick(PointerEventData&) override;
  void OnPointerDown(PointerEventData&) override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  bool isOn_ = false;
  ToggleGroup* group_ = nullptr;
};

class ToggleGroup : public Component {
 public:
  ~ToggleGroup() override;
  bool allowSwitchOff = false;

  bool AnyTogglesOn() const;
  // The first toggle that is on, or nullptr.
  Toggle* ActiveToggle() const;
  const std::vector<Toggle*>& Toggles() const { return toggles_; }

 private:
  friend class Toggle;
  void Register(Toggle& toggle);
  void Unregister(Toggle& toggle);
  void TurnOthersOff(Toggle& on);
  std::vector<Toggle*> toggles_;
};

}  // namespace engine
