#pragma once
// Plans how a frame's UI commands are drawn in as few draw calls as the picture allows. Commands
// that share a texture, a material and a clip go into one batch; a command may move ahead of
// earlier ones it does not overlap, so a list of rows (panel, icon, label, panel, icon, label...)
// draws as one batch per kind instead of one per element. Commands that overlap keep their order
// whenever they would be drawn differently, so what the player sees never changes. Mask commands
// are fences: nothing moves across them.
//
// Text commands draw from the glyph atlas: they batch with each other, apart from every texture.
// The plan is plain data, so the window renderer draws it and a recording renderer counts it the
// same way.

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/render/RenderFrame.h"

namespace engine {

struct UiBatch {
  enum class Op { Draw, MaskBegin, MaskEnd };
  Op op = Op::Draw;
  std::size_t first = 0;  // into UiDrawPlan::order
  std::size_t count = 0;
  const Texture* texture = nullptr;  // what the commands sample (none: white, or the atlas for text)
  bool text = false;
  const Material* material = nullptr;
  std::optional<glm::vec4> clip;
  int maskDepth = 0;  // masks open around the batch; a begin counts the masks outside it
};

struct UiDrawPlan {
  std::vector<std::uint32_t> order;  // command indices in drawing order
  std::vector<UiBatch> batches;

  void Clear() { order.clear(), batches.clear(); }
  // One draw call per batch: a mask's begin and end draw its shape into the stencil.
  std::size_t DrawCalls() const { return batches.size(); }
};

class UiBatcher {
 public:
  // Plans `commands` into `plan` (cleared first; its storage is reused frame to frame).
  void Plan(const std::vector<UiDrawCommand>& commands, UiDrawPlan& plan);

 private:
  struct Item {
    std::uint32_t command;
    int key;
    int depth;
    glm::vec4 bounds;  // min x, min y, max x, max y
  };
  struct Key {
    const Texture* texture;
    bool text;
    const Material* material;
    std::optional<glm::vec4> clip;
  };
  int KeyOf(const UiDrawCommand& command);
  void PlanSegment(int maskDepth, UiDrawPlan& plan);

  std::vector<Key> keys_;
  std::vector<Item> segment_;
  std::vector<std::vector<std::uint32_t>> cells_;  // items of the segment over each grid cell
  std::vector<std::uint32_t> seen_;                // last item that checked each one
};

}  // namespace engine
