/*
 * Picks the material for a speed-limit board once, at start. The limit is read from the trigger
 * record, looked up in a fixed table, and the resulting index selects from the material list,
 * whose order must therefore match the table.
 */
#include "train/TriggerTextureChanges.h"

#include <array>

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderAssets.h"
#include "train/TriggerPropertiesForTrain.h"

namespace {
// The limits a board can show, in the order of its materials.
constexpr std::array<int, 9> kBoardLimits{25, 30, 50, 60, 80, 100, 130, 150, 180};
}  // namespace

// Only an exact match counts: 60 gives 3, while 70 gives -1 and is not rounded to a neighbour.
int TriggerTextureChanges::MaterialIndexFor(int speedLimit) {
  for (std::size_t i = 0; i < kBoardLimits.size(); ++i)
    if (kBoardLimits[i] == speedLimit) return static_cast<int>(i);
  return -1;
}

void TriggerTextureChanges::Start() {
  if (!_scr) _scr = GetComponent<TriggerPropertiesForTrain>();
  if (!_scr || _scr->mTriggerState != eTRIGGER_STATE::SpeedLimiter) return;
  const int index = MaterialIndexFor(_scr->SpeedLimit);
  // The size check covers a list shorter than the table; _tex then stays as set.
  if (index >= 0 && static_cast<std::size_t>(index) < _textueres.size()) _tex = _textueres[static_cast<std::size_t>(index)];
  if (auto* renderer = GetComponent<MeshRenderer>()) renderer->SetSharedMaterial(_tex);
}

FERRO_COMPONENT(TriggerTextureChanges) {
  type.Field("_textueres", &TriggerTextureChanges::_textueres)
      .Field("_scr", &TriggerTextureChanges::_scr)
      .Field("_tex", &TriggerTextureChanges::_tex);
}
