/*
 * Checks the batch planner on small hand-made scenes and on a large random one. Shapes written as
 * a letter, a position and a size are turned into draw commands, planned, and read back either as
 * a short text of the batches or through the drawing order. The table pins exact plans for chosen
 * layouts, while the scatter checks the ordering rule and that batching really happens. Both rely
 * on looks being shared by pointer, so one set of textures must serve all commands of a test.
 */
#include "engine/render/UiBatcher.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace engine {
namespace {

struct Shape {
  char look;  // 'w' white rect, 'a'/'b' textures, 't' text, 'm' material, 'c' clipped, '[' ']' mask
  float x, y, size;
};

class Commands {
 public:
  // Command i always comes from shape i, so the numbers in the expected plans are positions in the
  // shape list.
  std::vector<UiDrawCommand> Make(const std::vector<Shape>& shapes) const {
    std::vector<UiDrawCommand> out;
    for (const Shape& s : shapes) {
      UiDrawCommand c;
      // Corners start at the minimum, go along y, then to the maximum, then back along x.
      c.corners[0] = {s.x, s.y};
      c.corners[1] = {s.x, s.y + s.size};
      c.corners[2] = {s.x + s.size, s.y + s.size};
      c.corners[3] = {s.x + s.size, s.y};
      // At size 10 the planner grows a text's bounds by 1 on each side. The single glyph needs 7
      // of width, less than the smallest shape's 10, so nothing more is added.
      c.fontSize = 10;
      switch (s.look) {
        case 'a': c.texture = a; break;
        case 'b': c.texture = b; break;
        case 't': c.kind = UiDrawCommand::Kind::Text, c.text = "7"; break;
        case 'm': c.material = material; break;
        case 'c': c.clip = glm::vec4(0, 0, 50, 50); break;
        case '[': c.kind = UiDrawCommand::Kind::MaskBegin; break;
        case ']': c.kind = UiDrawCommand::Kind::MaskEnd; break;
        default: break;
      }
      out.push_back(std::move(c));
    }
    return out;
  }

  // Batching compares texture and material addresses, not contents, so two 'a' shapes match only
  // because they hold this same object.
  std::shared_ptr<Texture> a = Texture::Solid({1, 0, 0, 1}, "a");
  std::shared_ptr<Texture> b = Texture::Solid({0, 1, 0, 1}, "b");
  std::shared_ptr<Material> material = std::make_shared<Material>();
};

// The batches as text: each batch's command indices, masks as [ and ] with their depth.
std::string Describe(const UiDrawPlan& plan) {
  std::string out;
  for (const UiBatch& batch : plan.batches) {
    if (!out.empty()) out += ' ';
    if (batch.op == UiBatch::Op::MaskBegin) out += "[" + std::to_string(batch.maskDepth);
    if (batch.op == UiBatch::Op::MaskEnd) out += "]" + std::to_string(batch.maskDepth);
    if (batch.op != UiBatch::Op::Draw) continue;
    out += '(';
    // A batch is a range of the drawing order, and the order entries are the command indices to
    // print.
    for (std::size_t i = batch.first; i < batch.first + batch.count; ++i)
      out += (i > batch.first ? "," : "") + std::to_string(plan.order[i]);
    out += ')';
  }
  return out;
}

TEST(UiBatcher, SharedLooksDrawTogetherWhereNothingBetweenThemOverlaps) {
  struct Case {
    const char* name;
    std::vector<Shape> shapes;
    const char* batches;
  };
  // In the first case panels 0 and 3 overlap nothing earlier and land in layer 0. Icons and labels
  // lie over their panels but clear of each other, so all go to layer 1, split by look: (1,4) then
  // (2,5).
  const Case cases[] = {
      {"rows of panel, icon and label: one batch per look",
       {{'w', 0, 0, 40}, {'a', 5, 5, 10}, {'t', 5, 20, 10}, {'w', 50, 0, 40}, {'a', 55, 5, 10}, {'t', 55, 20, 10}},
       "(0,3) (1,4) (2,5)"},
      {"overlapping looks keep their order", {{'a', 0, 0, 20}, {'b', 10, 10, 20}, {'a', 15, 15, 20}}, "(0) (1) (2)"},
      {"a later shape joins an earlier one it does not overlap", {{'a', 0, 0, 20}, {'b', 10, 10, 20}, {'a', 100, 100, 20}},
       "(0,2) (1)"},
      {"the same look overlapping itself is one batch", {{'a', 0, 0, 20}, {'a', 10, 10, 20}, {'a', 15, 15, 20}}, "(0,1,2)"},
      {"a clip or a material is a look of its own", {{'w', 0, 0, 10}, {'c', 20, 0, 10}, {'m', 40, 0, 10}, {'w', 60, 0, 10}},
       "(0,3) (1) (2)"},
      {"text draws apart from plain rects under it", {{'w', 0, 0, 40}, {'t', 0, 0, 40}, {'w', 100, 0, 40}, {'t', 100, 0, 40}},
       "(0,2) (1,3)"},
      {"nothing crosses a mask, which nests",
       {{'a', 0, 0, 10}, {'[', 0, 0, 100}, {'a', 50, 50, 10}, {'[', 0, 0, 50}, {'a', 80, 80, 10}, {']', 0, 0, 50}, {']', 0, 0, 100}, {'a', 20, 20, 10}},
       "(0) [0 (2) [1 (4) ]1 ]0 (7)"},
      {"an end without a begin is dropped", {{']', 0, 0, 10}, {'w', 0, 0, 10}}, "(1)"},
  };
  const Commands make;
  // One batcher and one plan serve all cases, so state left over from an earlier call would show
  // up as a wrong plan.
  UiBatcher batcher;
  UiDrawPlan plan;
  for (const auto& c : cases) {
    batcher.Plan(make.Make(c.shapes), plan);
    EXPECT_EQ(Describe(plan), c.batches) << c.name;
  }
  // Case 6 is the nested mask one; its third batch is command 2, between the two begins.
  batcher.Plan(make.Make(cases[6].shapes), plan);
  EXPECT_EQ(plan.batches[2].maskDepth, 1);  // drawn inside one mask
  EXPECT_EQ(plan.DrawCalls(), 8u);
}

TEST(UiBatcher, ReorderingNeverChangesWhatIsOnTopOfWhat) {
  // A seeded scatter of overlapping shapes in five looks: every command is drawn once, and of any
  // two that overlap and look different, the later one is still drawn later.
  const Commands make;
  std::vector<Shape> shapes;
  std::uint32_t state = 12345;
  // Unsigned overflow wraps, which is the generator's modulus. The shift drops the low bits, whose
  // patterns repeat soonest.
  const auto next = [&] { return (state = state * 1664525u + 1013904223u) >> 8; };
  const char looks[] = {'w', 'a', 'b', 't', 'm'};
  for (int i = 0; i < 300; ++i)
    shapes.push_back({looks[next() % 5], static_cast<float>(next() % 1000) - 100, static_cast<float>(next() % 1000),
                      static_cast<float>(i % 10 == 0 ? 200 + next() % 600 : 10 + next() % 80)});  // some panels span much
  const auto commands = make.Make(shapes);
  UiBatcher batcher;
  UiDrawPlan plan;
  batcher.Plan(commands, plan);
  ASSERT_EQ(plan.order.size(), commands.size());
  // The inverse of the drawing order. With equal sizes, no entry left at SIZE_MAX means each
  // command appears exactly once.
  std::vector<std::size_t> position(commands.size(), SIZE_MAX);
  for (std::size_t i = 0; i < plan.order.size(); ++i) position[plan.order[i]] = i;
  for (std::size_t p : position) ASSERT_NE(p, SIZE_MAX);
  // Mirrors the planner's own test, margin included: the comparisons are strict, so shapes that
  // only touch may swap.
  const auto overlap = [&](std::size_t i, std::size_t j) {
    const Shape& s = shapes[i];
    const Shape& t = shapes[j];
    const float ms = s.look == 't' ? 1.0f : 0.0f, mt = t.look == 't' ? 1.0f : 0.0f;  // text's margin at size 10
    return s.x - ms < t.x + t.size + mt && t.x - mt < s.x + s.size + ms && s.y - ms < t.y + t.size + mt && t.y - mt < s.y + s.size + ms;
  };
  int checked = 0;
  for (std::size_t i = 0; i < shapes.size(); ++i)
    for (std::size_t j = i + 1; j < shapes.size(); ++j)
      if (shapes[i].look != shapes[j].look && overlap(i, j)) {
        ++checked;
        EXPECT_LT(position[i], position[j]) << i << " and " << j;
      }
  // Guards against a scatter so sparse that the order check above would prove nothing.
  EXPECT_GT(checked, 100);
  // Keeping the input order untouched would pass the order check too; fewer than 150 batches for
  // 300 commands shows that commands were really merged.
  EXPECT_LT(plan.DrawCalls(), commands.size() / 2);
}

}  // namespace
}  // namespace engine
