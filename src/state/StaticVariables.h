#pragma once
// Three flags shared by the touch-button router and the sound-button widget.
class StaticVariables {
 public:
  StaticVariables() = delete;
  static bool forMobile;  // a touch-button router is enabled: routers read touches, not the mouse
  static bool soundOff;   // state shown by the sound-button widget
  static bool tilting;    // state toggled by the same widget's second button
};
