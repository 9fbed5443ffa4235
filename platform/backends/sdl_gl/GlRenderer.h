#pragma once
// The window's renderer: forward OpenGL 3.3 core through libepoxy. One lit program (one
// directional light plus ambient) and one unlit program draw the meshes; trails and particles are
// blended and unlit; the UI is drawn last in screen pixels, with text from the glyph atlas.
//
// The engine's world is left-handed; GL's eye space is right-handed. The view matrix is mirrored in
// z and paired with a right-handed projection, which gives the same picture as the engine's own
// camera math (Camera::WorldToScreenPoint), and front faces stay clockwise on screen.
//
// GPU copies of meshes and textures are cached by id and refreshed when their version changes;
// copies not drawn for a few seconds are freed. Needs a current GL 3.3 context for its lifetime.

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

#include "backends/sdl_gl/GlyphAtlas.h"
#include "engine/render/IRenderer.h"

struct SDL_Window;

namespace engine {

class GlRenderer final : public IRenderer {
 public:
  // `window` is presented after each frame (nullptr: the caller swaps).
  explicit GlRenderer(SDL_Window* window);
  ~GlRenderer() override;

  // False when the shaders did not build; Render then only clears.
  bool Ready() const { return ready_; }

  void Render(const RenderFrame& frame) override;
  void RequestScreenshot() override { captureNext_ = true; }
  std::optional<RgbaImage> Screenshot() override { return screenshot_; }
  int DrawableWidth() const override;
  int DrawableHeight() const override;

  // Drawn after the UI, before the frame is presented (the debug panel).
  void SetOverlay(std::function<void()> overlay) { overlay_ = std::move(overlay); }
  // Draw calls issued by the last frame.
  int LastDrawCalls() const { return drawCalls_; }
  GlyphAtlas& Glyphs() { return *glyphs_; }

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    std::uint64_t version = 0;
    std::uint64_t lastFrame = 0;
  };
  struct GpuTexture {
    GLuint id = 0;
    std::uint64_t version = 0;
    std::uint64_t lastFrame = 0;
  };
  struct Program {
    GLuint id = 0;
    GLint model = -1, viewProj = -1, normalMatrix = -1, uvTransform = -1, color = -1, texture = -1;
    GLint lightDir = -1, lightColor = -1, ambient = -1;
  };
  struct UiProgram {
    GLuint id = 0;
    GLint projection = -1, texture = -1, rectSize = -1, radius = -1, fillMode = -1, fillAmount = -1, fillOrigin = -1, fillClockwise = -1, isText = -1;
  };

  GpuMesh& Upload(const Mesh& mesh);
  GLuint TextureFor(const Texture* texture);
  void DrawMeshes(const RenderFrame& frame, const glm::mat4& viewProj);
  void DrawMesh(const MeshDraw& draw, const glm::mat4& viewProj, const DirectionalLight& light);
  void DrawParticles(const RenderFrame& frame, const glm::mat4& viewProj);
  void DrawUi(const RenderFrame& frame);
  void DrawUiQuads(const std::vector<float>& vertices, GLuint texture, const UiDrawCommand& cmd, bool text);
  void Capture(int width, int height);
  void EvictUnused();

  SDL_Window* window_;
  bool ready_ = false;
  Program lit_, unlit_;
  UiProgram ui_;
  GLuint whiteTexture_ = 0;
  GLuint dynamicVao_ = 0, dynamicVbo_ = 0;  // particles
  GLuint uiVao_ = 0, uiVbo_ = 0;
  std::unordered_map<std::uint64_t, GpuMesh> meshes_;
  std::unordered_map<std::uint64_t, GpuTexture> textures_;
  std::unique_ptr<GlyphAtlas> glyphs_;
  std::function<void()> overlay_;
  std::uint64_t frame_ = 0;
  int drawCalls_ = 0;
  bool captureNext_ = false;
  std::optional<RgbaImage> screenshot_;
};

}  // namespace engine
