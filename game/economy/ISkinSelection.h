#pragma once
// The skins shown now, one per kind, as the game screen reads them; each kind tells when its skin
// changes. Read-only: choosing a skin belongs to the shop.

#include "economy/Skins.h"
#include "engine/core/Signal.h"

namespace BW::Economy {

class ISkinSelection {
 public:
  virtual ~ISkinSelection() = default;
  virtual const BallSkin& CurrentBall() const = 0;
  virtual const PaintSkin& CurrentPaint() const = 0;
  virtual const FieldSkin& CurrentField() const = 0;

  engine::Signal<> BallChanged;
  engine::Signal<> PaintChanged;
  engine::Signal<> FieldChanged;
};

}  // namespace BW::Economy
