#pragma once
// New-item badges: a plain switchable one (categories), a skin's (its condition, minus a dismissal
// that lasts until the condition goes off), and the HUD shop icon's (with a once-for-ever flag for
// its speech bubble).

#include "engine/core/Signal.h"

namespace BW::Economy {

class Marker {
 public:
  virtual ~Marker() = default;
  virtual bool IsOn() const { return on_; }
  // Raises IsOnChanged only on a change.
  virtual void Set(bool isOn) {
    if (isOn == on_) return;
    on_ = isOn;
    IsOnChanged.Raise();
  }
  engine::Signal<> IsOnChanged;

 private:
  bool on_ = false;
};

class SkinMarker final : public Marker {
 public:
  explicit SkinMarker(bool dismissed) : dismissed_(dismissed) {}

  bool IsOn() const override { return on_; }
  // The condition; one going off forgets the dismissal, so the badge shows when it comes on again.
  void Set(bool isOn) override {
    condition_ = isOn;
    if (!isOn) SetDismiss(false);
    UpdateIsOn();
  }
  bool IsDismissed() const { return dismissed_; }
  void SetDismiss(bool value) {
    if (value == dismissed_) return;
    dismissed_ = value;
    IsDismissedChanged.Raise();
    UpdateIsOn();
  }
  void Dismiss() {
    if (on_) SetDismiss(true);
  }
  engine::Signal<> IsDismissedChanged;

 private:
  void UpdateIsOn() {
    const bool on = condition_ && !dismissed_;
    if (on == on_) return;
    on_ = on;
    IsOnChanged.Raise();
  }
  bool condition_ = false;
  bool dismissed_;
  bool on_ = false;
};

class IconMarker final : public Marker {
 public:
  explicit IconMarker(bool dismissedOnce) : dismissedOnce_(dismissedOnce) {}
  bool IsDismissedOnce() const { return dismissedOnce_; }
  void Dismiss() {
    if (dismissedOnce_) return;
    dismissedOnce_ = true;
    DismissedOnce.Raise();
  }
  engine::Signal<> DismissedOnce;

 private:
  bool dismissedOnce_;
};

}  // namespace BW::Economy
