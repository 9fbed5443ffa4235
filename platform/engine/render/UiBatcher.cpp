#include "engine/render/UiBatcher.h"

#include <algorithm>

namespace engine {

namespace {

glm::vec4 BoundsOf(const UiDrawCommand& c) {
  glm::vec2 lo = c.corners[0], hi = c.corners[0];
  for (const auto& p : c.corners) lo = glm::min(lo, p), hi = glm::max(hi, p);
  if (c.kind == UiDrawCommand::Kind::Text) {
    // Glyphs may hang a little out of their rect (descenders, italics), and an unwrapped line as far
    // as it is long: claim that much, taking every glyph as wide as the widest DejaVu ones.
    glm::vec2 margin(0.1f * c.fontSize);
    if (!c.wrap) {
      std::size_t longest = 0, line = 0;
      for (char ch : c.text) {
        if (ch == '\n') longest = std::max(longest, line), line = 0;
        else if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++line;  // count code points, not bytes
      }
      longest = std::max(longest, line);
      const float need = 0.7f * c.fontSize * static_cast<float>(longest);
      margin.x += std::max(0.0f, need - (hi.x - lo.x));
    }
    lo -= margin, hi += margin;
  }
  return {lo.x, lo.y, hi.x, hi.y};
}

bool Overlap(const glm::vec4& a, const glm::vec4& b) { return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w; }

}  // namespace

int UiBatcher::KeyOf(const UiDrawCommand& c) {
  const bool text = c.kind == UiDrawCommand::Kind::Text;
  const Key key{text ? nullptr : c.texture.get(), text, c.material.get(), c.clip};
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    const Key& k = keys_[i];
    if (k.texture == key.texture && k.text == key.text && k.material == key.material && k.clip == key.clip) return static_cast<int>(i);
  }
  keys_.push_back(key);
  return static_cast<int>(keys_.size()) - 1;
}

void UiBatcher::PlanSegment(int maskDepth, UiDrawPlan& plan) {
  // Each item's layer is the lowest that still draws it over everything earlier it overlaps and
  // would be drawn differently from; within a layer nothing of different keys overlaps, so the
  // layer can be drawn key by key. Earlier items are found through a coarse grid of the segment's
  // area, so a long list costs about as many checks as it has items, not their square.
  if (segment_.empty()) return;
  glm::vec2 lo(segment_[0].bounds.x, segment_[0].bounds.y), hi(segment_[0].bounds.z, segment_[0].bounds.w);
  for (const Item& item : segment_) lo = glm::min(lo, glm::vec2(item.bounds)), hi = glm::max(hi, glm::vec2(item.bounds.z, item.bounds.w));
  constexpr float kCellPixels = 128;
  constexpr int kMaxCells = 64;
  const int columns = std::clamp(static_cast<int>((hi.x - lo.x) / kCellPixels) + 1, 1, kMaxCells);
  const int rows = std::clamp(static_cast<int>((hi.y - lo.y) / kCellPixels) + 1, 1, kMaxCells);
  const glm::vec2 cell(std::max(hi.x - lo.x, 1.0f) / static_cast<float>(columns), std::max(hi.y - lo.y, 1.0f) / static_cast<float>(rows));
  const auto cellCount = static_cast<std::size_t>(columns * rows);
  if (cells_.size() < cellCount) cells_.resize(cellCount);
  for (std::size_t c = 0; c < cellCount; ++c) cells_[c].clear();
  seen_.assign(segment_.size(), 0);
  const auto span = [&](const glm::vec4& b, int& x0, int& y0, int& x1, int& y1) {
    x0 = std::clamp(static_cast<int>((b.x - lo.x) / cell.x), 0, columns - 1);
    x1 = std::clamp(static_cast<int>((b.z - lo.x) / cell.x), 0, columns - 1);
    y0 = std::clamp(static_cast<int>((b.y - lo.y) / cell.y), 0, rows - 1);
    y1 = std::clamp(static_cast<int>((b.w - lo.y) / cell.y), 0, rows - 1);
  };
  for (std::size_t i = 0; i < segment_.size(); ++i) {
    Item& item = segment_[i];
    int x0, y0, x1, y1;
    span(item.bounds, x0, y0, x1, y1);
    int depth = 0;
    const auto stamp = static_cast<std::uint32_t>(i + 1);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        for (std::uint32_t j : cells_[static_cast<std::size_t>(y * columns + x)]) {
          if (seen_[j] == stamp) continue;
          seen_[j] = stamp;
          const Item& earlier = segment_[j];
          if (!Overlap(item.bounds, earlier.bounds)) continue;
          depth = std::max(depth, earlier.depth + (earlier.key == item.key ? 0 : 1));
        }
    item.depth = depth;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) cells_[static_cast<std::size_t>(y * columns + x)].push_back(static_cast<std::uint32_t>(i));
  }
  std::stable_sort(segment_.begin(), segment_.end(),
                   [](const Item& a, const Item& b) { return a.depth != b.depth ? a.depth < b.depth : a.key < b.key; });
  for (std::size_t i = 0; i < segment_.size(); ++i) {
    const Item& item = segment_[i];
    if (i == 0 || segment_[i - 1].key != item.key) {
      const Key& key = keys_[static_cast<std::size_t>(item.key)];
      plan.batches.push_back({UiBatch::Op::Draw, plan.order.size(), 0, key.texture, key.text, key.material, key.clip, maskDepth});
    }
    plan.order.push_back(item.command);
    ++plan.batches.back().count;
  }
  segment_.clear();
}

void UiBatcher::Plan(const std::vector<UiDrawCommand>& commands, UiDrawPlan& plan) {
  plan.Clear();
  keys_.clear();
  segment_.clear();
  int maskDepth = 0;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const UiDrawCommand& c = commands[i];
    const auto index = static_cast<std::uint32_t>(i);
    if (c.kind == UiDrawCommand::Kind::MaskBegin || c.kind == UiDrawCommand::Kind::MaskEnd) {
      PlanSegment(maskDepth, plan);
      const bool begin = c.kind == UiDrawCommand::Kind::MaskBegin;
      if (!begin && maskDepth == 0) continue;  // an end without its begin clips nothing
      if (!begin) --maskDepth;
      plan.batches.push_back({begin ? UiBatch::Op::MaskBegin : UiBatch::Op::MaskEnd, plan.order.size(), 1, c.texture.get(), false,
                              c.material.get(), c.clip, maskDepth});
      plan.order.push_back(index);
      if (begin) ++maskDepth;
      continue;
    }
    segment_.push_back({index, KeyOf(c), 0, BoundsOf(c)});
  }
  PlanSegment(maskDepth, plan);
}

}  // namespace engine
