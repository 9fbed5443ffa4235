#pragma once
// The current ball and paint skins as the ball views read them: the skin service's records turned
// into looks, refreshed and announced whenever a selection changes.

#include <functional>
#include <memory>
#include <string>

#include "economy/skins/SkinService.h"
#include "screen/ball/BallSkins.h"

namespace BW::Economy {

class SkinLooks final : public Screen::IBallSkins {
 public:
  // Finds a mesh by the name a ball skin gives; nullptr (the ball's own mesh) when it knows none.
  using MeshByName = std::function<std::shared_ptr<engine::Mesh>(const std::string&)>;

  explicit SkinLooks(std::shared_ptr<ISkinSelection> skins, MeshByName meshes = {});

  const Screen::BallSkinLook* CurrentBall() const override { return &ball_; }
  const Screen::PaintSkinLook* CurrentPaint() const override { return &paint_; }

 private:
  void ReadBall();
  void ReadPaint();

  std::shared_ptr<ISkinSelection> skins_;
  MeshByName meshes_;
  Screen::BallSkinLook ball_;
  Screen::PaintSkinLook paint_;
  engine::ConnectionBag connections_;
};

}  // namespace BW::Economy
