/*
 * Connects a portal's model to its visible parts. Awake colours the swirl and the tinted renderers
 * once from the portal's id, while OnEnable listens for balls entering and leaving and turns both
 * events into the same pop with a different trigger. Only an entering ball also asks for feedback.
 */
#include "screen/tiles/PortalTile.h"

namespace BW::Screen {

const std::array<glm::vec4, 12> PortalTile::DefaultColors = {{
    {1, 0, 0, 1},
    {0, 1, 0, 1},
    {0, 0, 1, 1},
    {1, 0.92156863f, 0.015686275f, 1},
    {0, 1, 1, 1},
    {1, 0, 1, 1},
    {1, 0.5f, 0, 1},
    {0.5f, 0, 0.5f, 1},
    {0.5f, 0.5f, 0, 1},
    {1, 0.5f, 0.5f, 1},
    {0.5f, 1, 0.5f, 1},
    {0.5f, 0.5f, 1, 1},
}};

PortalTile::PortalTile(std::shared_ptr<Gameplay::PortalTileModel> model, IFeedbackService* feedback, Parts parts,
                       std::vector<glm::vec4> colors)
    : model_(std::move(model)), feedback_(feedback), parts_(std::move(parts)), colors_(std::move(colors)) {
  // A list passed in empty falls back to the defaults, so a constructed tile has at least one
  // colour.
  if (colors_.empty()) colors_.assign(DefaultColors.begin(), DefaultColors.end());
}

glm::vec4 PortalTile::ColorOf(std::span<const glm::vec4> colors, std::int32_t portalId) {
  if (colors.empty()) return glm::vec4(1);
  const auto count = static_cast<std::int64_t>(colors.size());
  // The remainder of a negative number is negative, so the count is added and the remainder taken
  // again. With 12 colours, id 14 gives 2 and id -1 gives -1, then 11. The 64-bit type keeps the
  // sum from overflowing.
  const auto index = ((static_cast<std::int64_t>(portalId) % count) + count) % count;
  return colors[static_cast<std::size_t>(index)];
}

void PortalTile::Awake() {
  const glm::vec4 color = GetColor(model_->PortalId());
  if (auto* particles = parts_.coloredParticles) {
    particles->System().SetStartColor(color);
    // Run one whole cycle now, so the swirl is already going when the level appears.
    particles->System().Simulate(particles->System().Settings().duration);
  }
  for (auto* renderer : parts_.tinted) {
    if (!renderer || !renderer->GetMaterial()) continue;
    // Colours a private copy, since portals of other pairs may share the original material. The
    // alpha stays the material's own.
    auto material = engine::Material::MakeInstance(*renderer->GetMaterial());
    material->color = glm::vec4(glm::vec3(color), material->color.a);
    renderer->SetMaterial(std::move(material));
  }
}

void PortalTile::Pop(const char* trigger) {
  if (parts_.animator) parts_.animator->SetTrigger(trigger);
  if (parts_.activeParticles) parts_.activeParticles->Play();
}

void PortalTile::OnEnable() {
  connections_ += model_->BallEntered.Connect([this] {
    Pop("Enter");
    if (feedback_) feedback_->Feedback(FeedbackType::TilePortal);
  });
  connections_ += model_->BallExited.Connect([this] { Pop("Exit"); });
}

}  // namespace BW::Screen
