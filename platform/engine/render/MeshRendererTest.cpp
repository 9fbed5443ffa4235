#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include "engine/render/MeshBuilder.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

TEST(MeshRenderer, AnOwnMaterialIsCopiedOnceAndNeverLeaksIntoTheSharedOne) {
  Scene scene;
  auto shared = std::make_shared<Material>();
  shared->textureScale = {1, 1};
  auto mesh = MeshBuilder::Plane({1, 1});
  auto& floor = scene.CreateNode("Floor").AddComponent<MeshRenderer>(mesh, shared);
  auto& other = scene.CreateNode("Other").AddComponent<MeshRenderer>(mesh, shared);
  Material& own = floor.OwnMaterial();
  own.textureScale = {4, 6};
  EXPECT_EQ(&floor.OwnMaterial(), &own);  // asking again edits the same copy
  EXPECT_EQ(shared->textureScale, glm::vec2(1, 1));
  EXPECT_EQ(other.GetMaterial(), shared);
  // A new shared material replaces the copy; owning again copies the new one.
  auto theme = std::make_shared<Material>();
  theme->color = {0, 1, 0, 1};
  floor.SetMaterial(theme);
  EXPECT_EQ(floor.GetMaterial(), theme);
  floor.OwnMaterial().textureScale = {4, 6};
  EXPECT_EQ(theme->textureScale, glm::vec2(1, 1));
  EXPECT_EQ(floor.GetMaterial()->color, glm::vec4(0, 1, 0, 1));
}

}  // namespace
}  // namespace engine
