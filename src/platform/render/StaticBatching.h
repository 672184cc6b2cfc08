#pragma once
// Static batching: the thousands of pieces of a level (sleepers, rails, fences, platform slabs)
// merged into a few big meshes, so the level draws in a few calls instead of thousands.
//
// Combine() gathers every enabled MeshRenderer under `root` (the root included, active objects
// only), groups them by shared material, layer and a square cell of the ground, and merges each
// group into one mesh in root space. The merged meshes go on new child objects of the root named
// "Combined Mesh (<material>)", so they come and go with the root's activation and follow it if it
// moves. The pieces keep their components (colliders, scripts) but are no longer drawn on their
// own; moving, hiding or recolouring one afterwards does not change the batch. Pieces whose
// material has its own instance (MeshRenderer::material() was called) are left alone, as are
// transparent materials, which must sort back to front.
#include <string>

#include "platform/core/Component.h"

class GameObject;

namespace StaticBatching {

struct Options {
  float cellSize = 250.0f;          // metres; a cell's batch can still be culled as a whole
  std::size_t maxVertices = 60000;  // a group larger than this is split into several meshes
};

struct Result {
  int piecesMerged = 0;
  int batchesMade = 0;
};

Result Combine(GameObject& root, const Options& options = {});

}  // namespace StaticBatching

// Put on a level's root in scene data: the root's pieces are combined on its first frame, after
// every object of the scene load exists. "cellSize" and "maxVertices" as in the options.
class StaticBatchRoot : public Component {
 public:
  float cellSize = 250.0f;
  int maxVertices = 60000;
  void Start() override;
};
