/*
 * Merges the opaque meshes below a root into larger ones. Combine() first sorts the eligible
 * pieces into groups by look, layer and ground cell, then cuts each group into runs within the
 * vertex limit, and makes one child object per run. Pieces are marked as they are merged, and
 * marked pieces are skipped when gathering. StaticBatchRoot runs this once from Start() with its
 * own limits.
 */
#include "platform/render/StaticBatching.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace StaticBatching {

namespace {
// What a material draws like. A scene file writes every material out in full, so two pieces of
// the same brick wall carry two equal materials; batching by value rather than by object puts
// them in one draw.
using Look = std::tuple<std::string, float, float, float, float, const void*, float, float, float, float, float, float, float,
                        float, float, int, int, bool, bool, int>;
// Two materials merge only if all these values match exactly; the texture counts by address, so
// identical pictures in separate textures stay apart. A material property that affects drawing but
// is missing here would let different looks merge and be drawn with the first one's material.
Look LookOf(const Material& m) {
  return {m.name,
          m.color.r,
          m.color.g,
          m.color.b,
          m.color.a,
          m.mainTexture.get(),
          m.mainTextureScale.x,
          m.mainTextureScale.y,
          m.mainTextureOffset.x,
          m.mainTextureOffset.y,
          m.emission.x,
          m.emission.y,
          m.emission.z,
          m.specular,
          m.shininess,
          static_cast<int>(m.shading),
          static_cast<int>(m.blend),
          m.twoSided,
          m.fog,
          m.renderQueue};
}
}  // namespace

Result Combine(GameObject& root, const Options& options) {
  struct Piece {
    MeshRenderer* renderer;
    const Mesh* mesh;
    glm::mat4 toRoot;
  };
  // Keyed by the order in which each look is first seen, so the batches come out the same each run.
  using Key = std::tuple<int, int, int, int>;  // look order, layer, cell x, cell z
  std::map<Look, int> materialOrder;
  std::map<Key, std::vector<Piece>> groups;
  std::map<Key, std::shared_ptr<Material>> groupMaterial;

  const glm::mat4 rootInverse = root.transform().WorldToLocalMatrix();
  // A cell size of zero or less becomes a huge one, which keeps the divisions below defined.
  const float cell = options.cellSize > 0.0f ? options.cellSize : 1e9f;
  for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>()) {
    if (!r->isActiveAndEnabled() || r->isPartOfStaticBatch() || r->hasInstancedMaterial()) continue;
    const auto& material = r->sharedMaterial();
    if (!material || material->IsTransparent()) continue;
    const auto* filter = r->GetComponent<MeshFilter>();
    if (!filter || !filter->mesh || filter->mesh->indices.empty()) continue;
    const glm::mat4 world = r->transform().LocalToWorldMatrix();
    const glm::vec3 centre = filter->mesh->bounds().Transformed(world).center;
    // The map's size is read before the insertion, so new looks are numbered 0, 1, 2 and so on,
    // while a known look keeps its number.
    auto [it, added] = materialOrder.emplace(LookOf(*material), int(materialOrder.size()));
    // Cells are laid out in world space by the centre of the piece's box, so a piece crossing a
    // border belongs to one cell whole. Rounding down matters below zero: with 250 cells, x = -10
    // falls in cell -1 and x = 10 in cell 0, where truncation would put both in 0.
    const Key key{it->second, r->gameObject().layer, int(std::floor(centre.x / cell)), int(std::floor(centre.z / cell))};
    groups[key].push_back({r, filter->mesh.get(), rootInverse * world});
    groupMaterial.emplace(key, material);  // the first of the look draws them all
  }

  // New objects are created only now, after the gathering loop, so the combined renderers cannot
  // turn up among the pieces being collected.
  Result result;
  for (auto& [key, pieces] : groups) {
    std::size_t start = 0;
    while (start < pieces.size()) {
      std::vector<MeshFactory::MergePart> parts;
      std::size_t vertices = 0, end = start;
      // An empty run accepts its first piece whatever its size; without that, a piece above the
      // limit would never be taken and the outer loop would not end. With a limit of 60000, pieces
      // of 30000, 25000 and 10000 vertices give one mesh of 55000 and one of 10000.
      while (end < pieces.size() && (parts.empty() || vertices + pieces[end].mesh->vertexCount() <= options.maxVertices)) {
        parts.push_back({pieces[end].mesh, pieces[end].toRoot, glm::vec4(1.0f)});
        vertices += pieces[end].mesh->vertexCount();
        ++end;
      }
      const auto& material = groupMaterial[key];
      GameObject* batch = Engine::Get().CreateObject("Combined Mesh (" + material->name + ")", &root.transform());
      batch->layer = std::get<1>(key);
      batch->AddComponent<MeshFilter>()->mesh = MeshFactory::Merge(parts);
      batch->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
      for (std::size_t i = start; i < end; ++i) pieces[i].renderer->MarkStaticBatched(true);
      result.piecesMerged += int(end - start);
      ++result.batchesMade;
      start = end;
    }
  }
  Log::Info("static batching under \"{}\": {} pieces in {} meshes", root.name, result.piecesMerged, result.batchesMade);
  return result;
}

}  // namespace StaticBatching

FERRO_COMPONENT(StaticBatchRoot) {
  type.Field("cellSize", &StaticBatchRoot::cellSize).Field("maxVertices", &StaticBatchRoot::maxVertices);
}

void StaticBatchRoot::Start() {
  StaticBatching::Options o;
  o.cellSize = cellSize;
  // Clamped while still signed: a negative value cast directly to std::size_t would become an
  // enormous limit.
  o.maxVertices = std::size_t(std::max(3, maxVertices));
  StaticBatching::Combine(gameObject(), o);
}
