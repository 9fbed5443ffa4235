#include "engine/render/TrailRenderer.h"

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"

namespace engine {
namespace {

TEST(Trail, RecordsMovesPastTheMinimumDistanceAndFadesPointsOut) {
  Trail trail;
  trail.SetTime(1);
  trail.SetMinVertexDistance(0.5f);
  trail.Update({0, 0, 0}, 0.0);
  trail.Update({0.2f, 0, 0}, 0.1);  // too close to record
  trail.Update({1, 0, 0}, 0.2);
  ASSERT_EQ(trail.Points().size(), 2u);
  EXPECT_FLOAT_EQ(trail.ColorAt(0, 0.5).a, 0.5f);
  EXPECT_FLOAT_EQ(trail.ColorAt(1, 0.5).a, 0.7f);
  trail.Update({1, 0, 0}, 1.0);  // the first point is one second old
  ASSERT_EQ(trail.Points().size(), 1u);
  EXPECT_EQ(trail.Points().front().position, glm::vec3(1, 0, 0));
}

TEST(Trail, RibbonHasTwoVerticesPerPointAcrossTheFacing) {
  Trail trail;
  trail.SetWidths(0.4f, 0.4f);
  trail.SetMinVertexDistance(0.1f);
  for (int i = 0; i < 4; ++i) trail.Update({0, 0, static_cast<float>(i)}, i * 0.01);
  const Mesh& mesh = trail.BuildMesh(0.03);
  ASSERT_EQ(mesh.Vertices().size(), 8u);
  EXPECT_EQ(mesh.Triangles().size(), 18u);
  // Moving along +z on the floor, the ribbon spans x.
  EXPECT_NEAR(std::abs(mesh.Vertices()[0].x - mesh.Vertices()[1].x), 0.4f, 1e-5f);
  EXPECT_NEAR(mesh.Vertices()[0].y, 0, 1e-6f);
  // Head first: the newest point's colour is the most opaque.
  EXPECT_GT(mesh.Colors().front().a, mesh.Colors().back().a);
  // Rebuilt every frame in the storage it already has: the GPU copy is refilled, not reallocated.
  const auto* vertices = mesh.Vertices().data();
  const auto* triangles = mesh.Triangles().data();
  const auto version = mesh.Version();
  trail.Update({0, 0, 3}, 0.04);
  trail.BuildMesh(0.045);
  EXPECT_EQ(mesh.Vertices().data(), vertices);
  EXPECT_EQ(mesh.Triangles().data(), triangles);
  EXPECT_GT(mesh.Version(), version);
  EXPECT_EQ(mesh.Normals().size(), mesh.Vertices().size());
}

TEST(Trail, ClearStartsAFreshRibbonAndStoppedTrailsRecordNothing) {
  Trail trail;
  trail.SetMinVertexDistance(0.1f);
  trail.Update({0, 0, 0}, 0);
  trail.Update({1, 0, 0}, 0.01);
  trail.Clear();
  EXPECT_TRUE(trail.Points().empty());
  trail.SetEmitting(false);
  trail.Update({5, 0, 0}, 0.02);
  EXPECT_TRUE(trail.Points().empty());
  EXPECT_TRUE(trail.BuildMesh(0.02).Empty());
}

class TrailRendererScene : public ::testing::Test {
 protected:
  TrailRendererScene() { scene.Attach(loop); }
  FrameLoop loop;
  Scene scene;
};

TEST_F(TrailRendererScene, DetachKeepsTheWorldPositionAndDestroysTheNodeOnceFaded) {
  Node& ball = scene.CreateNode("Ball");
  ball.SetPosition({3, 0, 0});
  Node& trailNode = scene.CreateNode("Trail", &ball);
  trailNode.SetLocalPosition({0, 0.5f, 0});
  auto& renderer = trailNode.AddComponent<TrailRenderer>();
  renderer.GetTrail().SetTime(0.5f);
  renderer.GetTrail().SetMinVertexDistance(0.01f);
  auto ref = trailNode.GetRef();
  for (int i = 0; i < 5; ++i) {
    ball.SetPosition({3 + 0.1f * static_cast<float>(i), 0, 0});
    loop.Step(0.05);
  }
  ASSERT_GE(renderer.GetTrail().Points().size(), 2u);
  renderer.Detach();
  EXPECT_EQ(trailNode.Parent(), nullptr);
  EXPECT_NEAR(trailNode.Position().x, 3.4f, 1e-5f);
  EXPECT_FLOAT_EQ(trailNode.Position().y, 0.5f);
  ball.SetPosition({10, 0, 0});  // the ball moves on; the detached trail does not follow
  loop.Step(0.3);
  ASSERT_TRUE(ref);
  EXPECT_FALSE(renderer.GetTrail().Points().empty());
  loop.Step(0.3);  // every point is now older than 0.5 s
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace engine
