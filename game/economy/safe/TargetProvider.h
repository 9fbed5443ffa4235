#pragma once
// Where a paid prize flies on the game screen: coins to the coin counter's icon, hints to the hint
// button, skins to the shop icon. A HUD piece's target is the first Ui::IRewardTarget in it or
// under it. What cannot be found is logged and answered with a target that only has a position
// (the piece's, else the world origin), so the prize still flies and is paid.

#include <functional>
#include <memory>
#include <string_view>

#include <glm/vec3.hpp>

#include "economy/skins/SkinService.h"
#include "ui/IRewardTarget.h"
#include "ui/IUiController.h"

namespace BW::Economy {

class NoPunchTarget final : public Ui::IRewardTarget {
 public:
  explicit NoPunchTarget(glm::vec3 position) : position_(position) {}
  glm::vec3 Position() const override { return position_; }
  std::function<void()> Punch() override {
    return [] {};
  }

 private:
  glm::vec3 position_;
};

class TargetProvider {
 public:
  TargetProvider(std::shared_ptr<Ui::IUiController> uiController, std::shared_ptr<ISkinService> skinService)
      : ui_(std::move(uiController)), skins_(std::move(skinService)) {}

  // Never null. A HUD target that goes away later leaves the returned one at its last position,
  // punching nothing.
  std::shared_ptr<Ui::IRewardTarget> GetByWallet(std::string_view walletKey) const;

 private:
  std::shared_ptr<Ui::IUiController> ui_;
  std::shared_ptr<ISkinService> skins_;
};

}  // namespace BW::Economy
