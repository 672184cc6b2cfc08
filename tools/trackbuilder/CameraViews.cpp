/*
 * Adds camera placements to the root as objects that hold just a name, a position and a rotation
 * towards a look point. Three views are measured from the train's place on the path, and a fourth
 * comes from the layout's first camera.
 */
#include "trackbuilder/CameraViews.h"

#include <string>

#include "trackbuilder/LevelGeometry.h"

namespace trackbuilder::level {

void AddCameraViews(const LevelSite& site, Obj& root) {
  const TrackPath& path = site.path;
  const float trainAt = site.layout.trainAt;
  const Placement t = path.At(trainAt);
  const glm::vec3 train = t.position + glm::vec3(0.0f, 2.0f, 0.0f);
  struct View {
    float along, lateral, up;
    glm::vec3 look;
  };
  // Along values add to trainAt: the first view stands 45 further on and looks back at a point 10
  // before trainAt.
  const View views[3] = {
      {45.0f, -16.0f, 9.0f, path.At(trainAt - 10.0f).position + glm::vec3(0.0f, 1.5f, 0.0f)},
      {9.0f, 6.5f, 2.4f, path.At(trainAt - 2.0f).position + glm::vec3(0.0f, 2.2f, 0.0f)},
      {-40.0f, 7.0f, 6.0f, train + t.forward() * 12.0f},
  };
  for (int i = 0; i < 3; ++i) {
    const glm::vec3 p = path.At(trainAt + views[i].along).Offset(views[i].lateral, views[i].up);
    root.Child(Obj("Pos" + std::to_string(i + 1)).At(p).Rot(LookEuler(p, views[i].look)));
  }
  // Without cameras in the layout, no "BridgeView_1" is added.
  if (!site.layout.cameras.empty()) {
    const CameraSpot& c = site.layout.cameras.front();
    const glm::vec3 p = path.At(c.at).Offset(SideSign(c.side) * c.offset, c.height);
    root.Child(Obj("BridgeView_1").At(p).Rot(LookEuler(p, path.At(c.at - 20.0f).position + glm::vec3(0, 1.5f, 0))));
  }
}

}  // namespace trackbuilder::level
