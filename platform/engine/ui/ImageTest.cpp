#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include "engine/render/RenderFrame.h"
#include "engine/render/Texture.h"
#include "engine/render/UiCollector.h"
#include "engine/ui/UiTestSupport.h"

namespace engine {
namespace {

TEST(Image, SlicesKeepTheCornersStretchTheEdgesAndShrinkBordersWiderThanTheRect) {
  Image image;
  image.sliceBorder = {8, 4, 8, 12};  // left, bottom, right, top, in sprite pixels
  image.slicePixelScale = 2;          // two canvas units per pixel
  struct Case {
    glm::vec2 size;
    float left, bottom, right, top;  // the drawn border widths
  };
  for (const Case c : {Case{{300, 100}, 16, 8, 16, 24}, Case{{16, 16}, 8, 4, 8, 12}}) {
    SCOPED_TRACE(c.size.x);
    const auto pieces = image.SlicePieces(c.size, {32, 32});
    const Image::SlicePiece& bottomLeft = pieces[0];
    const Image::SlicePiece& centre = pieces[4];
    const Image::SlicePiece& topRight = pieces[8];
    EXPECT_EQ(bottomLeft.min, glm::vec2(0));
    EXPECT_EQ(bottomLeft.max, glm::vec2(c.left, c.bottom));
    EXPECT_EQ(centre.min, glm::vec2(c.left, c.bottom));
    EXPECT_EQ(centre.max, c.size - glm::vec2(c.right, c.top));
    EXPECT_EQ(topRight.max, c.size);
    // The sprite's own borders, whatever the rect.
    EXPECT_EQ(bottomLeft.uv, glm::vec4(0, 0, 0.25f, 0.125f));
    EXPECT_EQ(centre.uv, glm::vec4(0.25f, 0.125f, 0.75f, 0.625f));
    EXPECT_EQ(topRight.uv, glm::vec4(0.75f, 0.625f, 1, 1));
  }
}

TEST(Image, ASlicedPanelIsDrawnAsNineRectsOfItsSprite) {
  testing::UiTestScene ui;
  Image& panel = ui.ImagePanel(*ui.canvasNode, "Panel", {0, 0}, {400, 200});
  panel.type = Image::Type::Sliced;
  panel.sprite = "frame";
  panel.sliceBorder = {10, 10, 10, 10};
  const auto frame = Image::FrameTexture(32, 10, {0, 0, 0, 1}, {1, 1, 1, 1});
  RenderFrame drawn;
  UiCollector::Collect(drawn, [&](const std::string& name) { return name == "frame" ? frame : nullptr; });
  ASSERT_EQ(drawn.ui.size(), 9u);
  EXPECT_EQ(drawn.ui[0].corners[0], glm::vec2(340, 860)) << "the bottom-left corner piece starts at the panel's";
  EXPECT_EQ(drawn.ui[8].corners[2], glm::vec2(740, 1060));
  EXPECT_EQ(drawn.ui[4].uvRect, glm::vec4(10.0f / 32, 10.0f / 32, 22.0f / 32, 22.0f / 32));
  // Without its sprite it falls back to the plain shape, in one piece.
  RenderFrame plain;
  UiCollector::Collect(plain);
  EXPECT_EQ(plain.ui.size(), 1u);
  // The frame picture: edge colour at the border, fill inside, transparent past the rounded corner.
  EXPECT_EQ(frame->GetPixel(16, 2), (Rgba8{0, 0, 0, 255}));
  EXPECT_EQ(frame->GetPixel(16, 16), (Rgba8{255, 255, 255, 255}));
  EXPECT_EQ(frame->GetPixel(0, 0)[3], 0);
}

}  // namespace
}  // namespace engine
