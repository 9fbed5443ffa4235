/*
 * Draws a RenderFrame with OpenGL 3.3: meshes, trails and particles through a lit or an unlit
 * program, then the UI as batched triangles. Render drives it: it runs one pending warm-up step,
 * clears, draws the world and the UI, resolves the multisampled target if there is one, calls the
 * overlay, takes a requested screenshot and swaps. Meshes and textures are uploaded on first use,
 * refreshed when their version changes and dropped after long disuse. The drawing methods share a
 * cache of the bound program and texture, which holds only while other code leaves those bindings
 * alone.
 */
#include "backends/sdl_gl/GlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>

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

// It has no #version line because BuildMeshProgram puts one in front, followed by the LIT define
// for the lit variant. uLightDir points the way the light travels, so it is negated: a normal of
// (0, 1, 0) under a direction of (0, -1, 0) gets a diffuse of 1. Lighting scales the colour and
// leaves the alpha alone.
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

// UI vertices carry everything a command needs (shape, fill, text or not), so commands of one
// texture and material draw in one call: position 2, uv 2, colour 4, local pixels 2, rect size 2,
// then radius, fill mode, fill amount and flags (fill origin, clockwise x4, text x8).
constexpr int kUiVertexFloats = 16;

// Locations and sizes match the attribute loop in the constructor. Rect size and shape are flat,
// so the flag bits reach the fragment shader without interpolation; the local position is
// interpolated and tells each pixel where in the rect it lies.
const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec2 aRectSize;
layout(location = 5) in vec4 aShape;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
flat out vec2 vRectSize;
flat out vec4 vShape;
void main() {
  vUv = aUv;
  vColor = aColor;
  vLocal = aLocal;
  vRectSize = aRectSize;
  vShape = aShape;
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// The plain UI colour: texture or glyph coverage, rounded corners, radial fills. A custom program
// adds an Effect() that changes the colour after.
const char* kUiFragmentHead = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec2 vRectSize;
flat in vec4 vShape;
uniform sampler2D uTexture;
uniform vec4 uTint;
out vec4 fragColor;
vec4 Effect(vec4 c);
void main() {
  vec4 c = vColor * uTint;
  int flags = int(vShape.w + 0.5);
  if ((flags & 8) != 0) {
    c.a *= texture(uTexture, vUv).r;
  } else {
    c *= texture(uTexture, vUv);
    float radius = vShape.x;
    if (radius > 0.0) {
      vec2 halfSize = vRectSize * 0.5;
      vec2 q = abs(vLocal - halfSize) - (halfSize - vec2(radius));
      float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
      c.a *= clamp(0.5 - d, 0.0, 1.0);
    }
    if (int(vShape.y + 0.5) == 3) {
      // Angle from the origin side (0 top, 1 right, 2 bottom, 3 left), clockwise unless reversed.
      vec2 p = vLocal - vRectSize * 0.5;
      float angle = atan(p.x, p.y) - float(flags & 3) * 1.57079632679;
      if ((flags & 4) == 0) angle = -angle;
      angle = mod(angle, 6.28318530718);
      if (angle > vShape.z * 6.28318530718) discard;
    }
  }
  c = Effect(c);
  if (c.a <= 0.002) discard;
  fragColor = c;
}
)";

struct UiShaderSource {
  const char* name;
  // Must define Effect(), which kUiFragmentHead only declares, and may read the head's inputs such
  // as vLocal and vRectSize. It runs before the final alpha test, so pixels it fades out are
  // discarded. In UI/Reveal, _Progress 0.5 and _Softness 0.2 put the end of the edge at 0.5 x 1.2
  // = 0.6: alpha is full at x 0.4, half at 0.5 and zero from 0.6. The added softness in that
  // factor lets a progress of 1 show the whole rect.
  const char* effect;
};

// Custom UI programs, by the shader name a material gives. Their uniforms named "_Something" are
// the material's float (or, for vec4, colour) properties.
const UiShaderSource kUiShaders[] = {
    {"", "vec4 Effect(vec4 c) { return c; }\n"},
    // Shows the graphic from the left up to _Progress (0..1), with an edge _Softness wide.
    {"UI/Reveal", R"(uniform float _Progress;
uniform float _Softness;
vec4 Effect(vec4 c) {
  float x = vLocal.x / max(vRectSize.x, 1.0);
  float soft = max(_Softness, 0.0001);
  c.a *= clamp((_Progress * (1.0 + soft) - x) / soft, 0.0, 1.0);
  return c;
}
)"},
    // A band of _ShineColor across the graphic at _Angle degrees, swept by _Position (0..1), _Width
    // of its diagonal wide; the graphic's own alpha masks it.
    {"UI/AngleShine", R"(uniform float _Angle;
uniform float _Position;
uniform float _Width;
uniform vec4 _ShineColor;
vec4 Effect(vec4 c) {
  vec2 p = vLocal / max(vRectSize, vec2(1.0)) - 0.5;
  float a = radians(_Angle);
  float d = dot(p, vec2(cos(a), sin(a)));
  float centre = mix(-0.75, 0.75, _Position);
  float band = 1.0 - smoothstep(0.0, max(_Width, 0.0001) * 0.5, abs(d - centre));
  c.rgb = mix(c.rgb, _ShineColor.rgb, band * _ShineColor.a);
  return c;
}
)"},
    // Only an arc shows: its head at _HeadPosition degrees, where 60 - 360 x f is the edge of a
    // radial fill of amount f from the top clockwise, trailing _Length degrees and fading to its tail.
    {"UI/AngleMask", R"(uniform float _HeadPosition;
uniform float _Length;
vec4 Effect(vec4 c) {
  vec2 p = vLocal - vRectSize * 0.5;
  float f = mod(atan(p.x, p.y), 6.28318530718) / 6.28318530718;
  float behind = mod((60.0 - _HeadPosition) / 360.0 - f, 1.0);
  float len = max(_Length, 0.0001) / 360.0;
  c.a *= behind <= len ? 1.0 - behind / len : 0.0;
  return c;
}
)"},
    // Alpha falls to zero over the last _Softness pixels towards each edge of the rect.
    {"UI/SoftMask", R"(uniform float _Softness;
vec4 Effect(vec4 c) {
  vec2 edge = min(vLocal, vRectSize - vLocal);
  c.a *= clamp(min(edge.x, edge.y) / max(_Softness, 0.0001), 0.0, 1.0);
  return c;
}
)"},
};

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
  // The engine looks along +z and GL along -z, so z is flipped between view and projection: a
  // point 5 units ahead goes from z 5 to -5. x and y keep their signs, so triangles keep their
  // winding on screen, which the glFrontFace call in DrawMeshes counts on.
  const glm::mat4 mirror = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1));
  glm::mat4 projection;
  if (camera.Orthographic()) {
    // The orthographic size is half the visible height: size 5 with aspect 2 shows 10 units high
    // and 20 wide.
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
  // Alpha has its own factors so that the target's coverage adds up: a source alpha of 0.5 over a
  // target alpha of 1 gives 0.5 + 1 x 0.5 = 1, where the colour's source factor would give 0.25 +
  // 0.5 = 0.75. Additive mode keeps the target's colour in full and adds the source scaled by its
  // alpha.
  glEnable(GL_BLEND);
  if (mode == BlendMode::Additive)
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE);
  else
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Records the layout into whichever vertex array is bound, reading from whichever array buffer is
// bound, so both must be bound first. A vertex is 12 floats, 48 bytes, with its parts at bytes 0,
// 12, 24 and 32.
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

// Leaves p.id at 0 and returns false when the program does not link. The unlit variant does not
// use the light uniforms, so their locations come back as -1; GL ignores writes to -1, which lets
// DrawMesh set the same uniforms for both variants.
bool GlRenderer::BuildMeshProgram(Program& p, bool lit) {
  p.id = Link(kMeshVertex, std::string("#version 330 core\n") + (lit ? "#define LIT\n" : "") + kMeshFragment,
              lit ? "lit" : "unlit");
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
}

// The flag is raised before building, so a driver that rejects a program is asked once and not on
// every frame.
void GlRenderer::EnsureMeshPrograms() {
  if (meshProgramsTried_) return;
  meshProgramsTried_ = true;
  // Each is logged by Link when it fails; its meshes are then left out.
  BuildMeshProgram(lit_, true);
  BuildMeshProgram(unlit_, false);
}

// Returns null both for a name that is not in kUiShaders and for a program that failed to build;
// only the second kind leaves an entry in uiPrograms_.
const GlRenderer::UiProgram* GlRenderer::EnsureUiProgram(std::string_view name) {
  if (auto it = uiPrograms_.find(name); it != uiPrograms_.end()) return it->second.id ? &it->second : nullptr;
  const auto source = std::find_if(std::begin(kUiShaders), std::end(kUiShaders),
                                   [name](const UiShaderSource& s) { return name == s.name; });
  if (source == std::end(kUiShaders)) return nullptr;
  UiProgram& program = uiPrograms_[std::string(name)];  // a failed one stays, with id 0, so it is tried once
  const std::string what = *source->name ? source->name : "UI";
  program.id = Link(kUiVertex, std::string(kUiFragmentHead) + source->effect, what.c_str());
  if (!program.id) return nullptr;
  program.projection = glGetUniformLocation(program.id, "uProjection");
  program.texture = glGetUniformLocation(program.id, "uTexture");
  program.tint = glGetUniformLocation(program.id, "uTint");
  GLint count = 0;
  glGetProgramiv(program.id, GL_ACTIVE_UNIFORMS, &count);
  for (GLint i = 0; i < count; ++i) {
    char uniform[128];
    GLsizei length = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(program.id, static_cast<GLuint>(i), sizeof(uniform), &length, &size, &type, uniform);
    // The driver lists the uniforms in use, so a new shader needs no table of its properties.
    // UI/AngleShine yields _Angle, _Position and _Width as floats and _ShineColor as a colour.
    // Names without the leading underscore, such as uTint, are set by DrawUi itself.
    if (length > 0 && uniform[0] == '_')
      program.properties.push_back({uniform, glGetUniformLocation(program.id, uniform), type == GL_FLOAT_VEC4});
  }
  return &program;
}

GlRenderer::GlRenderer(SDL_Window* window) : window_(window) {
  // Only the plain UI program before the first frame: the splash draws with it alone. The others
  // are built and warmed after that frame, one a frame, or at their first use if that comes sooner;
  // on a machine without a shader cache each costs about a second.
  ready_ = EnsureUiProgram("") != nullptr;
  // The plain program is already built, but its step still draws it under the states the UI uses.
  // If it failed to build, nothing is queued and Render draws neither world nor UI.
  if (ready_) {
    warmUps_.push_back(WarmUpStep{WarmUpStep::Kind::Ui, ""});
    warmUps_.push_back(WarmUpStep{WarmUpStep::Kind::Meshes, ""});
    for (const auto& source : kUiShaders)
      if (*source.name) warmUps_.push_back(WarmUpStep{WarmUpStep::Kind::Ui, source.name});
  }

  // A single white pixel takes the place of a missing texture. The shaders multiply by the sampled
  // colour, so white leaves the material's colour as it is and untextured draws need no program of
  // their own.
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
  const auto stride = static_cast<GLsizei>(kUiVertexFloats * sizeof(float));
  // Component counts in attribute order: position, uv, colour, local position, rect size, shape.
  // They add up to the 16 floats of kUiVertexFloats, and the running offset gives starts of 0, 2,
  // 4, 8, 10 and 12 floats.
  const int sizes[] = {2, 2, 4, 2, 2, 4};
  std::size_t offset = 0;
  for (GLuint attribute = 0; attribute < 6; ++attribute) {
    glEnableVertexAttribArray(attribute);
    glVertexAttribPointer(attribute, sizes[attribute], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
    offset += static_cast<std::size_t>(sizes[attribute]);
  }
  glBindVertexArray(0);

  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // At most 4 samples even where the driver offers more. driverSamples_ is the ceiling,
  // wantedSamples_ the setting and samples_ what frames use now; the last two can differ while
  // warm-up steps remain.
  driverSamples_ = wantedSamples_ = std::clamp(maxSamples, 1, 4);
  // The first frames, drawn while programs are still being warmed, go straight into the window: the
  // driver builds its code for fewer states before the first picture.
  samples_ = warmUps_.empty() ? driverSamples_ : 1;
  glyphs_ = std::make_unique<GlyphAtlas>();
}

// Makes GL delete calls, so the context these objects belong to must still be current.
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
  ReleaseFramebuffer();
  for (GLuint p : {lit_.id, unlit_.id})
    if (p) glDeleteProgram(p);
  for (auto& [name, program] : uiPrograms_)
    if (program.id) glDeleteProgram(program.id);
}

std::vector<std::string> GlRenderer::UiShaderNames() {
  std::vector<std::string> names;
  for (const auto& source : kUiShaders)
    if (*source.name && EnsureUiProgram(source.name)) names.push_back(source.name);
  return names;
}

// Skips the GL call when the program is already bound. The cache cannot see bindings made
// elsewhere, so code that follows such a binding zeroes boundProgram_ first; no real program has
// id 0, so the next call then binds.
void GlRenderer::UseProgram(GLuint id) {
  if (boundProgram_ == id) return;
  glUseProgram(id);
  boundProgram_ = id;
}

void GlRenderer::BindTexture(GLuint id) {
  if (boundTexture_ == id) return;
  glBindTexture(GL_TEXTURE_2D, id);
  boundTexture_ = id;
}

void GlRenderer::SetMaxSamples(int samples) {
  // With a ceiling of 4, a request for 8 becomes 4 and one for 0 becomes 1. During warm-up the
  // request is only noted, and RunNextWarmUp applies it after the last step.
  wantedSamples_ = std::clamp(samples, 1, driverSamples_);
  const int wanted = warmUps_.empty() ? wantedSamples_ : 1;
  if (wanted == samples_) return;
  ReleaseFramebuffer();
  samples_ = wanted;
}

void GlRenderer::ReleaseFramebuffer() {
  if (msaaFbo_) glDeleteFramebuffers(1, &msaaFbo_);
  if (msaaColor_) glDeleteRenderbuffers(1, &msaaColor_);
  if (msaaDepth_) glDeleteRenderbuffers(1, &msaaDepth_);
  msaaFbo_ = msaaColor_ = msaaDepth_ = 0;
  fboWidth_ = fboHeight_ = 0;
}

void GlRenderer::EnsureFramebuffer(int width, int height) {
  // Renderbuffer storage has a fixed size, so a resized window needs a new target, while an
  // unchanged one returns here on each frame. With one sample no target is made.
  if (samples_ <= 1 || (msaaFbo_ && fboWidth_ == width && fboHeight_ == height)) return;
  ReleaseFramebuffer();
  glGenRenderbuffers(1, &msaaColor_);
  glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
  glGenRenderbuffers(1, &msaaDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
  // The UI masks need stencil bits, so depth and stencil share one combined buffer. Its sample
  // count must equal the colour buffer's or the framebuffer is not complete.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width, height);
  glGenFramebuffers(1, &msaaFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    LogWarning("GL: the driver cannot draw into a " + std::to_string(samples_) + "x multisampled framebuffer; edges stay jagged");
    ReleaseFramebuffer();
    // Lowering all three counts to 1 stops later frames and SetMaxSamples from trying the same
    // failing setup again.
    samples_ = wantedSamples_ = driverSamples_ = 1;
  } else {
    fboWidth_ = width;
    fboHeight_ = height;
  }
}

void GlRenderer::WarmUp(const WarmUpStep& step) {
  // One small triangle through the step's programs under every state the frames use, into a target
  // like the real one, so no first use of a state in play pays for building the driver's code.
  std::vector<const Program*> meshPrograms;
  const UiProgram* uiProgram = nullptr;
  if (step.kind == WarmUpStep::Kind::Meshes) {
    EnsureMeshPrograms();
    for (const Program* p : {&lit_, &unlit_})
      if (p->id) meshPrograms.push_back(p);
    if (meshPrograms.empty()) return;
  } else {
    uiProgram = EnsureUiProgram(step.uiShader);
    if (!uiProgram) return;
  }
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  // A small target of its own with the samples later frames use; the frames' target stays as it is.
  GLuint fbo = 0, buffers[2] = {0, 0};
  // The ceiling is used here because samples_ stays at 1 until the last step is done, and the
  // programs must be warmed for the later count.
  if (driverSamples_ > 1) {
    glGenRenderbuffers(2, buffers);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, driverSamples_, GL_RGBA8, 8, 8);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, driverSamples_, GL_DEPTH24_STENCIL8, 8, 8);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
  }
  glViewport(0, 0, 8, 8);
  const float mesh[3 * kVertexFloats] = {-1, -1, 0.5f, 0, 0, 1, 0, 0, 1, 1, 1, 1,  //
                                         -1, 1, 0.5f, 0, 0, 1, 0, 1, 1, 1, 1, 1,   //
                                         1, 1, 0.5f, 0, 0, 1, 1, 1, 1, 1, 1, 1};
  // The last four numbers of each row are radius 2, fill mode 3, amount 0.5 and flags 4, so the
  // shader runs its rounded-corner and radial-fill code instead of skipping both.
  const float ui[3 * kUiVertexFloats] = {0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 8, 8, 2, 3, 0.5f, 4,  //
                                         0, 8, 0, 1, 1, 1, 1, 1, 0, 8, 8, 8, 2, 3, 0.5f, 4,  //
                                         8, 8, 1, 1, 1, 1, 1, 1, 8, 8, 8, 8, 2, 3, 0.5f, 4};
  const glm::mat4 identity(1);
  const glm::mat3 normalIdentity(1);
  glActiveTexture(GL_TEXTURE0);
  boundProgram_ = boundTexture_ = 0;
  BindTexture(whiteTexture_);
  // Samplers count too: a plain texture, a mipmapped smooth one (sprites, particles) and the atlas.
  Texture smooth(4, 4, "warm-up");
  smooth.Fill({255, 255, 255, 255});
  // TextureFor files the temporary texture in textures_ under its id. The entry and its GL texture
  // are removed at the end of this method, since smooth itself dies with the call.
  std::vector<GLuint> samplers = {whiteTexture_, TextureFor(&smooth)};
  if (glyphs_ && glyphs_->Ready()) samplers.push_back(glyphs_->Texture());
  if (!meshPrograms.empty()) {
    const BlendMode blends[] = {BlendMode::Opaque, BlendMode::Alpha, BlendMode::Additive};
    glBindVertexArray(dynamicVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(mesh), mesh, GL_STREAM_DRAW);
    // glBufferData has just replaced the buffer's storage, so the recorded capacity must follow: 3
    // x 12 x 4 = 144 bytes. With a stale larger number DrawParticles would write past the end.
    dynamicVboBytes_ = sizeof(mesh);
    for (const Program* p : meshPrograms) {
      UseProgram(p->id);
      glUniformMatrix4fv(p->model, 1, GL_FALSE, glm::value_ptr(identity));
      glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, glm::value_ptr(identity));
      glUniformMatrix3fv(p->normalMatrix, 1, GL_FALSE, glm::value_ptr(normalIdentity));
      glUniform4f(p->uvTransform, 1, 1, 0, 0);
      glUniform4f(p->color, 1, 1, 1, 1);
      glUniform1i(p->texture, 0);
      for (GLuint sampler : samplers)
        for (BlendMode blend : blends)
          for (bool cull : {true, false})
            for (bool depthWrite : {true, false}) {
              BindTexture(sampler);
              SetBlend(blend);
              glEnable(GL_DEPTH_TEST);
              glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
              if (cull) glEnable(GL_CULL_FACE);
              else glDisable(GL_CULL_FACE);
              glDrawArrays(GL_TRIANGLES, 0, 3);
            }
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
  }
  if (uiProgram) {
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(ui), ui, GL_STREAM_DRAW);
    uiVboBytes_ = sizeof(ui);
    const glm::mat4 projection = glm::orthoRH_NO(0.0f, 8.0f, 0.0f, 8.0f, -1.0f, 1.0f);
    UseProgram(uiProgram->id);
    glUniformMatrix4fv(uiProgram->projection, 1, GL_FALSE, glm::value_ptr(projection));
    glUniform1i(uiProgram->texture, 0);
    glUniform4f(uiProgram->tint, 1, 1, 1, 1);
    for (GLuint sampler : samplers)
      for (BlendMode blend : {BlendMode::Alpha, BlendMode::Additive})
        for (int stencil = 0; stencil < 3; ++stencil) {
          BindTexture(sampler);
          SetBlend(blend);
          // Plain, writing a mask's shape, and drawn inside a mask; all with a scissor as clips use.
          if (stencil == 0) glDisable(GL_STENCIL_TEST);
          else glEnable(GL_STENCIL_TEST);
          glColorMask(stencil != 1, stencil != 1, stencil != 1, stencil != 1);
          glStencilFunc(GL_EQUAL, stencil == 2 ? 1 : 0, 0xFF);
          glStencilOp(GL_KEEP, GL_KEEP, stencil == 1 ? GL_INCR : GL_KEEP);
          glEnable(GL_SCISSOR_TEST);
          glScissor(0, 0, 8, 8);
          glDrawArrays(GL_TRIANGLES, 0, 3);
          glDisable(GL_SCISSOR_TEST);
        }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_STENCIL_TEST);
  }
  glBindVertexArray(0);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  glFinish();
  if (fbo) glDeleteFramebuffers(1, &fbo);
  glDeleteRenderbuffers(2, buffers);
  textures_.erase(smooth.Id());
  glDeleteTextures(1, &samplers[1]);
  // The texture just deleted may be the one cached as bound, and GL can hand its number out again;
  // clearing the cache forces a fresh bind.
  boundProgram_ = boundTexture_ = 0;
}

// Needs a non-empty queue. The step is copied because erasing it would leave a reference dangling.
// The switch to the wanted sample count waits for the last step, and EnsureFramebuffer then makes
// the new target.
void GlRenderer::RunNextWarmUp() {
  const WarmUpStep step = warmUps_.front();
  warmUps_.erase(warmUps_.begin());
  WarmUp(step);
  if (warmUps_.empty() && samples_ != wantedSamples_) {
    ReleaseFramebuffer();
    samples_ = wantedSamples_;
  }
}

void GlRenderer::WarmUpAll() {
  while (!warmUps_.empty()) RunNextWarmUp();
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

// Finds or makes the GPU copy of a mesh and refills it only when the mesh's version differs from
// the uploaded one. Marking lastFrame, even when nothing is uploaded, is what keeps the entry from
// EvictUnused.
GlRenderer::GpuMesh& GlRenderer::Upload(const Mesh& mesh) {
  GpuMesh& gpu = meshes_[mesh.Id()];
  gpu.lastFrame = frame_;
  if (gpu.vao && gpu.version == mesh.Version()) return gpu;
  if (!gpu.vao) {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ibo);
    // The vertex array stores the element buffer binding, so binding it once here is enough for
    // DrawMesh. Later index uploads also go to the element buffer of the bound vertex array, which
    // is why it is bound again before filling.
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
    // Missing attributes get defaults: normals point up, uvs are zero and colours are white. The
    // check is made for each vertex, so a list shorter than the positions also works.
    const glm::vec3 normal = i < n.size() ? n[i] : glm::vec3(0, 1, 0);
    const glm::vec2 t = i < uv.size() ? uv[i] : glm::vec2(0);
    const glm::vec4 color = i < c.size() ? c[i] : glm::vec4(1);
    data.insert(data.end(), {v[i].x, v[i].y, v[i].z, normal.x, normal.y, normal.z, t.x, t.y, color.r, color.g, color.b, color.a});
  }
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  // A mesh seen for the first time is taken to be static; one edited again (a trail) keeps its
  // buffers and refills them while the data fits.
  const bool edited = gpu.version != 0;
  // A first upload allocates just what it needs. An edit that fits overwrites in place; one that
  // does not grows the buffer to at least double: 480 bytes edited to 576 gives a capacity of 960,
  // and a later edit of 900 fits without a new allocation. A trail that grows on every frame is
  // thus not reallocated each time.
  const auto fill = [edited](GLenum target, GLsizeiptr& capacity, GLsizeiptr bytes, const void* data) {
    if (edited && bytes <= capacity) {
      glBufferSubData(target, 0, bytes, data);
      return;
    }
    capacity = edited ? std::max(bytes, capacity * 2) : bytes;
    glBufferData(target, capacity, edited ? nullptr : data, edited ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    if (edited) glBufferSubData(target, 0, bytes, data);
  };
  fill(GL_ARRAY_BUFFER, gpu.vertexBytes, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data());
  fill(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBytes, static_cast<GLsizeiptr>(mesh.Triangles().size() * sizeof(std::uint32_t)),
       mesh.Triangles().data());
  gpu.indexCount = static_cast<GLsizei>(mesh.Triangles().size());
  gpu.version = mesh.Version();
  return gpu;
}

// Returns the GL name for a texture, uploading it on first use or when its version has changed.
// Only an upload binds it, so callers still have to bind the result.
GLuint GlRenderer::TextureFor(const Texture* texture) {
  if (!texture) return whiteTexture_;
  GpuTexture& gpu = textures_[texture->Id()];
  gpu.lastFrame = frame_;
  if (gpu.id && gpu.version == texture->Version()) return gpu.id;
  if (!gpu.id) glGenTextures(1, &gpu.id);
  BindTexture(gpu.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texture->Pixels().data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  // Mipmaps are built from the level just uploaded, so this must follow glTexImage2D and be
  // repeated for each new version. The nearest filter reads only level 0 and needs none.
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
  if (!p.id) return;
  GpuMesh& gpu = Upload(*draw.mesh);
  if (gpu.indexCount == 0) return;
  if (boundProgram_ != p.id) {
    // The camera and the light are the same for every draw of a frame: set once per program switch.
    UseProgram(p.id);
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    const glm::vec3 dir = glm::length(light.direction) > 0 ? glm::normalize(light.direction) : glm::vec3(0, -1, 0);
    glUniform3fv(p.lightDir, 1, glm::value_ptr(dir));
    const glm::vec4 lightColor = light.color * light.intensity;
    glUniform4fv(p.lightColor, 1, glm::value_ptr(lightColor));
    glUniform4fv(p.ambient, 1, glm::value_ptr(light.ambient));
    glUniform1i(p.texture, 0);
  }
  glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(draw.model));
  // Normals need the inverse transpose to stay perpendicular under uneven scale: a model scaled by
  // 2 along x scales normals by 0.5 there. The lit shader normalises the result.
  const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(draw.model));
  glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
  glUniform4f(p.uvTransform, m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y);
  glUniform4fv(p.color, 1, glm::value_ptr(m.color));
  BindTexture(TextureFor(m.texture.get()));
  SetBlend(m.blend);
  glBindVertexArray(gpu.vao);
  glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
  ++drawCalls_;
}

void GlRenderer::DrawMeshes(const RenderFrame& frame, const glm::mat4& viewProj) {
  // Opaque first (front faces only, depth written), then blended in the planned order.
  meshOrder_.Build(frame);
  EnsureMeshPrograms();
  glActiveTexture(GL_TEXTURE0);
  boundProgram_ = 0;  // per-frame uniforms go in again
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  // Front faces are clockwise on screen here, the reverse of GL's default.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  for (const MeshDraw* draw : meshOrder_.opaque) DrawMesh(*draw, viewProj, frame.light);
  // Blended surfaces still test against the opaque depth but do not write their own, so one
  // blended mesh cannot hide another drawn after it.
  glDepthMask(GL_FALSE);
  for (const MeshDraw* draw : meshOrder_.blended) DrawMesh(*draw, viewProj, frame.light);
  glDisable(GL_CULL_FACE);
  for (const auto& trail : frame.trails)
    if (trail.mesh && trail.material) DrawMesh(trail, viewProj, frame.light);
  glDepthMask(GL_TRUE);
}

void GlRenderer::DrawParticles(const RenderFrame& frame, const glm::mat4& viewProj) {
  if (frame.particles.empty() || !frame.camera) return;
  EnsureMeshPrograms();
  if (!unlit_.id) return;
  const glm::vec3 right = frame.camera->Rotation() * glm::vec3(1, 0, 0);
  const glm::vec3 up = frame.camera->Rotation() * glm::vec3(0, 1, 0);
  const glm::vec3 facing = -frame.camera->Forward();
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  // DrawMesh may have left this program bound with its own matrices, so they are set again here,
  // with an identity model because the corners below are computed in world space.
  UseProgram(unlit_.id);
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
  std::vector<const Texture*> textures;
  for (const ParticleSystem* system : frame.particles) {
    const Material* material = system->GetMaterial().get();
    const glm::vec4 tint = material ? material->color : glm::vec4(1);
    SetBlend(material ? material->blend : BlendMode::Alpha);
    glUniform4fv(unlit_.color, 1, glm::value_ptr(tint));
    // One draw per texture in use (a sheet of sprites); as many as RecordingRenderer counts.
    textures.clear();
    for (const Particle& p : system->Particles())
      if (std::find(textures.begin(), textures.end(), system->TextureOf(p).get()) == textures.end())
        textures.push_back(system->TextureOf(p).get());
    for (const Texture* texture : textures) {
      auto& data = particleVertices_;
      data.clear();
      for (const Particle& p : system->Particles()) {
        if (system->TextureOf(p).get() != texture) continue;
        const glm::vec3 centre = system->WorldPositionOf(p);
        const float half = system->SizeOf(p) / 2;
        const float angle = glm::radians(p.rotation);
        // The quad's half axes, turned by the particle's rotation: at 90 degrees r becomes up x
        // half and u becomes -right x half, a counter-clockwise turn as the camera sees it.
        const glm::vec3 r = (right * std::cos(angle) + up * std::sin(angle)) * half;
        const glm::vec3 u = (up * std::cos(angle) - right * std::sin(angle)) * half;
        const glm::vec4 c = system->ColorOf(p);
        const glm::vec4 uv = system->UvRectOf(p);
        const glm::vec3 corners[4] = {centre - r - u, centre - r + u, centre + r + u, centre + r - u};
        // The rect's xy goes to the bottom-left corner and its zw to the top-right. Two triangles
        // make 6 vertices, or 72 floats, for each particle.
        const glm::vec2 uvs[4] = {{uv.x, uv.y}, {uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}};
        for (int k : {0, 1, 2, 0, 2, 3})
          data.insert(data.end(), {corners[k].x, corners[k].y, corners[k].z, facing.x, facing.y, facing.z, uvs[k].x, uvs[k].y,
                                   c.r, c.g, c.b, c.a});
      }
      BindTexture(TextureFor(texture));
      const auto bytes = static_cast<GLsizeiptr>(data.size() * sizeof(float));
      if (bytes > dynamicVboBytes_) {
        dynamicVboBytes_ = std::max(bytes, dynamicVboBytes_ * 2);
        glBufferData(GL_ARRAY_BUFFER, dynamicVboBytes_, nullptr, GL_STREAM_DRAW);
      }
      glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, data.data());
      glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(data.size() / kVertexFloats));
      ++drawCalls_;
    }
  }
  glDepthMask(GL_TRUE);
}

namespace {

// A point in a command's rect (local pixels from its bottom-left corner) on screen.
struct RectFrame {
  // Unit axes in screen space and the size in pixels, so a rotated rect works like an upright one.
  // With origin (100, 50) and upright axes, local (40, 20) lands at (140, 70).
  glm::vec2 origin, xAxis, yAxis, size;
  glm::vec2 ToScreen(glm::vec2 local) const { return origin + xAxis * local.x + yAxis * local.y; }
};

// Corner 0 is the bottom-left, 1 the top-left and 3 the bottom-right; corner 2 is not read, so the
// rect is taken to be a parallelogram. An edge of zero length gives no frame, since its axis would
// need a division by zero.
std::optional<RectFrame> FrameOf(const UiDrawCommand& cmd) {
  const glm::vec2 xEdge = cmd.corners[3] - cmd.corners[0];
  const glm::vec2 yEdge = cmd.corners[1] - cmd.corners[0];
  const glm::vec2 size(glm::length(xEdge), glm::length(yEdge));
  if (size.x <= 0 || size.y <= 0) return std::nullopt;
  return RectFrame{cmd.corners[0], xEdge / size.x, yEdge / size.y, size};
}

// Packs three settings into one float that the shader reads as bits. The double modulo brings
// negative origins into 0..3, so -1 becomes 3. Origin 1 with clockwise and text gives 1 + 4 + 8 =
// 13.
float ShapeFlags(const UiDrawCommand& cmd, bool text) {
  return static_cast<float>(((cmd.fillOrigin % 4) + 4) % 4 + (cmd.fillClockwise ? 4 : 0) + (text ? 8 : 0));
}

}  // namespace

void GlRenderer::AppendUiRect(const UiDrawCommand& cmd) {
  const auto frame = FrameOf(cmd);
  if (!frame) return;
  const glm::vec2 size = frame->size;
  glm::vec2 lo(0), hi = size;
  const float amount = std::clamp(cmd.fillAmount, 0.0f, 1.0f);
  if (cmd.fill == UiFill::Horizontal) {
    // Origin 1 fills from the far side: a rect 200 pixels wide at amount 0.25 keeps x from 150 to
    // 200; other origins keep 0 to 50.
    if (cmd.fillOrigin == 1) lo.x = size.x * (1 - amount);
    else hi.x = size.x * amount;
  }
  if (cmd.fill == UiFill::Vertical) {
    if (cmd.fillOrigin == 1) lo.y = size.y * (1 - amount);
    else hi.y = size.y * amount;
  }
  const bool mask = cmd.kind == UiDrawCommand::Kind::MaskBegin || cmd.kind == UiDrawCommand::Kind::MaskEnd;
  const glm::vec4 uv = cmd.uvRect;
  // Capped at half the shorter side, where the corner arcs meet. The shader turns the distance
  // from the rounded outline into alpha: in a 100 x 40 rect with radius 10, the middle of the left
  // edge has distance 0 and alpha 0.5, while the sharp corner lies about 4.1 outside and gets 0.
  const float radius = std::min(cmd.cornerRadius, std::min(size.x, size.y) / 2);
  // The shader compares this number with 3 to find a radial fill, so UiFill's numeric values are
  // part of the agreement with it. Masks pass 0 and are not cut by angle.
  const float fillMode = mask ? 0.0f : static_cast<float>(cmd.fill);
  const float flags = ShapeFlags(cmd, false);
  const auto corner = [&](glm::vec2 local) {
    // Uvs and gradient follow the position in the full rect, so a partly filled image is cropped
    // and not squeezed: at local x 150 of 200, t.x is 0.75.
    const glm::vec2 t = local / size;
    const glm::vec2 p = frame->ToScreen(local);
    const glm::vec2 texture(uv.x + (uv.z - uv.x) * t.x, uv.y + (uv.w - uv.y) * t.y);
    // Masks are drawn white so that a transparent colour cannot make the shader discard pixels
    // that should mark the stencil. Texture alpha and rounded corners still shape the mask.
    glm::vec4 c = mask ? glm::vec4(1) : cmd.color;
    if (cmd.gradientTo && !mask) c = glm::mix(cmd.color, *cmd.gradientTo, cmd.gradientHorizontal ? t.x : t.y);
    uiVertices_.insert(uiVertices_.end(), {p.x, p.y, texture.x, texture.y, c.r, c.g, c.b, c.a, local.x, local.y, size.x, size.y, radius,
                                           fillMode, amount, flags});
  };
  const glm::vec2 quad[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
  for (int k : {0, 1, 2, 0, 2, 3}) corner(quad[k]);
}

void GlRenderer::AppendUiText(const UiDrawCommand& cmd) {
  const auto frame = FrameOf(cmd);
  if (!frame || !glyphs_ || !glyphs_->Ready()) return;
  const float flags = ShapeFlags(cmd, true);
  const auto& quads = glyphs_->Layout(cmd.text, cmd.fontSize, cmd.align, frame->size, cmd.wrap, cmd.font);
  // One pass per layer, all in the text's one batch: the shadow, the outline rung round the glyphs,
  // then the fill.
  const auto layer = [&](glm::vec2 offset, const glm::vec4& c) {
    for (const GlyphQuad& q : quads) {
      const glm::vec2 local[4] = {{q.min.x, q.min.y}, {q.min.x, q.max.y}, {q.max.x, q.max.y}, {q.max.x, q.min.y}};
      const glm::vec2 uvs[4] = {{q.uvTopLeft.x, q.uvBottomRight.y}, q.uvTopLeft, {q.uvBottomRight.x, q.uvTopLeft.y}, q.uvBottomRight};
      for (int k : {0, 1, 2, 0, 2, 3}) {
        const glm::vec2 at = local[k] + offset;
        const glm::vec2 p = frame->ToScreen(at);
        // Radius and fill mode stay 0, as the text flag makes the shader skip both and use the
        // texture's red channel as coverage.
        uiVertices_.insert(uiVertices_.end(), {p.x, p.y, uvs[k].x, uvs[k].y, c.r, c.g, c.b, c.a, at.x, at.y, frame->size.x,
                                               frame->size.y, 0, 0, 1, flags});
      }
    }
  };
  if (cmd.shadowColor.a > 0 && cmd.shadowOffset != glm::vec2(0)) layer(cmd.shadowOffset, cmd.shadowColor);
  if (cmd.outlineColor.a > 0 && cmd.outlineWidth > 0) {
    // 0.7071 is one over the square root of 2, so the diagonal copies sit as far out as the
    // straight ones: a width of 2 gives 1.41 on each axis. The eight copies add 48 vertices for
    // each glyph.
    const float w = cmd.outlineWidth, d = w * 0.7071f;
    for (const glm::vec2 o : {glm::vec2(w, 0), glm::vec2(-w, 0), glm::vec2(0, w), glm::vec2(0, -w), glm::vec2(d, d),
                              glm::vec2(-d, d), glm::vec2(d, -d), glm::vec2(-d, -d)})
      layer(o, cmd.outlineColor);
  }
  layer(glm::vec2(0), cmd.color);
}

// Falls back to the plain program for no material, an unnamed shader, an unknown name or a failed
// build, the last two with one warning per name. It relies on the plain program having built,
// which Render checks through ready_.
const GlRenderer::UiProgram& GlRenderer::UiProgramFor(const Material* material) {
  const auto plain = uiPrograms_.find(std::string_view());
  if (!material || material->shaderName.empty()) return plain->second;
  if (const UiProgram* program = EnsureUiProgram(material->shaderName)) return *program;
  if (unknownUiShaders_.insert(material->shaderName).second)
    LogWarning("GL: no UI shader named \"" + material->shaderName + "\" (material \"" + material->name + "\"); drawing it plain");
  return plain->second;
}

void GlRenderer::DrawUi(const RenderFrame& frame) {
  if (frame.ui.empty()) return;
  const int w = frame.widthPx > 0 ? frame.widthPx : DrawableWidth();
  const int h = frame.heightPx > 0 ? frame.heightPx : DrawableHeight();
  batcher_.Plan(frame.ui, uiPlan_);
  // Every batch's vertices go into one buffer first: text layout may touch the atlas texture, and
  // the whole frame is then uploaded once.
  uiVertices_.clear();
  std::vector<std::pair<GLint, GLsizei>> ranges(uiPlan_.batches.size());
  for (std::size_t b = 0; b < uiPlan_.batches.size(); ++b) {
    const UiBatch& batch = uiPlan_.batches[b];
    const auto first = uiVertices_.size() / kUiVertexFloats;
    for (std::size_t i = batch.first; i < batch.first + batch.count; ++i) {
      const UiDrawCommand& cmd = frame.ui[uiPlan_.order[i]];
      if (cmd.kind == UiDrawCommand::Kind::Text) AppendUiText(cmd);
      else AppendUiRect(cmd);
    }
    ranges[b] = {static_cast<GLint>(first), static_cast<GLsizei>(uiVertices_.size() / kUiVertexFloats - first)};
  }
  if (uiVertices_.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);
  boundTexture_ = 0;  // the atlas may have bound its own
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  const auto bytes = static_cast<GLsizeiptr>(uiVertices_.size() * sizeof(float));
  if (bytes > uiVboBytes_) {
    uiVboBytes_ = std::max(bytes, uiVboBytes_ * 2);
    glBufferData(GL_ARRAY_BUFFER, uiVboBytes_, nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, uiVertices_.data());
  // Pixels with the origin at the bottom left: in an 800 x 600 frame, (0, 0) goes to clip (-1, -1)
  // and (800, 600) to (1, 1).
  const glm::mat4 projection = glm::orthoRH_NO(0.0f, static_cast<float>(w), 0.0f, static_cast<float>(h), -1.0f, 1.0f);
  std::set<GLuint> projected;
  for (std::size_t b = 0; b < uiPlan_.batches.size(); ++b) {
    const UiBatch& batch = uiPlan_.batches[b];
    const auto [first, count] = ranges[b];
    if (count == 0) continue;
    const bool mask = batch.op != UiBatch::Op::Draw;
    // Masks use the plain program and a white tint, so a material's effect or colour does not
    // change the stencil shape.
    const UiProgram& program = UiProgramFor(mask ? nullptr : batch.material);
    UseProgram(program.id);
    // Uniforms stay with their program, so the projection goes in once per program and frame. Tint
    // and properties are set for each batch, because two batches may share a program with
    // different materials.
    if (projected.insert(program.id).second) {
      glUniformMatrix4fv(program.projection, 1, GL_FALSE, glm::value_ptr(projection));
      glUniform1i(program.texture, 0);
    }
    const glm::vec4 tint = batch.material && !mask ? batch.material->color : glm::vec4(1);
    glUniform4fv(program.tint, 1, glm::value_ptr(tint));
    for (const auto& property : program.properties) {
      if (property.color) {
        const glm::vec4 c = batch.material ? batch.material->GetColor(property.name) : glm::vec4(1);
        glUniform4fv(property.location, 1, glm::value_ptr(c));
      } else {
        glUniform1f(property.location, batch.material ? batch.material->GetFloat(property.name) : 0.0f);
      }
    }
    SetBlend(batch.material && batch.material->blend == BlendMode::Additive && !mask ? BlendMode::Additive : BlendMode::Alpha);
    if (batch.clip) {
      glEnable(GL_SCISSOR_TEST);
      // z and w are width and height. glScissor rejects negative sizes, so they stop at 0, which
      // lets nothing through.
      glScissor(static_cast<GLint>(batch.clip->x), static_cast<GLint>(batch.clip->y), static_cast<GLsizei>(std::max(batch.clip->z, 0.0f)),
                static_cast<GLsizei>(std::max(batch.clip->w, 0.0f)));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    // A mask adds one to the stencil inside its shape where the masks around it let it draw; its
    // end takes it off again. What lies inside n masks draws where the stencil is n.
    if (batch.op == UiBatch::Op::Draw && batch.maskDepth == 0) {
      glDisable(GL_STENCIL_TEST);
    } else {
      glEnable(GL_STENCIL_TEST);
      // For an outer mask at depth 0, the begin tests for 0 and raises to 1, its content at depth
      // 1 tests for 1, and the end tests for 1 and lowers to 0. Begin and end both move a pixel
      // away from the value they test, so overlapping triangles of one mask count once.
      const int ref = batch.op == UiBatch::Op::MaskEnd ? batch.maskDepth + 1 : batch.maskDepth;
      glStencilFunc(GL_EQUAL, ref, 0xFF);
      glStencilOp(GL_KEEP, GL_KEEP, batch.op == UiBatch::Op::MaskBegin ? GL_INCR : batch.op == UiBatch::Op::MaskEnd ? GL_DECR : GL_KEEP);
    }
    glColorMask(!mask, !mask, !mask, !mask);
    BindTexture(batch.text ? glyphs_->Texture() : TextureFor(batch.texture));
    glDrawArrays(GL_TRIANGLES, first, count);
    ++drawCalls_;
  }
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_SCISSOR_TEST);
  if (glyphs_) glyphs_->EndFrame();
}

void GlRenderer::Capture(int width, int height) {
  RgbaImage image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // The back buffer is read before the swap, since its contents are undefined afterwards. Without
  // a window the picture is read from the first colour attachment of the bound framebuffer object.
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

// Frees what has not been used for more than 300 frames; a mesh or texture that returns later is
// uploaded again. Render calls this on each 60th frame, so something last used on frame 10
// survives the check at 300, 290 frames idle, and goes at 360. lastFrame is never ahead of frame_,
// so the unsigned difference cannot wrap.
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
  // Never before the first picture: the player sees the window filled at once.
  if (frame_ > 0 && !warmUps_.empty()) RunNextWarmUp();
  ++frame_;
  drawCalls_ = 0;
  boundProgram_ = boundTexture_ = 0;
  const int w = DrawableWidth(), h = DrawableHeight();
  // Read before EnsureFramebuffer, which can change the binding. The resolve below goes to this
  // framebuffer, which need not be the default one.
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  EnsureFramebuffer(w, h);
  if (msaaFbo_) glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
  glViewport(0, 0, w, h);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, 1.0f);
  glClearDepth(1.0);
  glClearStencil(0);
  // glClear obeys the scissor and the write masks, so these are opened first; otherwise parts of
  // the last frame could remain.
  glDepthMask(GL_TRUE);
  glStencilMask(0xFF);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  if (ready_) {
    if (frame.camera) {
      const glm::mat4 viewProj = GlViewProjection(*frame.camera);
      DrawMeshes(frame, viewProj);
      DrawParticles(frame, viewProj);
    }
    DrawUi(frame);
  }
  if (msaaFbo_) {
    // Resolve the samples into the window; the overlay and the screenshot work there.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
    // Both rectangles are the same size because GL does not scale while resolving samples. Only
    // colour is copied, as nothing later in the frame uses this target's depth or stencil.
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  }
  if (overlay_) overlay_();
  boundProgram_ = boundTexture_ = 0;  // the overlay draws with its own
  if (captureNext_) {
    captureNext_ = false;
    Capture(w, h);
  }
  glBindVertexArray(0);
  if (window_) SDL_GL_SwapWindow(window_);
  if (frame_ % 60 == 0) EvictUnused();
}

}  // namespace engine
