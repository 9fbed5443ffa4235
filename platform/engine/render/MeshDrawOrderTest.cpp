/*
 * Builds one frame of mixed opaque and blended draws, submitted out of order, and compares the
 * sorted lists by tag. The same frame is then sorted again without a camera, which also shows that
 * Build replaces its earlier result.
 */
#include "engine/render/MeshDrawOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"

namespace engine {
namespace {

TEST(MeshDrawOrder, OpaqueGroupsByProgramAndMaterialAndBlendedGoFarToNearWithinTheirQueue) {
  const auto material = [](const char* name, ShaderKind shader, BlendMode blend, int queue) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->shader = shader;
    m->blend = blend;
    m->renderQueue = queue;
    return m;
  };
  const auto wall = material("wall", ShaderKind::Lit, BlendMode::Opaque, 0);
  const auto floor = material("floor", ShaderKind::Lit, BlendMode::Opaque, 0);
  const auto marker = material("marker", ShaderKind::Unlit, BlendMode::Opaque, 0);
  const auto glass = material("glass", ShaderKind::Lit, BlendMode::Alpha, 0);
  const auto glow = material("glow", ShaderKind::Unlit, BlendMode::Additive, 10);
  const auto box = MeshBuilder::Box({1, 1, 1});
  Camera camera;
  // Looking from z = -10, a larger z is farther away: the glass at 8, 1 and -5 lies at distances
  // 18, 11 and 5.
  camera.SetPose({0, 0, -10}, glm::quat(1, 0, 0, 0));
  RenderFrame frame;
  frame.camera = &camera;
  struct Submitted {
    std::shared_ptr<Material> material;
    float z;
    const char* tag;
  };
  // The far glow, at distance 15, is farther than the middle glass, so only its higher queue can
  // place it later.
  const Submitted submitted[] = {
      {glow, 5, "glow far"},  {wall, 0, "wall 1"},   {glass, -5, "glass near"}, {marker, 0, "marker"},
      {floor, 0, "floor"},    {glass, 8, "glass far"}, {wall, 0, "wall 2"},     {glow, -8, "glow near"},
      {glass, 1, "glass mid"},
  };
  std::map<const MeshDraw*, std::string> tags;
  for (const auto& s : submitted) frame.meshes.push_back({box.get(), s.material.get(), glm::translate(glm::mat4(1), {0, 0, s.z})});
  frame.meshes.push_back({nullptr, wall.get(), glm::mat4(1)});  // nothing to draw
  // Tags are keyed by element address, so they are recorded after the last push_back; a growing
  // vector would move the draws.
  for (std::size_t i = 0; i < std::size(submitted); ++i) tags[&frame.meshes[i]] = submitted[i].tag;
  MeshDrawOrder order;
  order.Build(frame);
  const auto names = [&](const std::vector<const MeshDraw*>& draws) {
    std::vector<std::string> out;
    for (const MeshDraw* d : draws) out.push_back(tags[d]);
    return out;
  };
  // Lit before unlit; the two walls side by side (which material comes first is by address).
  const auto opaque = names(order.opaque);
  // Two walls, the floor and the marker; the entry without a mesh is left out.
  ASSERT_EQ(opaque.size(), 4u);
  EXPECT_EQ(opaque.back(), "marker");
  const auto wallAt = std::find(opaque.begin(), opaque.end(), "wall 1") - opaque.begin();
  EXPECT_EQ(opaque[static_cast<std::size_t>(wallAt) + 1], "wall 2");
  EXPECT_EQ(names(order.blended), (std::vector<std::string>{"glass far", "glass mid", "glass near", "glow far", "glow near"}));

  frame.camera = nullptr;  // no camera: queue, then submission order
  order.Build(frame);
  EXPECT_EQ(names(order.blended), (std::vector<std::string>{"glass near", "glass far", "glass mid", "glow far", "glow near"}));
}

}  // namespace
}  // namespace engine
