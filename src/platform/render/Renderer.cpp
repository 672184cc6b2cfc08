/*
 * Keeps the shared list of enabled renderers; erasing closes the gap, so the rest stay in enabling
 * order.
 */
#include "platform/render/Renderer.h"

#include <algorithm>

namespace {
std::vector<Renderer*>& Enabled() {
  static std::vector<Renderer*> renderers;
  return renderers;
}
}  // namespace

const std::vector<Renderer*>& Renderer::All() { return Enabled(); }
void Renderer::OnEnable() { Enabled().push_back(this); }
void Renderer::OnDisable() { std::erase(Enabled(), this); }
