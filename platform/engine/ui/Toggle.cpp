/*
 * Keeps on/off controls and their groups in step. Clicks and the public setters all end in Set(),
 * which applies the group's rule, stores the state, turns the siblings off and then raises the
 * toggle's own signal. Toggle and group point at each other without owning, so each destructor
 * clears the other's pointer.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine {

Toggle::~Toggle() { SetGroup(nullptr); }

void Toggle::SetGroup(ToggleGroup* group) {
  if (group_ == group) return;
  if (group_) group_->Unregister(*this);
  group_ = group;
  if (group_) {
    group_->Register(*this);
    if (isOn_) group_->TurnOthersOff(*this);
  }
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
  if (isOn_ == on) return;
  // The last one on in a group that must keep one stays on.
  if (!on && group_ && !group_->allowSwitchOff && group_->ActiveToggle() == this) return;
  isOn_ = on;
  // isOn_ is already true here, so handlers of the siblings' ValueChanged(false) see the new
  // toggle as on.
  if (on && group_) group_->TurnOthersOff(*this);
  if (notify) ValueChanged(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnPointerDown(PointerEventData&) {
  if (IsInteractable()) PressedDown(isOn_);
}

ToggleGroup::~ToggleGroup() {
  for (Toggle* t : toggles_) t->group_ = nullptr;
}

bool ToggleGroup::AnyTogglesOn() const { return ActiveToggle() != nullptr; }

Toggle* ToggleGroup::ActiveToggle() const {
  for (Toggle* t : toggles_)
    if (t->IsOn()) return t;
  return nullptr;
}

void ToggleGroup::Register(Toggle& toggle) {
  if (std::find(toggles_.begin(), toggles_.end(), &toggle) == toggles_.end()) toggles_.push_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) { std::erase(toggles_, &toggle); }

void ToggleGroup::TurnOthersOff(Toggle& on) {
  // Iterates over a copy because a ValueChanged handler may join or leave the group, which would
  // invalidate iterators into toggles_.
  for (Toggle* t : std::vector<Toggle*>(toggles_))
    if (t != &on && t->IsOn()) {
      t->isOn_ = false;
      t->ValueChanged(false);
    }
}

}  // namespace engine
