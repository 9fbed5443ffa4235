#include "backends/sdl_gl/GlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int kVertexFloats = 12;  // position 3, normal 3, uv 2, colour 4

const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  vColor = aColor;
  gl_Position = uViewProj * uModel * vec4(aPosition, 1.0);
}
)";

const char* kMeshFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec3 uLightDir;
uniform vec4 uLightColor;
uniform vec4 uAmbient;
out vec4 fragColor;
void main() {
  vec4 base = uColor * vColor * texture(uTexture, vUv);
#ifdef LIT
  float diffuse = max(dot(normalize(vNormal), -uLightDir), 0.0);
  base.rgb *= uAmbient.rgb + uLightColor.rgb * diffuse;
#endif
  fragColor = base;
}
)";

const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
void main() {
  vUv = aUv;
  vColor = aColor;
  vLocal = aLocal;
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
uniform sampler2D uTexture;
uniform vec2 uRectSize;
uniform float uRadius;
uniform int uFillMode;
uniform float uFillAmount;
uniform int uFillOrigin;
uniform int uFillClockwise;
uniform int uIsText;
out vec4 fragColor;
void main() {
  vec4 c = vColor;
  if (uIsText == 1) {
    c.a *= texture(uTexture, vUv).r;
  } else {
    c *= texture(uTexture, vUv);
    if (uRadius > 0.0) {
      vec2 halfSize = uRectSize * 0.5;
      vec2 q = abs(vLocal - halfSize) - (halfSize - vec2(uRadius));
      float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - uRadius;
      c.a *= clamp(0.5 - d, 0.0, 1.0);
    }
    if (uFillMode == 3) {
      // Angle from the origin side (0 top, 1 right, 2 bottom, 3 left), clockwise unless reversed.
      vec2 p = vLocal - uRectSize * 0.5;
      float angle = atan(p.x, p.y) - float(uFillOrigin) * 1.57079632679;
      if (uFillClockwise == 0) angle = -angle;
      angle = mod(angle, 6.28318530718);
      if (angle > uFillAmount * 6.28318530718) discard;
    }
  }
  if (c.a <= 0.002) discard;
  fragColor = c;
}
)";

GLuint Compile(GLenum type, const std::string& source, const char* what) {
  const GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
    LogError(std::string("GL: the ") + what + " shader failed to compile: " + log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

GLuint Link(const std::string& vertex, const std::string& fragment, const char* what) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, what);
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, what);
  if (!vs || !fs) {
    glDeleteShader(vs);  // deleting shader 0 is a no-op
    glDeleteShader(fs);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(program, sizeof(log), nullptr, log);
    LogError(std::string("GL: the ") + what + " program failed to link: " + log);
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

// The engine's left-handed view in GL's right-handed eye space, and the matching projection.
glm::mat4 GlViewProjection(const Camera& camera) {
  const glm::mat4 mirror = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1));
  glm::mat4 projection;
  if (camera.Orthographic()) {
    const float h = camera.OrthographicSize(), w = h * camera.Aspect();
    projection = glm::orthoRH_NO(-w, w, -h, h, camera.NearClip(), camera.FarClip());
  } else {
    projection = glm::perspectiveRH_NO(glm::radians(camera.FieldOfView()), camera.Aspect(), camera.NearClip(), camera.FarClip());
  }
  return projection * mirror * camera.ViewMatrix();
}

void SetBlend(BlendMode mode) {
  if (mode == BlendMode::Opaque) {
    glDisable(GL_BLEND);
    return;
  }
  glEnable(GL_BLEND);
  if (mode == BlendMode::Additive)
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE);
  else
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void SetupMeshLayout() {
  const auto stride = static_cast<GLsizei>(kVertexFloats * sizeof(float));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
}

}  // namespace

GlRenderer::GlRenderer(SDL_Window* window) : window_(window) {
  const auto build = [](Program& p, const std::string& defines, const char* what) {
    p.id = Link(kMeshVertex, std::string("#version 330 core\n") + defines + kMeshFragment, what);
    if (!p.id) return false;
    p.model = glGetUniformLocation(p.id, "uModel");
    p.viewProj = glGetUniformLocation(p.id, "uViewProj");
    p.normalMatrix = glGetUniformLocation(p.id, "uNormalMatrix");
    p.uvTransform = glGetUniformLocation(p.id, "uUvTransform");
    p.color = glGetUniformLocation(p.id, "uColor");
    p.texture = glGetUniformLocation(p.id, "uTexture");
    p.lightDir = glGetUniformLocation(p.id, "uLightDir");
    p.lightColor = glGetUniformLocation(p.id, "uLightColor");
    p.ambient = glGetUniformLocation(p.id, "uAmbient");
    return true;
  };
  const bool meshes = build(lit_, "#define LIT\n", "lit") && build(unlit_, "", "unlit");
  ui_.id = Link(kUiVertex, kUiFragment, "UI");
  if (ui_.id) {
    ui_.projection = glGetUniformLocation(ui_.id, "uProjection");
    ui_.texture = glGetUniformLocation(ui_.id, "uTexture");
    ui_.rectSize = glGetUniformLocation(ui_.id, "uRectSize");
    ui_.radius = glGetUniformLocation(ui_.id, "uRadius");
    ui_.fillMode = glGetUniformLocation(ui_.id, "uFillMode");
    ui_.fillAmount = glGetUniformLocation(ui_.id, "uFillAmount");
    ui_.fillOrigin = glGetUniformLocation(ui_.id, "uFillOrigin");
    ui_.fillClockwise = glGetUniformLocation(ui_.id, "uFillClockwise");
    ui_.isText = glGetUniformLocation(ui_.id, "uIsText");
  }
  ready_ = meshes && ui_.id;

  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  glGenVertexArrays(1, &dynamicVao_);
  glGenBuffers(1, &dynamicVbo_);
  glBindVertexArray(dynamicVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
  SetupMeshLayout();

  glGenVertexArrays(1, &uiVao_);
  glGenBuffers(1, &uiVbo_);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  const auto stride = static_cast<GLsizei>(10 * sizeof(float));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
  glBindVertexArray(0);

  glyphs_ = std::make_unique<GlyphAtlas>();
}

GlRenderer::~GlRenderer() {
  for (auto& [id, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
  glyphs_.reset();
  glDeleteTextures(1, &whiteTexture_);
  glDeleteVertexArrays(1, &dynamicVao_);
  glDeleteBuffers(1, &dynamicVbo_);
  glDeleteVertexArrays(1, &uiVao_);
  glDeleteBuffers(1, &uiVbo_);
  for (GLuint p : {lit_.id, unlit_.id, ui_.id})
    if (p) glDeleteProgram(p);
}

int GlRenderer::DrawableWidth() const {
  int w = 0, h = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
  else {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    w = viewport[2];
  }
  return std::max(w, 1);
}

int GlRenderer::DrawableHeight() const {
  int w = 0, h = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
  else {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    h = viewport[3];
  }
  return std::max(h, 1);
}

GlRenderer::GpuMesh& GlRenderer::Upload(const Mesh& mesh) {
  GpuMesh& gpu = meshes_[mesh.Id()];
  gpu.lastFrame = frame_;
  if (gpu.vao && gpu.version == mesh.Version()) return gpu;
  if (!gpu.vao) {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ibo);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    SetupMeshLayout();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
  }
  const auto& v = mesh.Vertices();
  const auto& n = mesh.Normals();
  const auto& uv = mesh.Uvs();
  const auto& c = mesh.Colors();
  std::vector<float> data;
  data.reserve(v.size() * kVertexFloats);
  for (std::size_t i = 0; i < v.size(); ++i) {
    const glm::vec3 normal = i < n.size() ? n[i] : glm::vec3(0, 1, 0);
    const glm::vec2 t = i < uv.size() ? uv[i] : glm::vec2(0);
    const glm::vec4 color = i < c.size() ? c[i] : glm::vec4(1);
    data.insert(data.end(), {v[i].x, v[i].y, v[i].z, normal.x, normal.y, normal.z, t.x, t.y, color.r, color.g, color.b, color.a});
  }
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_DYNAMIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Triangles().size() * sizeof(std::uint32_t)),
               mesh.Triangles().data(), GL_DYNAMIC_DRAW);
  gpu.indexCount = static_cast<GLsizei>(mesh.Triangles().size());
  gpu.version = mesh.Version();
  return gpu;
}

GLuint GlRenderer::TextureFor(const Texture* texture) {
  if (!texture) return whiteTexture_;
  GpuTexture& gpu = textures_[texture->Id()];
  gpu.lastFrame = frame_;
  if (gpu.id && gpu.version == texture->Version()) return gpu.id;
  if (!gpu.id) glGenTextures(1, &gpu.id);
  glBindTexture(GL_TEXTURE_2D, gpu.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texture->Pixels().data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  if (texture->Smooth()) {
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  gpu.version = texture->Version();
  return gpu.id;
}

void GlRenderer::DrawMesh(const MeshDraw& draw, const glm::mat4& viewProj, const DirectionalLight& light) {
  const Material& m = *draw.material;
  const Program& p = m.shader == ShaderKind::Lit ? lit_ : unlit_;
  GpuMesh& gpu = Upload(*draw.mesh);
  if (gpu.indexCount == 0) return;
  glUseProgram(p.id);
  glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(draw.model));
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(draw.model));
  glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
  glUniform4f(p.uvTransform, m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y);
  glUniform4fv(p.color, 1, glm::value_ptr(m.color));
  const glm::vec3 dir = glm::length(light.direction) > 0 ? glm::normalize(light.direction) : glm::vec3(0, -1, 0);
  glUniform3fv(p.lightDir, 1, glm::value_ptr(dir));
  const glm::vec4 lightColor = light.color * light.intensity;
  glUniform4fv(p.lightColor, 1, glm::value_ptr(lightColor));
  glUniform4fv(p.ambient, 1, glm::value_ptr(light.ambient));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, TextureFor(m.texture.get()));
  glUniform1i(p.texture, 0);
  SetBlend(m.blend);
  glBindVertexArray(gpu.vao);
  glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
  ++drawCalls_;
}

void GlRenderer::DrawMeshes(const RenderFrame& frame, const glm::mat4& viewProj) {
  // Opaque first (front faces only, depth written), then blended by render queue, submission order kept.
  std::vector<const MeshDraw*> blended;
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  for (const auto& draw : frame.meshes) {
    if (!draw.mesh || !draw.material) continue;
    if (draw.material->blend != BlendMode::Opaque) {
      blended.push_back(&draw);
      continue;
    }
    DrawMesh(draw, viewProj, frame.light);
  }
  std::stable_sort(blended.begin(), blended.end(),
                   [](const MeshDraw* a, const MeshDraw* b) { return a->material->renderQueue < b->material->renderQueue; });
  glDepthMask(GL_FALSE);
  for (const auto* draw : blended) DrawMesh(*draw, viewProj, frame.light);
  glDisable(GL_CULL_FACE);
  for (const auto& trail : frame.trails)
    if (trail.mesh && trail.material) DrawMesh(trail, viewProj, frame.light);
  glDepthMask(GL_TRUE);
}

void GlRenderer::DrawParticles(const RenderFrame& frame, const glm::mat4& viewProj) {
  if (frame.particles.empty() || !frame.camera) return;
  const glm::vec3 right = frame.camera->Rotation() * glm::vec3(1, 0, 0);
  const glm::vec3 up = frame.camera->Rotation() * glm::vec3(0, 1, 0);
  const glm::vec3 facing = -frame.camera->Forward();
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glUseProgram(unlit_.id);
  const glm::mat4 identity(1);
  glUniformMatrix4fv(unlit_.model, 1, GL_FALSE, glm::value_ptr(identity));
  glUniformMatrix4fv(unlit_.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  const glm::mat3 normalMatrix(1);
  glUniformMatrix3fv(unlit_.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
  glUniform4f(unlit_.uvTransform, 1, 1, 0, 0);
  glUniform1i(unlit_.texture, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(dynamicVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
  std::vector<float> data;
  for (const ParticleSystem* system : frame.particles) {
    const Material* material = system->GetMaterial().get();
    const glm::vec4 tint = material ? material->color : glm::vec4(1);
    SetBlend(material ? material->blend : BlendMode::Alpha);
    glUniform4fv(unlit_.color, 1, glm::value_ptr(tint));
    const std::size_t sheets = std::max<std::size_t>(system->Sprites().size(), 1);
    for (std::size_t sheet = 0; sheet < sheets; ++sheet) {
      data.clear();
      for (const Particle& p : system->Particles()) {
        if (!system->Sprites().empty() && static_cast<std::size_t>(p.sprite) != sheet) continue;
        const glm::vec3 centre = system->WorldPositionOf(p);
        const float half = system->SizeOf(p) / 2;
        const glm::vec4 c = system->ColorOf(p);
        const glm::vec3 corners[4] = {centre - right * half - up * half, centre - right * half + up * half,
                                      centre + right * half + up * half, centre + right * half - up * half};
        const glm::vec2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (int k : {0, 1, 2, 0, 2, 3})
          data.insert(data.end(), {corners[k].x, corners[k].y, corners[k].z, facing.x, facing.y, facing.z, uvs[k].x, uvs[k].y,
                                   c.r, c.g, c.b, c.a});
      }
      if (data.empty()) continue;
      const Texture* texture = system->Sprites().empty() ? (material ? material->texture.get() : nullptr)
                                                         : system->Sprites()[sheet].get();
      glBindTexture(GL_TEXTURE_2D, TextureFor(texture));
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
      glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(data.size() / kVertexFloats));
      ++drawCalls_;
    }
  }
  glDepthMask(GL_TRUE);
}

void GlRenderer::DrawUiQuads(const std::vector<float>& vertices, GLuint texture, const UiDrawCommand& cmd, bool text) {
  if (vertices.empty()) return;
  const glm::vec2 size(glm::length(cmd.corners[3] - cmd.corners[0]), glm::length(cmd.corners[1] - cmd.corners[0]));
  glUniform2f(ui_.rectSize, size.x, size.y);
  glUniform1f(ui_.radius, text ? 0.0f : std::min(cmd.cornerRadius, std::min(size.x, size.y) / 2));
  glUniform1i(ui_.fillMode, text ? 0 : static_cast<int>(cmd.fill));
  glUniform1f(ui_.fillAmount, std::clamp(cmd.fillAmount, 0.0f, 1.0f));
  glUniform1i(ui_.fillOrigin, ((cmd.fillOrigin % 4) + 4) % 4);
  glUniform1i(ui_.fillClockwise, cmd.fillClockwise ? 1 : 0);
  glUniform1i(ui_.isText, text ? 1 : 0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / 10));
  ++drawCalls_;
}

void GlRenderer::DrawUi(const RenderFrame& frame) {
  if (frame.ui.empty()) return;
  const int w = frame.widthPx > 0 ? frame.widthPx : DrawableWidth();
  const int h = frame.heightPx > 0 ? frame.heightPx : DrawableHeight();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  SetBlend(BlendMode::Alpha);
  glUseProgram(ui_.id);
  const glm::mat4 projection = glm::orthoRH_NO(0.0f, static_cast<float>(w), 0.0f, static_cast<float>(h), -1.0f, 1.0f);
  glUniformMatrix4fv(ui_.projection, 1, GL_FALSE, glm::value_ptr(projection));
  glUniform1i(ui_.texture, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  std::vector<float> v;
  for (const auto& cmd : frame.ui) {
    if (cmd.clip) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(static_cast<GLint>(cmd.clip->x), static_cast<GLint>(cmd.clip->y), static_cast<GLsizei>(std::max(cmd.clip->z, 0.0f)),
                static_cast<GLsizei>(std::max(cmd.clip->w, 0.0f)));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    const glm::vec2 origin = cmd.corners[0];
    const glm::vec2 xEdge = cmd.corners[3] - cmd.corners[0];
    const glm::vec2 yEdge = cmd.corners[1] - cmd.corners[0];
    const glm::vec2 size(glm::length(xEdge), glm::length(yEdge));
    if (size.x <= 0 || size.y <= 0) continue;
    const glm::vec2 xAxis = xEdge / size.x, yAxis = yEdge / size.y;
    // A point in the rect's local pixels (origin bottom-left) to screen pixels.
    const auto toScreen = [&](glm::vec2 local) { return origin + xAxis * local.x + yAxis * local.y; };
    v.clear();
    if (cmd.kind == UiDrawCommand::Kind::Rect) {
      glm::vec2 lo(0), hi = size;
      const float amount = std::clamp(cmd.fillAmount, 0.0f, 1.0f);
      if (cmd.fill == UiFill::Horizontal) {
        if (cmd.fillOrigin == 1) lo.x = size.x * (1 - amount);
        else hi.x = size.x * amount;
      }
      if (cmd.fill == UiFill::Vertical) {
        if (cmd.fillOrigin == 1) lo.y = size.y * (1 - amount);
        else hi.y = size.y * amount;
      }
      const glm::vec4 uv = cmd.uvRect;
      const auto corner = [&](glm::vec2 local) {
        const glm::vec2 t = local / size;
        const glm::vec2 p = toScreen(local);
        const glm::vec2 texture(uv.x + (uv.z - uv.x) * t.x, uv.y + (uv.w - uv.y) * t.y);
        glm::vec4 c = cmd.color;
        if (cmd.gradientTo) c = glm::mix(cmd.color, *cmd.gradientTo, cmd.gradientHorizontal ? t.x : t.y);
        v.insert(v.end(), {p.x, p.y, texture.x, texture.y, c.r, c.g, c.b, c.a, local.x, local.y});
      };
      const glm::vec2 quad[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
      for (int k : {0, 1, 2, 0, 2, 3}) corner(quad[k]);
      DrawUiQuads(v, TextureFor(cmd.texture.get()), cmd, false);
    } else if (glyphs_ && glyphs_->Ready()) {
      const auto& quads = glyphs_->Layout(cmd.text, cmd.fontSize, cmd.align, size, cmd.wrap, cmd.font);
      // One pass per layer, all in one draw: the shadow, the outline rung round the glyphs, then the fill.
      const auto layer = [&](glm::vec2 offset, const glm::vec4& c) {
        for (const GlyphQuad& q : quads) {
          const glm::vec2 local[4] = {{q.min.x, q.min.y}, {q.min.x, q.max.y}, {q.max.x, q.max.y}, {q.max.x, q.min.y}};
          const glm::vec2 uvs[4] = {{q.uvTopLeft.x, q.uvBottomRight.y}, q.uvTopLeft, {q.uvBottomRight.x, q.uvTopLeft.y}, q.uvBottomRight};
          for (int k : {0, 1, 2, 0, 2, 3}) {
            const glm::vec2 at = local[k] + offset;
            const glm::vec2 p = toScreen(at);
            v.insert(v.end(), {p.x, p.y, uvs[k].x, uvs[k].y, c.r, c.g, c.b, c.a, at.x, at.y});
          }
        }
      };
      if (cmd.shadowColor.a > 0 && cmd.shadowOffset != glm::vec2(0)) layer(cmd.shadowOffset, cmd.shadowColor);
      if (cmd.outlineColor.a > 0 && cmd.outlineWidth > 0) {
        const float w = cmd.outlineWidth, d = w * 0.7071f;
        for (const glm::vec2 o : {glm::vec2(w, 0), glm::vec2(-w, 0), glm::vec2(0, w), glm::vec2(0, -w), glm::vec2(d, d),
                                  glm::vec2(-d, d), glm::vec2(d, -d), glm::vec2(-d, -d)})
          layer(o, cmd.outlineColor);
      }
      layer(glm::vec2(0), cmd.color);
      DrawUiQuads(v, glyphs_->Texture(), cmd, true);
    }
  }
  glDisable(GL_SCISSOR_TEST);
  if (glyphs_) glyphs_->EndFrame();
}

void GlRenderer::Capture(int width, int height) {
  RgbaImage image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(window_ ? GL_BACK : GL_COLOR_ATTACHMENT0);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  // GL reads bottom row first; images are stored top row first.
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> row(stride);
  for (int y = 0; y < height / 2; ++y) {
    auto* a = image.pixels.data() + static_cast<std::size_t>(y) * stride;
    auto* b = image.pixels.data() + static_cast<std::size_t>(height - 1 - y) * stride;
    std::copy(a, a + stride, row.data());
    std::copy(b, b + stride, a);
    std::copy(row.data(), row.data() + stride, b);
  }
  screenshot_ = std::move(image);
}

void GlRenderer::EvictUnused() {
  constexpr std::uint64_t kKeepFrames = 300;
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (frame_ - it->second.lastFrame > kKeepFrames) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frame_ - it->second.lastFrame > kKeepFrames) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

void GlRenderer::Render(const RenderFrame& frame) {
  ++frame_;
  drawCalls_ = 0;
  const int w = DrawableWidth(), h = DrawableHeight();
  glViewport(0, 0, w, h);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, 1.0f);
  glClearDepth(1.0);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (ready_) {
    if (frame.camera) {
      const glm::mat4 viewProj = GlViewProjection(*frame.camera);
      DrawMeshes(frame, viewProj);
      DrawParticles(frame, viewProj);
    }
    DrawUi(frame);
  }
  if (overlay_) overlay_();
  if (captureNext_) {
    captureNext_ = false;
    Capture(w, h);
  }
  glBindVertexArray(0);
  if (window_) SDL_GL_SwapWindow(window_);
  if (frame_ % 60 == 0) EvictUnused();
}

}  // namespace engine
