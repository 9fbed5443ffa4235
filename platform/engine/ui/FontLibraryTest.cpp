/*
 * Checks that text sizes near an open drawing face share it until its last user releases it, and
 * that names without a usable font file still give usable measurements.
 */
#include "engine/ui/FontLibrary.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(FontLibrary, SizesNearAnOpenFaceShareItAndTheLastReleaseClosesIt) {
  FontLibrary fonts;
  const int base = fonts.RasterSize("Sans", 40);
  EXPECT_EQ(base, 40);
  fonts.Retain("Sans", base);
  GlyphBitmap glyph;
  ASSERT_TRUE(fonts.Rasterise("Sans", base, U'A', glyph));
  EXPECT_GT(glyph.width, 0);
  // A punch from 40 up to 52 and down to 31 stays on the 40 face; far off, a bucket of its own.
  struct Case {
    float px;
    int bucket;
  };
  // The face at 40 serves px while 40 lies between px / 1.3 and 2 px: 52 / 1.3 is 40 and 2 x 20.5
  // is 41, but 60 / 1.3 is about 46 and 2 x 19 is 38.
  for (const Case c : {Case{52, 40}, Case{31, 40}, Case{20.5f, 40}, Case{60, 64}, Case{19, 20}}) {
    SCOPED_TRACE(c.px);
    EXPECT_EQ(fonts.RasterSize("Sans", c.px), c.bucket);
  }
  EXPECT_EQ(fonts.OpenRasterFaces(), 1u);
  fonts.Release("Sans", base);
  EXPECT_EQ(fonts.OpenRasterFaces(), 0u);
}

TEST(FontLibrary, FontsDifferAnUnknownNameMeasuresAsTheDefaultAndAMissingFileIsEstimated) {
  FontLibrary fonts;
  // An i is narrow in a proportional font and as wide as any letter in a monospaced one, so the
  // two files must disagree.
  const float sans = fonts.Metrics("Sans").Advance(U'i', 32);
  EXPECT_NE(fonts.Metrics("Mono").Advance(U'i', 32), sans) << "each font measures by its own file";
  EXPECT_EQ(fonts.Metrics("NoSuchFont").Advance(U'i', 32), sans);
  fonts.Register("Broken", "/nonexistent/font.ttf");
  const FontMetrics& broken = fonts.Metrics("Broken");
  EXPECT_GT(broken.Advance(U'i', 32), 0) << "estimated, never zero";
  EXPECT_GT(broken.LineSkip(32), 32);
  GlyphBitmap glyph;
  EXPECT_FALSE(fonts.Rasterise("Broken", 32, U'i', glyph));
}

}  // namespace
}  // namespace engine
