#pragma once
// The arrow board of a track switch, on the switch's DirectionChangeEnable volume beside its
// TriggerPropertiesForTrain. All three arrows start unlit; the arrow of the branch the volume asks
// for (mDirection: None straight on, Left, Right) is lit, pushed forward on the board, and blinks
// between two colours. The arrow follows mDirection even where the volume accepts a fake swipe.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"

class Material;
class Transform;
class TriggerPropertiesForTrain;

class TrackChangerIndicator : public Component {
 public:
  static constexpr float kLitArrowLocalX = -0.2f;  // the lit arrow stands out of the board

  TriggerPropertiesForTrain* _script = nullptr;          // the volume's record (this object's)
  std::vector<Transform*> _PathIndicator;                // [0] straight on, [1] left, [2] right
  std::vector<std::shared_ptr<Material>> _RedMaterial;   // each arrow's unlit face
  std::vector<std::shared_ptr<Material>> _GreenMaterial; // each arrow's lit face
  std::shared_ptr<Material> _MaterialForEnabled;         // the lit arrow's own material, which blinks
  Color _color1 = Color::White();
  Color _color2 = Color::White();
  std::int32_t colorTag = 0;                             // blink phase, 0 or 1
  float f_timer = 0.0f;                                  // since the last blink change
  float f_Targettimer = 0.5f;                            // seconds between blink changes

  void Start() override;
  void Update() override;
};
