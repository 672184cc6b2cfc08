/*
 * Draws frames through the gl() table: camera views of instanced meshes, a sky, and batched 2-D
 * triangles in pixels. Init must succeed first; then a frame runs BeginFrame, RenderCameras, 2-D
 * drawing and EndFrame, after which ReadPixels can copy the result. Cameras draw to the screen or,
 * at a reduced render scale, to an off-screen target that is then stretched over it. Meshes,
 * textures and shader variants are cached on first use. Stamps of frame_ let EndFrame drop unused
 * meshes and textures, and viewStamp_ shows when a program's per-view uniforms are stale.
 */
#include "platform/sdl/GlRenderer.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderSettings.h"
#include "platform/sdl/Gl.h"
#include "platform/sdl/Shaders.h"

namespace {

// EndFrame checks ages on frames divisible by 60, so an entry can outlive this figure a little:
// something last used in frame 100 is 200 frames old at frame 300 and stays, then 260 old at frame
// 360 and goes.
constexpr std::uint64_t kKeepUnusedFrames = 240;
// The mesh program's per-instance attributes: four columns of the model matrix, three of the
// normal matrix.
constexpr unsigned kInstanceFirstAttribute = 4;
// The matrices take attribute locations 4 to 10, right after the 0 to 3 that Upload gives to
// MeshVertex. ES 3.0 and desktop 3.3 both promise at least 16 locations.
constexpr unsigned kInstanceAttributes = 7;

// Lights of a draw as one number, to tell whether two draws share them.
int LightKey(const DrawItem& item) {
  // The four light indices become digits in base 131, with -1 (no light) stored as 0. Lights {0,
  // 2, -1, -1} give 1, then 1 * 131 + 3 = 134, then 17554, then 2299574. The order of the lights
  // counts, and digits stay distinct for indices up to 129.
  int key = 0;
  for (int i = 0; i < 4; ++i) key = key * 131 + item.lights[i] + 1;
  return key;
}

// One interleaved vertex, 36 bytes: 12 for the position, 12 for the normal, 8 for the texture
// coordinate, 4 for the colour. Upload passes this size as the stride and the member offsets to
// GL, so a change of layout needs matching attribute calls there.
struct MeshVertex {
  float position[3];
  float normal[3];
  float uv[2];
  std::uint8_t color[4];
};

// Clamping first keeps out-of-range colours from wrapping in the cast, and the 0.5 rounds to
// nearest: 0.5 becomes 127.5 + 0.5 = 128, while 1.0 and 1.7 both end at 255.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

glm::vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

}  // namespace

// Asks the driver once per name and remembers the answer, including -1 for a uniform that the
// linked variant does not use. GL ignores writes to location -1, so callers can send the full set
// of uniforms whichever variant is bound.
int GlRenderer::Program::Uniform(const char* name) {
  auto it = uniforms.find(name);
  if (it != uniforms.end()) return it->second;
  const int loc = gl().GetUniformLocation(id, name);
  uniforms.emplace(name, loc);
  return loc;
}

// Needs the GL context to be alive and current, because it deletes through gl().
GlRenderer::~GlRenderer() {
  if (!ready_) return;
  for (auto& [m, g] : meshes_) {
    gl().DeleteVertexArrays(1, &g.vao);
    gl().DeleteBuffers(1, &g.vbo);
    gl().DeleteBuffers(1, &g.ibo);
  }
  for (auto& [t, g] : textures_) gl().DeleteTextures(1, &g.id);
  ReleaseSceneTarget();
  gl().DeleteBuffers(1, &instanceVbo_);
  gl().DeleteVertexArrays(1, &skyVao_);
  gl().DeleteVertexArrays(1, &uiVao_);
  gl().DeleteBuffers(1, &uiVbo_);
  for (auto& [variant, p] : meshPrograms_) gl().DeleteProgram(p.id);
  gl().DeleteProgram(sky_.id);
  gl().DeleteProgram(ui_.id);
  gl().DeleteProgram(upscale_.id);
}

bool GlRenderer::Compile(Program& p, const char* vertex, const char* fragment, std::string& error,
                         const std::string& defines) {
  // GLSL wants #version ahead of everything else, so this header goes in front of the defines and
  // the shader body, and a body must not bring its own. The ES text also sets a float precision,
  // which ES fragment shaders do not have by default.
  const char* header = gl().es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
  auto stage = [&](GLenum kind, const char* body) -> unsigned {
    const unsigned s = gl().CreateShader(kind);
    const char* parts[3] = {header, defines.c_str(), body};
    gl().ShaderSource(s, 3, parts, nullptr);
    gl().CompileShader(s);
    GLint ok = 0;
    gl().GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char log[2048] = {};
      gl().GetShaderInfoLog(s, sizeof log, nullptr, log);
      error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
      gl().DeleteShader(s);
      return 0;
    }
    return s;
  };
  const unsigned vs = stage(GL_VERTEX_SHADER, vertex);
  if (!vs) return false;
  const unsigned fs = stage(GL_FRAGMENT_SHADER, fragment);
  if (!fs) {
    gl().DeleteShader(vs);
    return false;
  }
  p.id = gl().CreateProgram();
  gl().AttachShader(p.id, vs);
  gl().AttachShader(p.id, fs);
  // No attribute locations are bound before linking, so the vertex shaders themselves have to
  // declare the numbers that Upload and Init use.
  gl().LinkProgram(p.id);
  // The shaders are still attached, so GL merely marks them here and frees them together with the
  // program.
  gl().DeleteShader(vs);
  gl().DeleteShader(fs);
  GLint ok = 0;
  gl().GetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    gl().GetProgramInfoLog(p.id, sizeof log, nullptr, log);
    error = std::string("shader link: ") + log;
    return false;
  }
  return true;
}

int GlRenderer::MeshVariant(const Material& m, bool localLights, int fogMode) {
  const bool lit = m.shading == Material::Shading::Lit;
  const int fog = m.fog ? fogMode : 0;
  // Bit values are 1 lit, 2 local lights, 4 and 8 the fog mode (0 to 3), 16 additive, 32 textured.
  // A lit, opaque, textured material with local lights under fog mode 2 gives 1 + 2 + 8 + 32 = 43.
  // Local lights count for lit materials alone, so unlit ones share a program whatever lights are
  // near.
  return (lit ? 1 : 0) | (lit && localLights ? 2 : 0) | (fog << 2) | (m.blend == Material::Blend::Additive ? 16 : 0) |
         (m.mainTexture ? 32 : 0);
}

GlRenderer::Program& GlRenderer::MeshProgram(int variant) {
  // An entry is made even if compiling fails, so a broken variant is logged once and not compiled
  // again at each draw.
  auto [it, made] = meshPrograms_.try_emplace(variant);
  if (made) {
    // Unpacks the bits in the layout that MeshVariant packs: 43 gives LIT 1, LOCAL_LIGHTS 1,
    // FOG_MODE 2, ADDITIVE 0, TEXTURED 1. The two must change together, as must the define strings
    // in Init.
    const std::string defines = "#define LIT " + std::to_string(variant & 1) + "\n#define LOCAL_LIGHTS " +
                                std::to_string((variant >> 1) & 1) + "\n#define FOG_MODE " +
                                std::to_string((variant >> 2) & 3) + "\n#define ADDITIVE " +
                                std::to_string((variant >> 4) & 1) + "\n#define TEXTURED " +
                                std::to_string((variant >> 5) & 1) + "\n";
    std::string error;
    const char* fragment = variant == kDepthVariant ? Shaders::kDepthFragment : Shaders::kMeshFragment;
    if (!Compile(it->second, Shaders::kMeshVertex, fragment, error, defines))
      Log::Error("mesh shader variant {}: {}", variant, error);
  }
  return it->second;
}

bool GlRenderer::Init(std::string& error) {
  // The variants share one source: the plainest and the fullest are compiled up front, so a driver
  // that rejects the source says so when the window opens; the others follow when first drawn.
  if (!Compile(meshPrograms_[0], Shaders::kMeshVertex, Shaders::kMeshFragment, error,
               "#define LIT 0\n#define LOCAL_LIGHTS 0\n#define FOG_MODE 0\n#define ADDITIVE 0\n#define TEXTURED 0\n"))
    return false;
  // Key 63 is 1 + 2 + (3 << 2) + 16 + 32, what MeshVariant returns for these defines, so
  // MeshProgram later finds this program instead of building it again.
  if (!Compile(meshPrograms_[63], Shaders::kMeshVertex, Shaders::kMeshFragment, error,
               "#define LIT 1\n#define LOCAL_LIGHTS 1\n#define FOG_MODE 3\n#define ADDITIVE 1\n#define TEXTURED 1\n"))
    return false;
  if (!Compile(sky_, Shaders::kSkyVertex, Shaders::kSkyFragment, error)) return false;
  if (!Compile(ui_, Shaders::kUiVertex, Shaders::kUiFragment, error)) return false;
  if (!Compile(upscale_, Shaders::kUpscaleVertex, Shaders::kUpscaleFragment, error)) return false;
  // Stays without attributes. The sky and the upscale pass draw three vertices whose positions the
  // shader has to work out, but a core profile still wants a vertex array bound.
  gl().GenVertexArrays(1, &skyVao_);
  gl().GenBuffers(1, &instanceVbo_);
  gl().GenVertexArrays(1, &uiVao_);
  gl().GenBuffers(1, &uiVbo_);
  gl().BindVertexArray(uiVao_);
  gl().BindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  gl().EnableVertexAttribArray(0);
  gl().VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, position)));
  gl().EnableVertexAttribArray(1);
  gl().VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
  gl().EnableVertexAttribArray(2);
  // GL_TRUE normalises the bytes, so the shader sees 255 as 1.0.
  gl().VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, color)));
  gl().BindVertexArray(0);
  // Pixel rows are passed to and from GL without padding, as the row copies in TextureFor and
  // ReadPixels assume.
  gl().PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl().PixelStorei(GL_PACK_ALIGNMENT, 1);
  ready_ = true;
  return true;
}

void GlRenderer::BeginFrame(int width, int height) {
  ++frame_;
  stats_ = {};
  width_ = width;
  height_ = height;
  // A zero-sized rectangle means no clipping, so a clip left over from the previous frame does not
  // carry on.
  clip2D_ = {0, 0, 0, 0};
  gl().BindFramebuffer(GL_FRAMEBUFFER, 0);
  // Clearing obeys the scissor and the write masks, so these are reset before the clear to make it
  // reach the whole surface.
  gl().Disable(GL_SCISSOR_TEST);
  gl().Viewport(0, 0, width, height);
  gl().ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl().DepthMask(GL_TRUE);
  gl().ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  gl().Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::RenderCameras() {
  // Queued triangles must be drawn before BindSceneTarget may switch to another framebuffer.
  Flush2D();
  const bool scaled = BindSceneTarget();
  for (Camera* c : Camera::CamerasInDrawOrder()) {
    if (c->pixelWidth() <= 0 || c->pixelHeight() <= 0) continue;
    DrawView(RenderList::Build(*c));
  }
  if (scaled) DrawSceneTargetToScreen();
}

bool GlRenderer::BindSceneTarget() {
  // Full size until a target is really bound, so the early returns below leave DrawView with
  // unscaled viewports.
  scale_ = 1.0f;
  const float s = std::clamp(RenderSettings::renderScale, 0.25f, 1.0f);
  if (!(s < 1.0f)) {
    ReleaseSceneTarget();
    return false;
  }
  // Rounds to the nearest pixel and keeps at least one: a 1366 x 768 window at 0.75 gives 1024.5 +
  // 0.5 = 1025 by 576.
  const int w = std::max(1, int(float(width_) * s + 0.5f)), h = std::max(1, int(float(height_) * s + 0.5f));
  if (target_.framebuffer && (target_.width != w || target_.height != h)) ReleaseSceneTarget();
  if (!target_.framebuffer) {
    gl().GenFramebuffers(1, &target_.framebuffer);
    gl().BindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
    gl().GenTextures(1, &target_.color);
    gl().BindTexture(GL_TEXTURE_2D, target_.color);
    gl().TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl().FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target_.color, 0);
    gl().GenRenderbuffers(1, &target_.depth);
    gl().BindRenderbuffer(GL_RENDERBUFFER, target_.depth);
    gl().RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target_.depth);
    target_.width = w;
    target_.height = h;
    if (gl().CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Log::Warning("render scale: the driver refused a {}x{} target; drawing at full size", w, h);
      ReleaseSceneTarget();
      // Writes the setting back, so later frames do not try the refused target again. The release
      // has bound the screen's framebuffer, which BeginFrame has already cleared.
      RenderSettings::renderScale = 1.0f;
      return false;
    }
  }
  gl().BindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
  gl().Disable(GL_SCISSOR_TEST);
  gl().Viewport(0, 0, w, h);
  gl().ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  gl().Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Worked out from the rounded width rather than taken from the setting: 1025 / 1366 makes a
  // full-width camera exactly 1025 pixels wide, the width of the target.
  scale_ = float(w) / float(std::max(1, width_));
  return true;
}

void GlRenderer::ReleaseSceneTarget() {
  if (!target_.framebuffer) return;
  gl().BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl().DeleteFramebuffers(1, &target_.framebuffer);
  gl().DeleteTextures(1, &target_.color);
  gl().DeleteRenderbuffers(1, &target_.depth);
  // Zeroed names make a second release do nothing and make BindSceneTarget build a new target.
  target_ = {};
}

void GlRenderer::DrawSceneTargetToScreen() {
  gl().BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl().Viewport(0, 0, width_, height_);
  gl().Disable(GL_SCISSOR_TEST);
  gl().Disable(GL_DEPTH_TEST);
  gl().DepthMask(GL_FALSE);
  gl().Disable(GL_BLEND);
  gl().Disable(GL_CULL_FACE);
  gl().UseProgram(upscale_.id);
  gl().Uniform1i(upscale_.Uniform("uTexture"), 0);
  gl().ActiveTexture(GL_TEXTURE0);
  gl().BindTexture(GL_TEXTURE_2D, target_.color);
  gl().BindVertexArray(skyVao_);
  gl().DrawArrays(GL_TRIANGLES, 0, 3);
  gl().BindVertexArray(0);
  // Depth writes go back on because a later depth clear would otherwise have no effect.
  gl().DepthMask(GL_TRUE);
  ++stats_.drawCalls;
  scale_ = 1.0f;
}

GlRenderer::GpuMesh& GlRenderer::Upload(const Mesh& mesh) {
  GpuMesh& g = meshes_[&mesh];
  g.lastUsed = frame_;
  // The mesh's version decides whether its data is sent again, so edited vertices or indices reach
  // the GPU only after version() has changed. The test of vao covers a new entry, whose stored
  // version means nothing yet.
  if (g.vao && g.version == mesh.version()) return g;
  if (!g.vao) {
    gl().GenVertexArrays(1, &g.vao);
    gl().GenBuffers(1, &g.vbo);
    gl().GenBuffers(1, &g.ibo);
  }
  std::vector<MeshVertex> verts(mesh.vertices.size());
  // An attribute list is used only if it has one entry per vertex. Otherwise the whole list is
  // ignored and defaults step in: a normal pointing up, texture coordinate (0, 0), or white.
  const bool hasN = mesh.normals.size() == mesh.vertices.size();
  const bool hasUv = mesh.uv.size() == mesh.vertices.size();
  const bool hasC = mesh.colors.size() == mesh.vertices.size();
  for (std::size_t i = 0; i < verts.size(); ++i) {
    MeshVertex& v = verts[i];
    std::memcpy(v.position, &mesh.vertices[i], sizeof v.position);
    const glm::vec3 n = hasN ? mesh.normals[i] : glm::vec3(0, 1, 0);
    std::memcpy(v.normal, &n, sizeof v.normal);
    const glm::vec2 uv = hasUv ? mesh.uv[i] : glm::vec2(0.0f);
    std::memcpy(v.uv, &uv, sizeof v.uv);
    const glm::vec4 c = hasC ? mesh.colors[i] : glm::vec4(1.0f);
    v.color[0] = Byte(c.r), v.color[1] = Byte(c.g), v.color[2] = Byte(c.b), v.color[3] = Byte(c.a);
  }
  gl().BindVertexArray(g.vao);
  gl().BindBuffer(GL_ARRAY_BUFFER, g.vbo);
  gl().BufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(MeshVertex)), verts.data(), GL_STATIC_DRAW);
  // The index buffer binding is stored in the vertex array, so it must be bound while g.vao is.
  // Drawing then needs no index buffer call of its own.
  gl().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  gl().BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                  GL_STATIC_DRAW);
  gl().EnableVertexAttribArray(0);
  gl().VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  gl().EnableVertexAttribArray(1);
  gl().VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  gl().EnableVertexAttribArray(2);
  gl().VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  gl().EnableVertexAttribArray(3);
  gl().VertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, color)));
  // The per-instance matrices; their buffer offsets are set for each instanced call.
  for (unsigned a = kInstanceFirstAttribute; a < kInstanceFirstAttribute + kInstanceAttributes; ++a) {
    gl().EnableVertexAttribArray(a);
    gl().VertexAttribDivisor(a, 1);
  }
  gl().BindVertexArray(0);
  g.indexCount = int(mesh.indices.size());
  g.version = mesh.version();
  ++stats_.meshUploads;
  return g;
}

unsigned GlRenderer::TextureFor(const Texture2D* texture) {
  // White stands in for a missing texture, so an untextured draw keeps its plain colour.
  if (!texture) texture = Texture2D::White().get();
  GpuTexture& g = textures_[texture];
  g.lastUsed = frame_;
  // An upload binds the texture to the active unit, while a cache hit binds nothing. Callers
  // therefore select unit 0 first and bind the returned name themselves. Filter and wrap are sent
  // along with the pixels, so a change to them also waits for a new version.
  if (g.id && g.version == texture->version()) return g.id;
  if (!g.id) gl().GenTextures(1, &g.id);
  gl().BindTexture(GL_TEXTURE_2D, g.id);
  // Rows go up bottom first, so texture coordinate (0, 0) is the picture's bottom-left.
  const int w = texture->width(), h = texture->height();
  // The copy needs four bytes per pixel, width * height * 4 in all. With a height of 4, upload row
  // 0 comes from picture row 3 and row 3 from row 0.
  std::vector<std::uint8_t> flipped(texture->pixels().size());
  const std::size_t row = std::size_t(w) * 4;
  for (int y = 0; y < h; ++y)
    std::memcpy(flipped.data() + std::size_t(y) * row, texture->pixels().data() + std::size_t(h - 1 - y) * row, row);
  gl().TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  const bool mips = texture->filter == Texture2D::Filter::Trilinear;
  if (mips) gl().GenerateMipmap(GL_TEXTURE_2D);
  const GLint mag = texture->filter == Texture2D::Filter::Point ? GL_NEAREST : GL_LINEAR;
  // Only the minifying filter may name mipmaps; GL does not accept a mipmap mode for magnifying.
  const GLint min = mips ? GL_LINEAR_MIPMAP_LINEAR : mag;
  gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  const GLint wrap = texture->wrap == Texture2D::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  g.version = texture->version();
  ++stats_.textureUploads;
  return g.id;
}

void GlRenderer::DrawSky(const RenderView& view) {
  gl().UseProgram(sky_.id);
  const glm::mat4 inv = glm::inverse(view.view.viewProjection);
  gl().UniformMatrix4fv(sky_.Uniform("uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inv));
  const glm::vec3 z = Rgb(RenderSettings::skyColor), h = Rgb(RenderSettings::horizonColor), g = Rgb(RenderSettings::groundColor);
  gl().Uniform3f(sky_.Uniform("uZenith"), z.r, z.g, z.b);
  gl().Uniform3f(sky_.Uniform("uHorizon"), h.r, h.g, h.b);
  gl().Uniform3f(sky_.Uniform("uGround"), g.r, g.g, g.b);
  const glm::vec3 sd = view.sun.present ? view.sun.direction : glm::vec3(0, -1, 0);
  const glm::vec3 sc = view.sun.present ? view.sun.color : glm::vec3(0.0f);
  gl().Uniform3f(sky_.Uniform("uSunDirection"), sd.x, sd.y, sd.z);
  gl().Uniform3f(sky_.Uniform("uSunColor"), sc.x, sc.y, sc.z);
  gl().Enable(GL_DEPTH_TEST);
  // Depth is cleared to 1, the far plane's own value, so LEQUAL lets the sky through where nothing
  // was drawn; LESS would reject it there too.
  gl().DepthFunc(GL_LEQUAL);
  gl().DepthMask(GL_FALSE);
  gl().Disable(GL_BLEND);
  gl().Disable(GL_CULL_FACE);
  gl().BindVertexArray(skyVao_);
  gl().DrawArrays(GL_TRIANGLES, 0, 3);
  gl().BindVertexArray(0);
  ++stats_.drawCalls;
}

void GlRenderer::SetFrameUniforms(Program& p, const RenderView& view) {
  // Marks the program as up to date for this view. DrawItems compares the stamp, so a program used
  // by several runs or passes of one view gets these values once.
  p.viewStamp = viewStamp_;
  gl().UniformMatrix4fv(p.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(view.view.viewProjection));
  const glm::vec3 cp = view.view.position;
  gl().Uniform3f(p.Uniform("uCameraPosition"), cp.x, cp.y, cp.z);
  const glm::vec3 sd = view.sun.present ? view.sun.direction : glm::vec3(0, -1, 0);
  const glm::vec3 sc = view.sun.present ? view.sun.color : glm::vec3(0.0f);
  gl().Uniform3f(p.Uniform("uSunDirection"), sd.x, sd.y, sd.z);
  gl().Uniform3f(p.Uniform("uSunColor"), sc.x, sc.y, sc.z);
  const float ai = RenderSettings::ambientIntensity;
  const glm::vec3 as = Rgb(RenderSettings::ambientSkyColor) * ai, ag = Rgb(RenderSettings::ambientGroundColor) * ai;
  gl().Uniform3f(p.Uniform("uAmbientSky"), as.x, as.y, as.z);
  gl().Uniform3f(p.Uniform("uAmbientGround"), ag.x, ag.y, ag.z);
  const glm::vec3 fc = Rgb(RenderSettings::fogColor);
  gl().Uniform3f(p.Uniform("uFogColor"), fc.x, fc.y, fc.z);
  gl().Uniform3f(p.Uniform("uFogParams"), RenderSettings::fogDensity, RenderSettings::fogStartDistance,
                 RenderSettings::fogEndDistance);
  gl().Uniform1i(p.Uniform("uTexture"), 0);
}

void GlRenderer::UploadInstances(const std::vector<DrawItem>& items) {
  if (items.empty()) return;
  // Every object's matrices, in draw order, in one stream for this list.
  instances_.resize(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    instances_[i].model = items[i].model;
    // Normals need the inverse transpose to stay perpendicular to a stretched surface: a scale of
    // (2, 1, 1) gives factors (0.5, 1, 1) for them.
    instances_[i].normalMatrix = glm::inverseTranspose(glm::mat3(items[i].model));
  }
  gl().BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  gl().BufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances_.size() * sizeof(Instance)), instances_.data(), GL_STREAM_DRAW);
}

// Draws one list in its given order, joining neighbours that can share an instanced call.
// UploadInstances must have been called with the same list just before, because a draw finds its
// matrices by its position in the list. GL state is sent again only when the program, material or
// lights change between runs.
void GlRenderer::DrawItems(const RenderView& view, const std::vector<DrawItem>& items, Pass pass) {
  if (items.empty()) return;
  const bool depthOnly = pass == Pass::Depth;
  gl().Enable(GL_DEPTH_TEST);
  gl().DepthFunc(GL_LEQUAL);
  // The depth pass is the one that writes depth; the colour passes just test against it. LEQUAL
  // lets the opaque pass repaint surfaces whose depth was stored a moment ago.
  gl().DepthMask(pass == Pass::Depth ? GL_TRUE : GL_FALSE);
  const GLboolean color = depthOnly ? GL_FALSE : GL_TRUE;
  gl().ColorMask(color, color, color, color);
  gl().FrontFace(GL_CW);  // left-handed world: front faces wind clockwise on screen
  gl().CullFace(GL_BACK);
  const int fogMode = RenderSettings::fog ? int(RenderSettings::fogMode) : 0;

  // Nothing is remembered from an earlier call, since other drawing may have changed the state.
  // The -1 and -2 are values that MeshVariant and LightKey do not produce, so the first run sends
  // everything it needs.
  const Material* current = nullptr;
  int lightKey = -2;
  int variant = -1;
  Program* program = nullptr;
  for (std::size_t first = 0; first < items.size();) {
    const DrawItem& item = items[first];
    const int key = depthOnly ? 0 : LightKey(item);
    // The run of draws that share this one's mesh, material and lights (depth: mesh and faces).
    std::size_t end = first + 1;
    while (end < items.size() && items[end].mesh == item.mesh &&
           (depthOnly ? items[end].material->twoSided == item.material->twoSided
                      : items[end].material == item.material && LightKey(items[end]) == key))
      ++end;
    // Items that match but are not adjacent stay separate: A A B A makes three runs of 2, 1 and 1.
    // Keeping the list's order matters for transparent items, where blending depends on it.
    const Material& m = *item.material;
    if (const int v = depthOnly ? kDepthVariant : MeshVariant(m, item.lights[0] >= 0, fogMode); v != variant) {
      variant = v;
      program = &MeshProgram(v);
      gl().UseProgram(program->id);
      if (program->viewStamp != viewStamp_) SetFrameUniforms(*program, view);
      current = nullptr;  // uniforms belong to the program: send the material's and lights' again
      lightKey = -2;
    }
    if (depthOnly) {
      if (m.twoSided) gl().Disable(GL_CULL_FACE);
      else gl().Enable(GL_CULL_FACE);
    } else if (&m != current) {
      current = &m;
      if (m.twoSided) gl().Disable(GL_CULL_FACE);
      else gl().Enable(GL_CULL_FACE);
      if (m.blend == Material::Blend::Opaque) gl().Disable(GL_BLEND);
      else {
        gl().Enable(GL_BLEND);
        // Additive adds alpha times colour to what is there and leaves the stored alpha alone.
        // With alpha 0.5, colour 0.4 over 0.3 gives 0.2 + 0.3 = 0.5, where the ordinary blend
        // below gives 0.2 + 0.15 = 0.35.
        if (m.blend == Material::Blend::Additive) gl().BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else gl().BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      }
      const glm::vec4 c = m.color.ToVec4();
      gl().Uniform4f(program->Uniform("uColor"), c.r, c.g, c.b, c.a);
      gl().Uniform3f(program->Uniform("uEmission"), m.emission.x, m.emission.y, m.emission.z);
      gl().Uniform1f(program->Uniform("uSpecular"), m.specular);
      gl().Uniform1f(program->Uniform("uShininess"), std::max(1.0f, m.shininess));
      gl().Uniform4f(program->Uniform("uUvTransform"), m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                     m.mainTextureOffset.y);
      gl().ActiveTexture(GL_TEXTURE0);
      gl().BindTexture(GL_TEXTURE_2D, TextureFor(m.mainTexture.get()));
    }
    // The lights of this run; consecutive runs usually share them.
    if (key != lightKey && (variant & 2)) {
      lightKey = key;
      glm::vec4 posRange[4]{}, color[4]{}, dirCos[4]{}, inner[4]{};
      int n = 0;
      // The first negative index ends the list, so lights must fill the slots from the front.
      // Unused slots are sent as zeros and uLightCount tells how many count.
      for (int i = 0; i < 4 && item.lights[i] >= 0; ++i, ++n) {
        const LocalLight& l = view.lights[static_cast<std::size_t>(item.lights[i])];
        posRange[n] = glm::vec4(l.position, std::max(0.001f, l.range));
        color[n] = glm::vec4(l.color, 1.0f);
        dirCos[n] = glm::vec4(l.direction, l.cosOuter);
        inner[n] = glm::vec4(l.cosInner, 0, 0, 0);
      }
      gl().Uniform1i(program->Uniform("uLightCount"), n);
      gl().Uniform4fv(program->Uniform("uLightPositionRange"), 4, glm::value_ptr(posRange[0]));
      gl().Uniform4fv(program->Uniform("uLightColor"), 4, glm::value_ptr(color[0]));
      gl().Uniform4fv(program->Uniform("uLightDirectionCosOuter"), 4, glm::value_ptr(dirCos[0]));
      gl().Uniform4fv(program->Uniform("uLightCosInner"), 4, glm::value_ptr(inner[0]));
    }
    // May upload, which rebinds the vertex array and array buffer, so it has to come before both
    // are bound for this draw.
    GpuMesh& g = Upload(*item.mesh);
    gl().BindVertexArray(g.vao);
    gl().BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // ES 3.0 has no instanced call that takes a first instance, so the attribute pointers are
    // moved instead. A run starting at item 3 reads from 3 * sizeof(Instance), with the model
    // columns at locations 4 to 7 and the normal matrix columns at 8 to 10.
    const std::size_t base = first * sizeof(Instance);
    for (unsigned c = 0; c < 4; ++c)
      gl().VertexAttribPointer(kInstanceFirstAttribute + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                               reinterpret_cast<void*>(base + offsetof(Instance, model) + c * sizeof(glm::vec4)));
    for (unsigned c = 0; c < 3; ++c)
      gl().VertexAttribPointer(kInstanceFirstAttribute + 4 + c, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                               reinterpret_cast<void*>(base + offsetof(Instance, normalMatrix) + c * sizeof(glm::vec3)));
    const auto count = GLsizei(end - first);
    gl().DrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, count);
    if (!depthOnly) {  // the figures count what is drawn, not the depth pass before it
      ++stats_.drawCalls;
      stats_.instances += int(count);
      // A mesh of 36 indices drawn 5 times counts 36 / 3 * 5 = 60 triangles.
      stats_.triangles += g.indexCount / 3 * int(count);
    }
    first = end;
  }
  gl().BindVertexArray(0);
}

void GlRenderer::DrawView(const RenderView& view) {
  if (!view.camera) return;
  // Earlier 2-D triangles are drawn now, so they end up beneath this view as the order of calls
  // asks.
  Flush2D();
  ++stats_.cameras;
  // At a reduced render scale the camera's pixel rectangle shrinks with the target.
  const glm::ivec4 vp = scale_ < 1.0f ? glm::ivec4(glm::vec4(view.viewport) * scale_ + 0.5f) : view.viewport;
  gl().Viewport(vp.x, vp.y, vp.z, vp.w);
  // The viewport does not limit a clear, but the scissor does; without it one camera's clear would
  // wipe the others' parts of the surface.
  gl().Enable(GL_SCISSOR_TEST);
  gl().Scissor(vp.x, vp.y, vp.z, vp.w);
  gl().DepthMask(GL_TRUE);
  switch (view.camera->clearFlags) {
    case Camera::ClearFlags::Skybox:
      gl().Clear(GL_DEPTH_BUFFER_BIT);  // the sky is drawn after the opaque world, below
      break;
    case Camera::ClearFlags::SolidColor: {
      const glm::vec4 c = view.camera->backgroundColor.ToVec4();
      gl().ClearColor(c.r, c.g, c.b, 1.0f);
      gl().Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case Camera::ClearFlags::Depth:
      gl().Clear(GL_DEPTH_BUFFER_BIT);
      break;
    case Camera::ClearFlags::Nothing:
      break;
  }
  // Makes the per-view uniforms of every program stale, so each is refreshed when this view first
  // uses it.
  ++viewStamp_;
  // The opaque world in two passes: depth first, then colour where the depth is the nearest, so
  // each pixel's lighting is worked out once however many surfaces lie behind it.
  UploadInstances(view.opaque);
  DrawItems(view, view.opaque, Pass::Depth);
  DrawItems(view, view.opaque, Pass::Opaque);
  // The sky lies on the far plane: drawn after the opaque world, it shades only the pixels that
  // nothing covers, and transparent things blend over it as before.
  if (view.camera->clearFlags == Camera::ClearFlags::Skybox) DrawSky(view);
  // Replaces the opaque matrices in the shared buffer. That must wait until both opaque passes
  // have been issued, because they read the same stream.
  UploadInstances(view.transparent);
  DrawItems(view, view.transparent, Pass::Transparent);
  gl().DepthMask(GL_TRUE);
  gl().Disable(GL_SCISSOR_TEST);
  if (scale_ < 1.0f) gl().Viewport(0, 0, target_.width, target_.height);
  else gl().Viewport(0, 0, width_, height_);
}

void GlRenderer::EndFrame() {
  // Draws the last batch first, which also stamps its texture as used in this frame before the
  // sweep looks at ages.
  Flush2D();
  if (frame_ % 60 != 0) return;
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (frame_ - it->second.lastUsed > kKeepUnusedFrames) {
      gl().DeleteVertexArrays(1, &it->second.vao);
      gl().DeleteBuffers(1, &it->second.vbo);
      gl().DeleteBuffers(1, &it->second.ibo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frame_ - it->second.lastUsed > kKeepUnusedFrames) {
      gl().DeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

// --- 2-D ---------------------------------------------------------------------------------------

void GlRenderer::SetClip2D(const glm::ivec4& rect) {
  if (rect == clip2D_) return;
  // Queued triangles belong to the old rectangle, so they are drawn before it changes. The
  // rectangle goes to Scissor as it is, in pixels from the bottom-left corner.
  Flush2D();
  clip2D_ = rect;
}

void GlRenderer::DrawTriangles2D(const Texture2D* texture, const Vertex2D* vertices, std::size_t count) {
  if (!texture) texture = Texture2D::White().get();
  if (texture != uiTexture_) {
    // Flush2D draws with uiTexture_, so it has to run before the new texture replaces it. Null was
    // turned into white above, so plain and white-textured triangles share a batch.
    Flush2D();
    uiTexture_ = texture;
  }
  // The vertices are copied, but the texture is held by raw pointer and must stay alive until the
  // batch is flushed.
  uiQueue_.insert(uiQueue_.end(), vertices, vertices + count);
}

void GlRenderer::DrawQuad2D(const Texture2D* texture, const glm::vec4& r, const glm::vec4& uv, const glm::vec4& color) {
  const glm::u8vec4 c(Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a));
  // The rectangle is x, y, width, height, while uv holds two opposite corners. For {10, 20, 30,
  // 40} the two triangles share the diagonal from (10, 20) to (40, 60), and uv.x, uv.y belongs to
  // the first of these.
  const Vertex2D v[6] = {
      {{r.x, r.y}, {uv.x, uv.y}, c},
      {{r.x, r.y + r.w}, {uv.x, uv.w}, c},
      {{r.x + r.z, r.y + r.w}, {uv.z, uv.w}, c},
      {{r.x, r.y}, {uv.x, uv.y}, c},
      {{r.x + r.z, r.y + r.w}, {uv.z, uv.w}, c},
      {{r.x + r.z, r.y}, {uv.z, uv.y}, c},
  };
  DrawTriangles2D(texture, v, 6);
}

void GlRenderer::Flush2D() {
  if (uiQueue_.empty()) return;
  gl().UseProgram(ui_.id);
  gl().Uniform2f(ui_.Uniform("uScreenSize"), float(width_), float(height_));
  gl().Uniform1i(ui_.Uniform("uTexture"), 0);
  // Covers the whole surface, because uScreenSize is the full size whatever viewport was set
  // before.
  gl().Viewport(0, 0, width_, height_);
  if (clip2D_.z > 0 && clip2D_.w > 0) {
    gl().Enable(GL_SCISSOR_TEST);
    gl().Scissor(clip2D_.x, clip2D_.y, clip2D_.z, clip2D_.w);
  } else {
    gl().Disable(GL_SCISSOR_TEST);
  }
  gl().Disable(GL_DEPTH_TEST);
  gl().DepthMask(GL_FALSE);
  gl().Disable(GL_CULL_FACE);
  gl().Enable(GL_BLEND);
  // Colour blends by alpha, while stored alpha becomes source + stored * (1 - source): 0.5 over an
  // opaque 1.0 stays 1.0.
  gl().BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl().ActiveTexture(GL_TEXTURE0);
  gl().BindTexture(GL_TEXTURE_2D, TextureFor(uiTexture_));
  gl().BindVertexArray(uiVao_);
  gl().BindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  // Fresh storage for every batch: writing into the storage that earlier batches of this frame
  // still read could make the driver wait until they have been drawn.
  const std::size_t bytes = uiQueue_.size() * sizeof(Vertex2D);
  gl().BufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), uiQueue_.data(), GL_STREAM_DRAW);
  gl().DrawArrays(GL_TRIANGLES, 0, GLsizei(uiQueue_.size()));
  ++stats_.drawCalls;
  stats_.triangles += int(uiQueue_.size() / 3);
  gl().BindVertexArray(0);
  gl().Disable(GL_SCISSOR_TEST);
  // Emptied last, so a further flush returns at once and a texture switch with nothing queued
  // costs no draw call.
  uiQueue_.clear();
}

std::shared_ptr<Texture2D> GlRenderer::ReadPixels() const {
  auto out = std::make_shared<Texture2D>(width_, height_);
  std::vector<std::uint8_t> raw(std::size_t(width_) * std::size_t(height_) * 4);
  // Reads the framebuffer bound at this moment, so call it after EndFrame has drawn the last batch
  // and before the swap.
  gl().ReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  const std::size_t row = std::size_t(width_) * 4;
  auto& px = out->pixels();
  for (int y = 0; y < height_; ++y)
    std::memcpy(px.data() + std::size_t(y) * row, raw.data() + std::size_t(height_ - 1 - y) * row, row);
  // Blending can leave other alpha values in the framebuffer; the picture is made opaque whatever
  // they are.
  for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  out->MarkChanged();
  return out;
}
