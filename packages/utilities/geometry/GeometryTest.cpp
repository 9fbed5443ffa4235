/*
 * Checks the curve, colour and rectangle helpers against values worked out by hand; curve points
 * are compared within a tolerance, colours and edge centres exactly.
 */
#include <gtest/gtest.h>

#include "utilities/geometry/BezierUtils.h"
#include "utilities/geometry/ColorExtension.h"
#include "utilities/geometry/RectExtensions.h"

namespace BW::Utilities {
namespace {

// Compares each component within 1e-5, because normalising and weighting in float can leave small
// rounding errors that an exact comparison would reject.
void ExpectVec(glm::vec3 a, glm::vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-5);
  EXPECT_NEAR(a.y, b.y, 1e-5);
  EXPECT_NEAR(a.z, b.z, 1e-5);
}

TEST(BezierUtils, CurvePointsAndControlPoints) {
  const glm::vec3 start(0, 0, 0), end(4, 0, 0), control(2, 2, 0);
  ExpectVec(BezierUtils::Bezier2(start, end, control, 0), start);
  ExpectVec(BezierUtils::Bezier2(start, end, control, 1), end);
  // With these points that is ((0 + 4 + 4) / 4, (0 + 4 + 0) / 4, 0) = (2, 1, 0): the curve reaches
  // half the control point's height.
  ExpectVec(BezierUtils::Bezier2(start, end, control, 0.5f), (start + 2.0f * control + end) / 4.0f);
  // Here u is -1, so the weights are 1, -4 and 4: x = -4 * 2 + 4 * 4 = 8 and y = -4 * 2 = -8.
  ExpectVec(BezierUtils::Bezier2(start, end, control, 2), glm::vec3(8, -8, 0));  // t is not clamped

  // Up as orientation: the normal (end - start) x up points along +z here (left-handed frame).
  ExpectVec(BezierUtils::Bezier2ControlPoint(start, end, {0, 1, 0}, 0.5f, 3), glm::vec3(2, 0, 3));
  // Parallel orientation: on the segment, no offset; a coefficient of 2 acts as 1.
  ExpectVec(BezierUtils::Bezier2ControlPoint(start, end, {1, 0, 0}, 0.25f, 3), glm::vec3(1, 0, 0));
  ExpectVec(BezierUtils::Bezier2ControlPoint(start, end, {1, 0, 0}, 2, 3), end);
}

TEST(ColorAndRectExtensions, ReplaceChannelsAndFindEdgeCentres) {
  const glm::vec4 c(0.1f, 0.2f, 0.3f, 0.4f);
  EXPECT_EQ(ColorExtension::SetAlpha(c, 1), glm::vec4(0.1f, 0.2f, 0.3f, 1));
  EXPECT_EQ(ColorExtension::CopyWithNewAlpha(c, 0), glm::vec4(0.1f, 0.2f, 0.3f, 0));
  // The second colour's alpha of 1 is ignored; the 0.4 of c stays.
  EXPECT_EQ(ColorExtension::CopyWithNewRGB(c, glm::vec4(1, 1, 1, 1)), glm::vec4(1, 1, 1, 0.4f));

  const engine::Rect r{0, 0, 10, 4};
  EXPECT_EQ(RectExtensions::LeftEdgeCenter(r), glm::vec2(0, 2));
  EXPECT_EQ(RectExtensions::RightEdgeCenter(r), glm::vec2(10, 2));
  // The top edge lies at y + height = 0 + 4, the bottom edge at y itself; both centres sit at x =
  // 10 / 2 = 5.
  EXPECT_EQ(RectExtensions::TopEdgeCenter(r), glm::vec2(5, 4));
  EXPECT_EQ(RectExtensions::BottomEdgeCenter(r), glm::vec2(5, 0));
}

}  // namespace
}  // namespace BW::Utilities
