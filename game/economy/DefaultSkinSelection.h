#pragma once
// The selection until the shop's skin service exists: the first skin of each kind, for the run.

#include <memory>

#include "economy/ISkinSelection.h"

namespace BW::Economy {

class DefaultSkinSelection final : public ISkinSelection {
 public:
  // The settings hold at least one skin per kind (SkinsSettings makes sure of it).
  explicit DefaultSkinSelection(std::shared_ptr<const SkinsSettings> skins) : skins_(std::move(skins)) {}

  const BallSkin& CurrentBall() const override { return skins_->Ball.front(); }
  const PaintSkin& CurrentPaint() const override { return skins_->Paint.front(); }
  const FieldSkin& CurrentField() const override { return skins_->Field.front(); }

 private:
  std::shared_ptr<const SkinsSettings> skins_;
};

}  // namespace BW::Economy
