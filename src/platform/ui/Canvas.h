#pragma once
// The root of a group of interface elements drawn over the world.
//
// A root canvas (one with no canvas above it) covers the screen: its rectangle is the screen
// size divided by its scale factor (CanvasScaler.h, 1 without a scaler) and its Transform is
// placed so that world units below it are screen pixels (RectTransform.h). Canvases draw in
// ascending sortingOrder, equal orders in the order they were created; inside a canvas elements
// draw in hierarchy order (parents before children, earlier siblings first), so later ones are
// on top, and hit-testing goes the other way (EventSystem.h).
//
// Disabling the Canvas component hides its elements and stops them receiving touches while the
// objects stay active -- the game shows and hides its popups this way. A canvas under another
// canvas only groups and hides its part of the tree; it draws in its parent's order.
//
// Only screen-space canvases are drawn and touched; ScreenSpaceCamera canvases are treated as
// overlays, WorldSpace canvases are neither laid out nor touched.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/UIEnumField.h"

class Graphic;

class Canvas : public Component {
 public:
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;

  bool isRootCanvas() const;
  Canvas* rootCanvas();
  // Pixels per canvas unit (the root's, for a nested canvas).
  float scaleFactor() const;
  // The root canvas's size in canvas units: the screen divided by the scale factor.
  glm::vec2 RootSize() const;
  // Whether this canvas and every canvas above it are enabled, on an active object.
  bool IsShown() const;
  bool IsScreenSpace() const;

  // Root screen-space canvases that are shown, in draw order (back to front).
  static std::vector<Canvas*> RootCanvasesInDrawOrder();
  // The same into `out` (emptied first), for callers that keep a buffer from frame to frame.
  static void RootCanvasesInDrawOrder(std::vector<Canvas*>& out);
  // This canvas's graphics that draw, back to front (hierarchy order), skipping inactive objects,
  // disabled graphics and parts under disabled nested canvases.
  std::vector<Graphic*> GraphicsInDrawOrder() const;
  void GraphicsInDrawOrder(std::vector<Graphic*>& out) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

FERRO_UI_ENUM_CODEC(Canvas::RenderMode)
