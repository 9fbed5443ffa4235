/*
 * Splits a frame's meshes into opaque and blended lists and sorts each by its own rule: opaque by
 * state, blended by queue and then distance. Without a camera only the queue counts.
 */
#include "engine/render/MeshDrawOrder.h"

#include <algorithm>
#include <tuple>

namespace engine {

namespace {

float DistanceSquared(const MeshDraw& draw, const glm::vec3& eye) {
  const glm::vec3 centre = (draw.mesh->BoundsMin() + draw.mesh->BoundsMax()) * 0.5f;
  const glm::vec3 world(draw.model * glm::vec4(centre, 1));
  const glm::vec3 d = world - eye;
  return glm::dot(d, d);
}

}  // namespace

// The lists point into frame.meshes, so they hold only until that vector changes or goes away.
void MeshDrawOrder::Build(const RenderFrame& frame) {
  opaque.clear();
  blended.clear();
  for (const auto& draw : frame.meshes) {
    if (!draw.mesh || !draw.material) continue;
    (draw.material->blend == BlendMode::Opaque ? opaque : blended).push_back(&draw);
  }
  std::stable_sort(opaque.begin(), opaque.end(), [](const MeshDraw* a, const MeshDraw* b) {
    const Material& ma = *a->material;
    const Material& mb = *b->material;
    // Material and mesh compare by address, which groups equal ones but gives the groups no
    // meaningful order.
    return std::tie(ma.shader, ma.shaderName, a->material, a->mesh) < std::tie(mb.shader, mb.shaderName, b->material, b->mesh);
  });
  if (!frame.camera) {
    std::stable_sort(blended.begin(), blended.end(),
                     [](const MeshDraw* a, const MeshDraw* b) { return a->material->renderQueue < b->material->renderQueue; });
    return;
  }
  const glm::vec3 eye = frame.camera->Position();
  // Distances once per draw, not once per comparison.
  std::vector<std::pair<float, const MeshDraw*>> keyed;
  keyed.reserve(blended.size());
  for (const MeshDraw* draw : blended) keyed.emplace_back(DistanceSquared(*draw, eye), draw);
  // The queue wins over distance: a near draw in queue 0 still precedes a far one in queue 10.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    const int qa = a.second->material->renderQueue, qb = b.second->material->renderQueue;
    return qa != qb ? qa < qb : a.first > b.first;
  });
  for (std::size_t i = 0; i < keyed.size(); ++i) blended[i] = keyed[i].second;
}

}  // namespace engine
