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
  // layer can be drawn key by key.
  for (std::size_t i = 0; i < segment_.size(); ++i) {
    Item& item = segment_[i];
    int depth = 0;
    for (std::size_t j = 0; j < i; ++j) {
      const Item& earlier = segment_[j];
      if (!Overlap(item.bounds, earlier.bounds)) continue;
      depth = std::max(depth, earlier.depth + (earlier.key == item.key ? 0 : 1));
    }
    item.depth = depth;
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
