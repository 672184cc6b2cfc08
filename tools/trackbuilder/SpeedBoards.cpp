#include "trackbuilder/SpeedBoards.h"

#include <algorithm>
#include <string>

#include "trackbuilder/LevelBuilder.h"
#include "trackbuilder/LevelGeometry.h"

namespace trackbuilder::level {

namespace {

// Seven-segment digits of black boxes on a board face: boards read at a glance from the cab.
void Digits(Obj& board, int value, float faceZ) {
  static const char* kSegments[10] = {"abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg"};
  const std::string text = std::to_string(value);
  const float w = 0.26f, h = 0.46f, t = 0.06f, gap = 0.1f;
  const float total = static_cast<float>(text.size()) * w + static_cast<float>(text.size() - 1) * gap;
  const Json ink = Material({0.03f, 0.03f, 0.03f});
  for (std::size_t i = 0; i < text.size(); ++i) {
    const float cx = -total * 0.5f + w * 0.5f + static_cast<float>(i) * (w + gap);
    for (const char* s = kSegments[text[i] - '0']; *s; ++s) {
      glm::vec3 c(cx, 0.0f, faceZ), size(w, t, 0.02f);
      switch (*s) {
        case 'a': c.y = h * 0.5f; break;
        case 'd': c.y = -h * 0.5f; break;
        case 'g': c.y = 0.0f; break;
        default:
          size = {t, h * 0.5f, 0.02f};
          c.x += (*s == 'b' || *s == 'c') ? w * 0.5f : -w * 0.5f;
          c.y = (*s == 'b' || *s == 'f') ? h * 0.25f : -h * 0.25f;
      }
      board.Child(Visual(std::string("Seg") + std::to_string(i) + *s, c, BoxMesh(size), ink));
    }
  }
}

glm::vec3 BoardColor(int limit) {
  // One face per limit: pale for slow limits, warmer as they rise, so a board's colour alone
  // hints at its number.
  const auto& limits = BoardLimits();
  const auto at = std::find(limits.begin(), limits.end(), limit);
  const float t = at == limits.end() ? 0.0f : static_cast<float>(at - limits.begin()) / 8.0f;
  return glm::mix(glm::vec3(0.95f, 0.95f, 0.9f), glm::vec3(1.0f, 0.75f, 0.3f), t);
}

Json BoardMaterial(int limit) { return Material(BoardColor(limit), BoardColor(limit) * 0.35f); }

}  // namespace

Obj SpeedBoardObject(const TrackPath& path, const SpeedBoard& b, int index) {
  const Placement p = path.At(b.at);
  const float lateral = 3.2f, up = 2.6f;
  Obj board("SpeedBoard" + std::to_string(index));
  board.At(p.Offset(lateral, up)).Yaw(p.heading).Layer(kPropLayer);
  // The record and the volume are on the board itself (the face changes with the record's
  // limit); the volume is moved over the track.
  board.Add(BoxCollider({kVolumeWidth, kVolumeHeight, 2.0f}, {-lateral, kVolumeHeight * 0.5f - up, 0.0f}, true));
  board.Add(TriggerRecord(eTRIGGER_STATE::SpeedLimiter, b.limit));
  Json faces = Json::array();
  for (int limit : BoardLimits()) faces.push_back(BoardMaterial(limit));
  board.Add(Json{{"type", "TriggerTextureChanges"}, {"_textueres", faces}, {"_tex", BoardMaterial(b.limit)}});
  board.Add(Json{{"type", "MeshFilter"}, {"mesh", BoxMesh({0.9f, 0.9f, 0.06f})}});
  board.Add(Json{{"type", "MeshRenderer"}, {"sharedMaterial", BoardMaterial(b.limit)}});
  Digits(board, b.limit, -0.04f);
  board.Child(Visual("Post", {0.0f, -(up - kGroundY) * 0.5f, 0.05f},
                     Json{{"primitive", "Cylinder"}, {"radius", 0.05}, {"height", Round(up - kGroundY)}, {"segments", 8}},
                     Material({0.5f, 0.5f, 0.52f}), 0.0f, kPropLayer));
  return board;
}

}  // namespace trackbuilder::level
