#pragma once
// A headless renderer that plans each frame exactly as the window renderer draws it (mesh order,
// particle batches, UI batches) and counts the draw calls, so tests and benchmarks can hold the
// drawing to a budget without a GPU. The window test checks that both count the same.

#include <cstddef>

#include "engine/render/IRenderer.h"
#include "engine/render/MeshDrawOrder.h"
#include "engine/render/UiBatcher.h"

namespace engine {

class RecordingRenderer final : public IRenderer {
 public:
  RecordingRenderer(int widthPx = 1080, int heightPx = 1920) : width_(widthPx), height_(heightPx) {}

  void Render(const RenderFrame& frame) override;
  std::optional<RgbaImage> Screenshot() override { return std::nullopt; }
  int DrawableWidth() const override { return width_; }
  int DrawableHeight() const override { return height_; }

  // One call per mesh and trail, one per texture among each particle system's live particles (only
  // with a camera), one per UI batch. The window skips a batch with nothing to show (a text of
  // spaces), so it never issues more.
  static std::size_t ParticleDrawCalls(const ParticleSystem& system);

  std::size_t Frames() const { return frames_; }
  std::size_t LastDrawCalls() const { return lastMeshCalls_ + lastParticleCalls_ + uiPlan_.DrawCalls(); }
  std::size_t LastMeshDrawCalls() const { return lastMeshCalls_; }
  std::size_t LastParticleDrawCalls() const { return lastParticleCalls_; }
  // The last frame's UI plan (command indices into that frame's `ui`).
  const UiDrawPlan& LastUiPlan() const { return uiPlan_; }

 private:
  int width_, height_;
  std::size_t frames_ = 0;
  std::size_t lastMeshCalls_ = 0, lastParticleCalls_ = 0;
  MeshDrawOrder meshOrder_;
  UiBatcher batcher_;
  UiDrawPlan uiPlan_;
};

}  // namespace engine
