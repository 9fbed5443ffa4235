#pragma once
// The view of a portal: both portals of a pair wear the colour of their shared id, so a player sees
// at a glance which ones belong together; a ball going in or out plays the portal's pop and burst.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Signal.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Component.h"
#include "gameplay/PortalTileModel.h"
#include "screen/feedback/IFeedbackService.h"

namespace BW::Screen {

class PortalTile : public engine::Component {
 public:
  static const std::array<glm::vec4, 12> DefaultColors;

  // The parts it drives; any may be null. `tinted` renderers take the pair's colour as well (the
  // portal's own rim), each through a material of its own.
  struct Parts {
    engine::Animator* animator = nullptr;
    engine::ParticleEmitter* activeParticles = nullptr;
    engine::ParticleEmitter* coloredParticles = nullptr;
    std::vector<engine::MeshRenderer*> tinted;
  };

  PortalTile(std::shared_ptr<Gameplay::PortalTileModel> model, IFeedbackService* feedback, Parts parts,
             std::vector<glm::vec4> colors = {DefaultColors.begin(), DefaultColors.end()});

  // The colour of a portal id: the list's entry at the id modulo its length (negative ids wrap too).
  glm::vec4 GetColor(std::int32_t portalId) const { return ColorOf(colors_, portalId); }
  static glm::vec4 ColorOf(std::span<const glm::vec4> colors, std::int32_t portalId);
  const Gameplay::PortalTileModel& Model() const { return *model_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override { connections_.Clear(); }

 private:
  void Pop(const char* trigger);

  std::shared_ptr<Gameplay::PortalTileModel> model_;
  IFeedbackService* feedback_;
  Parts parts_;
  std::vector<glm::vec4> colors_;
  engine::ConnectionBag connections_;
};

}  // namespace BW::Screen
