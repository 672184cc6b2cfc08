/*
 * Registers the test components under the names that scene and template files use, and ties each
 * JSON field name to a member. A codec specialised here lets one component read a type of its own.
 */
#include "SceneTestSupport.h"
#include <nlohmann/json.hpp>

#include "platform/core/Registry.h"

FERRO_COMPONENT(SceneProbe) {
  type.Field("m_iCount", &SceneProbe::m_iCount)
      .Field("m_fSpeed", &SceneProbe::m_fSpeed)
      .Field("m_sLabel", &SceneProbe::m_sLabel)
      .Field("m_bFlag", &SceneProbe::m_bFlag)
      .Field("m_vOffset", &SceneProbe::m_vOffset)
      .Field("m_Color", &SceneProbe::m_Color)
      .Field("m_eMood", &SceneProbe::m_eMood)
      .Field("m_Steps", &SceneProbe::m_Steps)
      .Field("m_Target", &SceneProbe::m_Target)
      .Field("m_Anchor", &SceneProbe::m_Anchor)
      .Field("m_Peer", &SceneProbe::m_Peer)
      .Field("m_Doors", &SceneProbe::m_Doors)
      .Field("m_Spawn", &SceneProbe::m_Spawn);
}

// Has no fields to set, but must be registered for files to place it by name.
FERRO_COMPONENT(Marker) {}

FERRO_COMPONENT(LifeLog) { type.Field("m_sId", &LifeLog::m_sId).Field("m_Partner", &LifeLog::m_Partner); }

// A value whose converter trusts its data, as a converter written in haste might.
struct CarelessValue {
  std::string text;
};
// Must stand before the registration of CarelessProbe, which uses it.
template <>
struct FieldCodec<CarelessValue> {
  // For anything but a JSON string, get throws and nothing here catches it, so the exception
  // reaches the caller.
  static void Read(const nlohmann::json& j, FieldContext&, CarelessValue& out) { out.text = j.get<std::string>(); }
};

class CarelessProbe : public Component {
 public:
  CarelessValue m_Value;
};

FERRO_COMPONENT(CarelessProbe) { type.Field("m_Value", &CarelessProbe::m_Value); }
