#pragma once
// The window's renderer: forward OpenGL 3.3 core through libepoxy. One lit program (one
// directional light plus ambient) and one unlit program draw the meshes; trails and particles are
// blended and unlit; the UI is drawn last in screen pixels, with text from the glyph atlas, in the
// batches UiBatcher plans (one vertex buffer a frame, one draw call a batch), with custom UI
// programs chosen by a material's shader name and masks that clip through the stencil.
//
// Frames are drawn into a 4x multisampled framebuffer where the driver offers one and resolved into
// the window, so edges are smooth (the few frames drawn while programs are being warmed go straight
// into the window). Every program is drawn once under each blend, cull, depth and
// stencil state, so drivers that build code per state do it at load, not mid-game: the plain UI
// program is built before the first frame, and before each later frame one more program is built
// and warmed until all are (a program needed sooner is built at that use).
//
// The engine's world is left-handed; GL's eye space is right-handed. The view matrix is mirrored in
// z and paired with a right-handed projection, which gives the same picture as the engine's own
// camera math (Camera::WorldToScreenPoint), and front faces stay clockwise on screen.
//
// GPU copies of meshes and textures are cached by id and refreshed when their version changes;
// copies not drawn for a few seconds are freed. Needs a current GL 3.3 context for its lifetime.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <optional>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

#include "backends/sdl_gl/GlyphAtlas.h"
#include "engine/render/IRenderer.h"
#include "engine/render/MeshDrawOrder.h"
#include "engine/render/UiBatcher.h"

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
  // Samples per pixel of the frames drawn (1: no multisampling, as in the frames drawn while
  // programs are still being warmed).
  int Samples() const { return samples_; }
  // Caps the samples (1 turns multisampling off, for slow machines); never above what the driver
  // offers or 4. Frames then draw straight into the window, masks using its stencil.
  void SetMaxSamples(int samples);
  // Names of the UI programs a material may ask for ("UI/Reveal", "UI/AngleShine", "UI/SoftMask"),
  // each built now if it was not yet.
  std::vector<std::string> UiShaderNames();
  // Programs still to be built and warmed before the coming frames.
  std::size_t PendingWarmUps() const { return warmUps_.size(); }
  // Builds and warms them all now (a benchmark timing frames of play, not of start-up).
  void WarmUpAll();
  GlyphAtlas& Glyphs() { return *glyphs_; }

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    GLsizeiptr vertexBytes = 0, indexBytes = 0;  // buffer sizes, reused while an edit fits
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
    GLint projection = -1, texture = -1, tint = -1;
    // The material properties the program reads: uniforms named like "_Progress".
    struct Property {
      std::string name;
      GLint location = -1;
      bool color = false;
    };
    std::vector<Property> properties;
  };

  GpuMesh& Upload(const Mesh& mesh);
  GLuint TextureFor(const Texture* texture);
  void DrawMeshes(const RenderFrame& frame, const glm::mat4& viewProj);
  void DrawMesh(const MeshDraw& draw, const glm::mat4& viewProj, const DirectionalLight& light);
  void DrawParticles(const RenderFrame& frame, const glm::mat4& viewProj);
  void DrawUi(const RenderFrame& frame);
  void AppendUiRect(const UiDrawCommand& cmd);
  void AppendUiText(const UiDrawCommand& cmd);
  const UiProgram& UiProgramFor(const Material* material);
  void UseProgram(GLuint id);
  void BindTexture(GLuint id);
  void EnsureFramebuffer(int width, int height);
  void ReleaseFramebuffer();
  struct WarmUpStep {
    enum class Kind { Meshes, Ui } kind;
    const char* uiShader;  // for Ui: "" is the plain program
  };
  bool BuildMeshProgram(Program& program, bool lit);
  void EnsureMeshPrograms();
  // Null when the name is no UI program or it does not build.
  const UiProgram* EnsureUiProgram(std::string_view name);
  void WarmUp(const WarmUpStep& step);
  void RunNextWarmUp();
  void Capture(int width, int height);
  void EvictUnused();

  SDL_Window* window_;
  bool ready_ = false;
  Program lit_, unlit_;
  bool meshProgramsTried_ = false;
  std::vector<WarmUpStep> warmUps_;
  std::map<std::string, UiProgram, std::less<>> uiPrograms_;  // "" is the plain one
  std::set<std::string, std::less<>> unknownUiShaders_;        // reported once each
  GLuint whiteTexture_ = 0;
  GLuint dynamicVao_ = 0, dynamicVbo_ = 0;  // particles
  GLuint uiVao_ = 0, uiVbo_ = 0;
  GLsizeiptr uiVboBytes_ = 0, dynamicVboBytes_ = 0;
  UiBatcher batcher_;
  UiDrawPlan uiPlan_;
  MeshDrawOrder meshOrder_;
  std::vector<float> uiVertices_;
  std::vector<float> particleVertices_;
  GLuint boundProgram_ = 0, boundTexture_ = 0;
  // The multisampled target frames are drawn into; none when the driver offers no multisampling.
  int samples_ = 1;
  int driverSamples_ = 1;
  int wantedSamples_ = 1;  // what SetMaxSamples allows; frames use it once every program is warm
  GLuint msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
  int fboWidth_ = 0, fboHeight_ = 0;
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
