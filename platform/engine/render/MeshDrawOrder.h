#pragma once
// The order the world's meshes are drawn in. Opaque meshes are grouped by program, then material,
// then mesh, so a renderer changes state as rarely as it can (the depth buffer makes their order
// invisible). Blended meshes go after, by render queue, and within a queue from the farthest to the
// nearest so transparent things cover what lies behind them; equal ones keep submission order.

#include <vector>

#include "engine/render/RenderFrame.h"

namespace engine {

struct MeshDrawOrder {
  std::vector<const MeshDraw*> opaque;
  std::vector<const MeshDraw*> blended;

  // Sorts the frame's meshes (those without a mesh or a material are left out); distances are
  // measured from the frame's camera, none when it has no camera. Reuses its storage.
  void Build(const RenderFrame& frame);
};

}  // namespace engine
