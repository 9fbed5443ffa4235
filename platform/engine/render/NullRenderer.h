#pragma once
// The headless renderer: draws nothing but remembers how much it was given, so tests and benchmarks
// run the same frame building as the window does.

#include "engine/render/IRenderer.h"

namespace engine {

// Draws nothing; remembers how much it was asked to draw.
class NullRenderer final : public IRenderer {
 public:
  NullRenderer(int widthPx = 1080, int heightPx = 1920) : width_(widthPx), height_(heightPx) {}
  void Render(const RenderFrame& frame) override {
    ++frames_;
    lastMeshes_ = frame.meshes.size();
    lastTrails_ = frame.trails.size();
    lastParticleSystems_ = frame.particles.size();
    lastUi_ = frame.ui.size();
  }
  std::optional<RgbaImage> Screenshot() override { return std::nullopt; }
  int DrawableWidth() const override { return width_; }
  int DrawableHeight() const override { return height_; }
  void Resize(int widthPx, int heightPx) { width_ = widthPx, height_ = heightPx; }

  std::size_t Frames() const { return frames_; }
  std::size_t LastMeshCount() const { return lastMeshes_; }
  std::size_t LastTrailCount() const { return lastTrails_; }
  std::size_t LastParticleSystemCount() const { return lastParticleSystems_; }
  std::size_t LastUiCount() const { return lastUi_; }

 private:
  int width_;
  int height_;
  std::size_t frames_ = 0;
  std::size_t lastMeshes_ = 0, lastTrails_ = 0, lastParticleSystems_ = 0, lastUi_ = 0;
};

}  // namespace engine
