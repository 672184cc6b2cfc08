#pragma once
// Anti-aliased shapes drawn into textures: a game's interface art (buttons, panels, stars, arrows,
// slider parts, icons) and particle sprites are made with these instead of shipped image files.
//
// Coordinates are pixels with (0, 0) the top-left corner of the texture, x right, y down, like
// drawing on paper; shapes blend over what is there (source-over).
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "platform/render/Texture2D.h"

namespace ImageDraw {

// Colour of a shape at a point (for gradients); plain fills pass a constant.
using Paint = std::function<glm::vec4(glm::vec2 pixel)>;
Paint Solid(const glm::vec4& color);
// Top to bottom between y0 and y1.
Paint VerticalGradient(const glm::vec4& top, const glm::vec4& bottom, float y0, float y1);

// Draws a shape given by its signed distance (negative inside, in pixels) over the box `area`
// (x, y, w, h); one pixel of soft edge.
void FillDistance(Texture2D& t, const glm::vec4& area, const std::function<float(glm::vec2)>& distance, const Paint& paint);

// rect is (x, y, width, height).
void FillRoundedRect(Texture2D& t, const glm::vec4& rect, float radius, const Paint& paint);
void StrokeRoundedRect(Texture2D& t, const glm::vec4& rect, float radius, float width, const Paint& paint);
void FillCircle(Texture2D& t, glm::vec2 centre, float radius, const Paint& paint);
void StrokeCircle(Texture2D& t, glm::vec2 centre, float radius, float width, const Paint& paint);
// An arc of a ring from angle a0 to a1 (radians, 0 = +x, growing clockwise on screen).
void StrokeArc(Texture2D& t, glm::vec2 centre, float radius, float width, float a0, float a1, const Paint& paint);
// Any simple polygon (even-odd rule), corners in order.
void FillPolygon(Texture2D& t, const std::vector<glm::vec2>& corners, const Paint& paint);
void StrokePolygon(Texture2D& t, const std::vector<glm::vec2>& corners, float width, const Paint& paint);
// A round blob fading from `color` at the centre to transparent at `radius` (smoke, glow).
void FillSoftDisc(Texture2D& t, glm::vec2 centre, float radius, const glm::vec4& color);

// Corners of a star with `points` tips, the first tip straight up.
std::vector<glm::vec2> StarCorners(glm::vec2 centre, float outerRadius, float innerRadius, int points = 5);
// An arrow pointing right inside (x, y, w, h): a shaft of `shaft` height fraction and a head.
std::vector<glm::vec2> ArrowCorners(const glm::vec4& box, float shaft = 0.4f, float head = 0.45f);
// The same corners rotated by `radians` around `centre` (clockwise on screen for positive angles).
std::vector<glm::vec2> Rotated(const std::vector<glm::vec2>& corners, glm::vec2 centre, float radians);

}  // namespace ImageDraw
