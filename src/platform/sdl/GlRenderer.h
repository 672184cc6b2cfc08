#pragma once
// Draws the world and the interface with OpenGL ES 3.0 (or GL 3.3 core).
//
// Each frame: every enabled camera in depth order draws its RenderView (sky or clear, opaque
// meshes, then transparent ones), then the interface is drawn on top in screen pixels through
// the 2-D quad batch. Meshes and textures are copied to the GPU when first drawn and again when
// their version changes; copies unused for a few seconds are freed.
//
// Repeated objects cost one call: the view's draws come sorted by material and mesh, and each run
// of draws with the same mesh, material and lights is one instanced call, the objects' matrices
// streamed in a per-instance buffer (7,000 sleepers are a handful of calls, not 7,000 uniform
// updates). With RenderSettings::renderScale below 1 the cameras draw into a smaller target that
// is then stretched over the screen; the interface stays sharp at full size.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/RenderList.h"
#include "platform/render/Texture2D.h"

class Mesh;
class Material;

class GlRenderer {
 public:
  struct Stats {
    int drawCalls = 0;
    int triangles = 0;
    int meshUploads = 0;
    int textureUploads = 0;
    int cameras = 0;
    int instances = 0;  // objects drawn by the instanced calls
  };

  GlRenderer() = default;
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Compiles the shaders; false with the compiler's message in `error`.
  bool Init(std::string& error);

  // Starts a frame on a surface of the given pixel size (clears it to black).
  void BeginFrame(int width, int height);
  // Every enabled camera, in depth order.
  void RenderCameras();
  void DrawView(const RenderView& view);
  // Finishes the frame's bookkeeping (frees GPU copies that are no longer used).
  void EndFrame();

  // --- 2-D quads in screen pixels, (0, 0) bottom-left --------------------------------------------
  struct Vertex2D {
    glm::vec2 position;
    glm::vec2 uv;
    glm::u8vec4 color;
  };
  // Draws triangles (three vertices each) with a texture (nullptr: white).
  void DrawTriangles2D(const Texture2D* texture, const Vertex2D* vertices, std::size_t count);
  // A rectangle (x, y, w, h) with texture coordinates (u0, v0, u1, v1).
  void DrawQuad2D(const Texture2D* texture, const glm::vec4& rect, const glm::vec4& uv, const glm::vec4& color);
  // Limits 2-D drawing to a pixel rectangle; a zero width turns the limit off.
  void SetClip2D(const glm::ivec4& rect);
  // Sends the queued 2-D triangles (called before 3-D drawing and at the end of the frame).
  void Flush2D();

  // The pixels of the current frame, top row first, fully opaque.
  std::shared_ptr<Texture2D> ReadPixels() const;

  const Stats& stats() const { return stats_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  struct Program {
    unsigned id = 0;
    std::unordered_map<std::string, int> uniforms;
    std::uint64_t viewStamp = 0;  // the view whose frame uniforms it holds
    int Uniform(const char* name);
  };
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
    std::uint64_t version = 0;
    std::uint64_t lastUsed = 0;
  };
  struct GpuTexture {
    unsigned id = 0;
    std::uint64_t version = 0;
    std::uint64_t lastUsed = 0;
  };

  // One object of an instanced call, as the mesh program's per-instance attributes read it.
  struct Instance {
    glm::mat4 model;
    glm::mat3 normalMatrix;
  };
  // The smaller target of the render scale.
  struct SceneTarget {
    unsigned framebuffer = 0, color = 0, depth = 0;
    int width = 0, height = 0;
  };

  bool Compile(Program& p, const char* vertex, const char* fragment, std::string& error, const std::string& defines = {});
  // The mesh program for a material (lit or not, fog mode, additive) and whether local lights
  // reach the draw; compiled the first time a variant is asked for.
  static int MeshVariant(const Material& m, bool localLights, int fogMode);
  static constexpr int kDepthVariant = 64;
  Program& MeshProgram(int variant);
  // Binds the reduced-scale target of this frame (made or resized as needed); false at full scale.
  bool BindSceneTarget();
  void ReleaseSceneTarget();
  void DrawSceneTargetToScreen();
  GpuMesh& Upload(const Mesh& mesh);
  unsigned TextureFor(const Texture2D* texture);
  void DrawSky(const RenderView& view);
  enum class Pass { Depth, Opaque, Transparent };
  void UploadInstances(const std::vector<DrawItem>& items);
  void DrawItems(const RenderView& view, const std::vector<DrawItem>& items, Pass pass);
  void SetFrameUniforms(Program& p, const RenderView& view);

  std::unordered_map<int, Program> meshPrograms_;
  Program sky_, ui_, upscale_;
  std::uint64_t viewStamp_ = 0;
  unsigned skyVao_ = 0;
  unsigned instanceVbo_ = 0;
  std::vector<Instance> instances_;
  SceneTarget target_;
  float scale_ = 1.0f;  // of this frame's 3-D drawing
  unsigned uiVao_ = 0, uiVbo_ = 0;
  std::vector<Vertex2D> uiQueue_;
  const Texture2D* uiTexture_ = nullptr;
  glm::ivec4 clip2D_{0};
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  std::unordered_map<const Texture2D*, GpuTexture> textures_;
  std::uint64_t frame_ = 0;
  int width_ = 0, height_ = 0;
  bool ready_ = false;
  Stats stats_;
};
