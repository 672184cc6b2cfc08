#pragma once
// An axis-aligned rectangle: (x, y) is its bottom-left corner, y grows upwards.
#include <glm/glm.hpp>

struct Rect {
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

  glm::vec2 min() const { return {x, y}; }
  glm::vec2 max() const { return {x + width, y + height}; }
  glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  glm::vec2 size() const { return {width, height}; }
  // Left and bottom edges inside, right and top edges outside: touching rectangles never both
  // contain a point on their shared edge.
  bool Contains(glm::vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  bool operator==(const Rect&) const = default;
};
