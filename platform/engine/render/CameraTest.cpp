/*
 * Checks Camera's conversions by round trips, by points whose pixels can be worked out by hand,
 * and by following a ray. The parameterised tests run on one tilted rig in both projection modes,
 * so a disagreement between the matrix path and the half-extent path shows up in either. The plain
 * tests set up their own cameras. Tolerances are absolute, in world units or pixels depending on
 * what is compared.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/scene/Math.h"

namespace engine {
namespace {

void ExpectNear(glm::vec3 a, glm::vec3 b, float tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// One rig variant: tilt is in degrees about x, and name becomes the suffix of the generated test
// name.
struct RigCase {
  const char* name;
  bool orthographic;
  float tilt;
};

class CameraRig : public ::testing::TestWithParam<RigCase> {
 protected:
  Camera MakeCamera() const {
    Camera camera;
    camera.SetOrthographic(GetParam().orthographic);
    camera.SetOrthographicSize(9.529482f);
    camera.SetFieldOfView(60);
    camera.SetClipPlanes(0.3f, 40);
    camera.SetViewport(1080, 1920);
    camera.SetPose({0, 20, -8}, EulerDegrees(GetParam().tilt, 0, 0));
    return camera;
  }
};

TEST_P(CameraRig, WorldToScreenAndBackAtTheSameDepthIsTheSamePoint) {
  const Camera camera = MakeCamera();
  for (const glm::vec3 world : {glm::vec3(0, 0, 0), glm::vec3(2.5f, 0, -3), glm::vec3(-4, -0.5f, 6), glm::vec3(3, 1, 1)}) {
    const glm::vec3 screen = camera.WorldToScreenPoint(world);
    ExpectNear(camera.ScreenToWorldPoint(screen), world, 1e-3f);
  }
  // Starts from pixels this time, including two opposite corners of the 1080 by 1920 viewport,
  // where errors in the extents are largest.
  for (const glm::vec3 screen : {glm::vec3(0, 0, 5), glm::vec3(1080, 1920, 12), glm::vec3(300, 1500, 20.5f)}) {
    // The orthographic rig shows about 100 pixels per world unit (1920 / 19.06), so the pixel
    // tolerance is a larger number than the world one.
    ExpectNear(camera.WorldToScreenPoint(camera.ScreenToWorldPoint(screen)), screen, 2e-2f);
  }
}

TEST_P(CameraRig, ScreenAxesFollowTheWorldAsThePlayerSeesIt) {
  const Camera camera = MakeCamera();
  // Straight ahead lands in the middle, its depth is the distance along the view.
  const glm::vec3 ahead = camera.Position() + camera.Forward() * 15.0f;
  ExpectNear(camera.WorldToScreenPoint(ahead), {540, 960, 15}, 1e-2f);
  // Screen right is world +x; further up the field (+z) is higher on screen.
  const glm::vec3 origin = camera.WorldToScreenPoint({0, 0, 0});
  EXPECT_GT(camera.WorldToScreenPoint({1, 0, 0}).x, origin.x);
  // Holds because the downward tilt stays under 90 degrees, leaving the camera's up axis with a
  // positive z part.
  EXPECT_GT(camera.WorldToScreenPoint({0, 0, 1}).y, origin.y);
}

INSTANTIATE_TEST_SUITE_P(Tilts, CameraRig,
                         ::testing::Values(RigCase{"Orthographic75", true, 75}, RigCase{"Perspective86", false, 86}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Camera, OrthographicHalfHeightSpansHalfTheScreen) {
  Camera camera;
  camera.SetOrthographic(true);
  camera.SetOrthographicSize(5);
  // Aspect 0.5 gives a half width of 2.5, so x = 1.25 is 0.5 in normalised coordinates and (0.5 +
  // 1) / 2 * 1000 = 750 pixels.
  camera.SetViewport(1000, 2000);
  // Looking along +z from the origin, the view is 5 wide and 10 high: 5 up is the top edge, 1.25 right is 3/4 across.
  ExpectNear(camera.WorldToScreenPoint({1.25f, 5, 10}), {750, 2000, 10}, 1e-3f);
}

TEST(Camera, PerspectiveRayPassesThroughThePixelAtEveryDepth) {
  Camera camera;
  camera.SetOrthographic(false);
  camera.SetFieldOfView(86);
  camera.SetViewport(720, 1280);
  camera.SetPose({1, 10, -2}, EulerDegrees(86, 0, 0));
  // The pixel is off centre (the middle is 360, 640), so the ray's direction differs from
  // Forward().
  const Ray ray = camera.ScreenPointToRay({100, 900});
  // t is distance along the slanted ray, not depth, so only x and y are compared below.
  for (float t : {1.0f, 7.0f, 30.0f}) {
    const glm::vec3 screen = camera.WorldToScreenPoint(ray.origin + ray.direction * t);
    EXPECT_NEAR(screen.x, 100, 1e-2f);
    EXPECT_NEAR(screen.y, 900, 1e-2f);
  }
}

}  // namespace
}  // namespace engine
