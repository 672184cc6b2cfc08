#pragma once
// The face of a speed-limit board: on its first frame the board's renderer gets the material of
// its limit (25, 30, 50, 60, 80, 100, 130, 150, 180 -> _textueres[0..8]); any other limit keeps
// the material set in _tex. Boards of another kind are left alone.
#include <memory>
#include <vector>

#include "platform/core/Component.h"

class Material;
class TriggerPropertiesForTrain;

class TriggerTextureChanges : public Component {
 public:
  std::vector<std::shared_ptr<Material>> _textueres;  // nine, one per board value
  TriggerPropertiesForTrain* _scr = nullptr;          // the board's record; this object's when unset
  std::shared_ptr<Material> _tex;                     // the chosen material

  // The index of `speedLimit` in the board table, or -1.
  static int MaterialIndexFor(int speedLimit);

  void Start() override;
};
