#pragma once
// Shapes of filled interface images, in the unit square of the element ((0, 0) bottom-left,
// (1, 1) top-right), so the drawing and its tests share them.
#include <glm/glm.hpp>
#include <vector>

#include "platform/ui/Image.h"

namespace UiGeometry {

// Triangles (three points each) covering the part of the square that a radial fill of `fill`
// (0..1) shows: Radial360 sweeps around the centre from the bottom (origin 0), right (1), top (2)
// or left (3); Radial180 around the middle of that edge; Radial90 around the corner bottom-left
// (0), top-left (1), top-right (2) or bottom-right (3). Clockwise as seen on the screen.
std::vector<glm::vec2> RadialFill(Image::FillMethod method, int origin, bool clockwise, float fill);

}  // namespace UiGeometry
