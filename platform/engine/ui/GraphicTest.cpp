/*
 * Covers the two things a graphic takes from its surroundings: the material its node's modifiers
 * choose, and the masks that clip it. Two small modifiers stand in for real effects, one keeping a
 * single material and one making a new one per call, so both reuse and chaining can be seen. The
 * mask test uses a turned square, where the shape and its upright bounds give different answers.
 */
#include "engine/ui/Graphic.h"

#include <gtest/gtest.h>

#include "engine/ui/Mask.h"
#include "engine/ui/MaterialModifier.h"
#include "engine/ui/UiTestSupport.h"

namespace engine {
namespace {

// Draws its graphic with a material of its own, made on first request, its float kept current.
class Reveal : public Component, public IMaterialModifier {
 public:
  float progress = 0;
  int made = 0;
  std::shared_ptr<Material> GetModifiedMaterial(std::shared_ptr<Material> base) override {
    // The base is copied on the first call only; later calls return the same instance, which lets
    // the test compare pointers.
    if (!own_) {
      own_ = base ? Material::MakeInstance(*base) : std::make_shared<Material>();
      ++made;
    }
    own_->SetFloat("_Progress", progress);
    return own_;
  }

 private:
  std::shared_ptr<Material> own_;
};

// Tints whatever it is handed, to show the order modifiers run in.
class Tint : public Component, public IMaterialModifier {
 public:
  std::shared_ptr<Material> GetModifiedMaterial(std::shared_ptr<Material> base) override {
    auto tinted = base ? Material::MakeInstance(*base) : std::make_shared<Material>();
    tinted->color = {1, 0, 0, 1};
    return tinted;
  }
};

TEST(Graphic, ModifiersOnItsNodeChooseTheMaterialInComponentOrder) {
  testing::UiTestScene ui;
  Image& image = ui.ImagePanel(*ui.canvasNode, "Bar", {0, 0}, {100, 20});
  EXPECT_EQ(image.MaterialForRendering(), nullptr) << "no material, no modifier: the UI's default";
  image.material = std::make_shared<Material>();
  image.material->SetFloat("_Progress", 0.25f);
  EXPECT_EQ(image.MaterialForRendering(), image.material);

  auto& reveal = image.GetNode().AddComponent<Reveal>();
  reveal.progress = 0.5f;
  const auto drawn = image.MaterialForRendering();
  reveal.progress = 0.75f;
  // This call also writes 0.75 into the shared instance, so the pointer held in drawn shows the
  // new value below.
  EXPECT_EQ(image.MaterialForRendering(), drawn) << "made once, then reused";
  EXPECT_EQ(reveal.made, 1);
  EXPECT_FLOAT_EQ(drawn->GetFloat("_Progress"), 0.75f);
  EXPECT_FLOAT_EQ(image.material->GetFloat("_Progress"), 0.25f) << "the graphic's own material is left alone";
  EXPECT_EQ(drawn->GetFloat("_Missing"), 0);

  // Added after the reveal, so it runs second: its red copy is made from the reveal's material and
  // carries the 0.75 along.
  auto& tint = image.GetNode().AddComponent<Tint>();
  const auto chained = image.MaterialForRendering();
  EXPECT_EQ(chained->color, glm::vec4(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(chained->GetFloat("_Progress"), 0.75f) << "the tint got the reveal's material";

  // The tint must drop out of the very next query, with no scene step in between.
  ui.scene.Destroy(tint);
  EXPECT_EQ(image.MaterialForRendering(), drawn) << "a modifier on its way out no longer counts";
}

TEST(Graphic, ATurnedMaskClipsWhatIsBelowItToItsShapeForThePointerAndNamesItForTheStencil) {
  testing::UiTestScene ui;
  // A 200-unit square turned 45 degrees at the screen centre (540, 960), holding a 400-unit picture
  // and, inside that, a second masked badge.
  Image& shape = ui.ImagePanel(*ui.canvasNode, "Mask", {0, 0}, {200, 200});
  shape.GetNode().SetLocalEulerAngles({0, 0, 45});
  auto& mask = shape.GetNode().AddComponent<Mask>();
  Image& picture = ui.ImagePanel(shape.GetNode(), "Picture", {0, 0}, {400, 400});
  // The picture is now both clipped by the outer mask and a mask for its own children, so only the
  // badge lists two.
  auto& inner = picture.GetNode().AddComponent<Mask>();
  Image& badge = ui.ImagePanel(picture.GetNode(), "Badge", {0, 0}, {50, 50});
  EXPECT_EQ(picture.StencilMasks(), (std::vector<const Mask*>{&mask}));
  EXPECT_EQ(badge.StencilMasks(), (std::vector<const Mask*>{&mask, &inner})) << "outermost first";
  EXPECT_TRUE(shape.StencilMasks().empty()) << "the shape is not clipped by itself";
  EXPECT_EQ(inner.MaskGraphic(), &picture);

  struct Case {
    glm::vec2 offset;  // from the centre
    bool hit;
  };
  // The diamond reaches 141 units along the axes but only 71 along the diagonals.
  for (const Case c : {Case{{0, 120}, true}, Case{{90, 90}, false}, Case{{60, 60}, true}, Case{{-130, 0}, true}}) {
    SCOPED_TRACE(c.offset.x);
    // The diamond holds points with |x| + |y| up to about 141: (0, 120), (60, 60) and (-130, 0)
    // are inside, (90, 90) adds up to 180 and is out. An upright 200-unit square would answer the
    // other way for all but (60, 60). The picture itself covers all four points, so the mask alone
    // decides.
    EXPECT_EQ(picture.HitTest(glm::vec2(540, 960) + c.offset), c.hit);
  }
  mask.SetEnabled(false);
  // The same corner point that missed above now hits, since only the picture's own rectangle is
  // left to test.
  EXPECT_TRUE(picture.HitTest({540 + 90, 960 + 90}));
  EXPECT_TRUE(picture.StencilMasks().empty());
}

}  // namespace
}  // namespace engine
