#include "trackbuilder/Signals.h"

#include <string>

#include "trackbuilder/LevelBuilder.h"
#include "trackbuilder/LevelGeometry.h"

namespace trackbuilder::level {

namespace {

constexpr float kMastHeight = 6.0f;

// The post with its arm and lamps, on the right of the line: the frame's x axis runs along the
// line, so the arm turns about it (x 0 level: stop; x 90 hanging down: clear), facing the driver.
Obj Semaphore(const std::string& name, const Placement& p) {
  Obj post(name);
  post.At(p.Offset(3.3f, kGroundY)).Yaw(p.heading - 90.0f).Layer(kPropLayer);
  const float top = kMastHeight;
  post.Child(Visual("Mast", {0.0f, top * 0.5f, 0.0f}, Json{{"primitive", "Cylinder"}, {"radius", 0.1}, {"height", top}, {"segments", 8}},
                    Material({0.35f, 0.36f, 0.38f}), 0.0f, kPropLayer));
  post.Child(Visual("Cap", {0.0f, top + 0.05f, 0.0f}, Json{{"primitive", "Sphere"}, {"radius", 0.14}, {"segments", 8}, {"rings", 6}},
                    Material({0.35f, 0.36f, 0.38f}), 0.0f, kPropLayer));
  Obj arm("Arm");
  arm.At({-0.15f, top - 0.5f, 0.0f}).Rot({90.0f, 0.0f, 0.0f}).Layer(kPropLayer);
  arm.Child(Visual("Blade", {0.0f, 0.0f, 0.85f}, BoxMesh({0.05f, 0.28f, 1.5f}), Material({0.75f, 0.06f, 0.05f}, {0.12f, 0.0f, 0.0f}), 0.0f,
                   kPropLayer));
  arm.Child(Visual("Band", {-0.03f, 0.0f, 1.25f}, BoxMesh({0.02f, 0.3f, 0.2f}), Material({0.9f, 0.9f, 0.9f}, {0.15f, 0.15f, 0.15f}), 0.0f,
                   kPropLayer));
  post.Child(arm);
  // The lamps: red while the arm is level, green for a while once it drops.
  struct Lamp {
    const char* name;
    glm::vec3 colour;
    float y;
  } lamps[2] = {{"RedLamp", {1.0f, 0.1f, 0.06f}, top - 1.3f}, {"GreenLamp", {0.2f, 1.0f, 0.35f}, top - 1.75f}};
  for (const Lamp& l : lamps) {
    Obj lamp(l.name);
    lamp.At({-0.16f, l.y, 0.0f}).Layer(kPropLayer);
    lamp.Shape(Json{{"primitive", "Sphere"}, {"radius", 0.13}, {"segments", 10}, {"rings", 8}},
               Json{{"color", V3(l.colour)}, {"shading", "Unlit"}});
    lamp.Child(Obj("Glow").At({-0.6f, 0.0f, 0.0f}).Add(Json{{"type", "Light"}, {"color", Rgba({l.colour.x, l.colour.y, l.colour.z, 1.0f})},
                                                              {"intensity", 2.0}, {"range", 14.0}}));
    post.Child(lamp);
  }
  return post;
}

}  // namespace

Obj BuildSignals(const LevelSite& site) {
  Obj all("Signals");
  for (std::size_t i = 0; i < site.layout.signals.size(); ++i) {
    const Signal& sig = site.layout.signals[i];
    const std::string n = "Signal" + std::to_string(i + 1);
    const std::string base = site.PathOf("Signals/" + n);
    const Placement p = site.path.At(sig.at);
    all.Child(Semaphore(n, p));
    // The volume at the signal reports a red one passed; the signal switches it off when it
    // turns green.
    all.Child(Volume(n + "Exit", p, 3.0f, eTRIGGER_STATE::TrainSignalAlertExit));
    Obj approach = Volume(n + "Approach", site.path.At(sig.at - kSignalApproach), 3.0f, eTRIGGER_STATE::TrainSignalAlert);
    // Clear until the train reaches the approach.
    approach.Add(Json{{"type", "TrainSignalController"},
                      {"mg_signalIndicator", Ref(base + "/Arm")},
                      {"mCurrentSignal", static_cast<int>(e_TRAIN_SIGNAL::Green)},
                      {"mf_TargetTime", Round(sig.red)},
                      {"SignalEffect", Json::array({Ref(base + "/RedLamp"), Ref(base + "/GreenLamp")})},
                      {"_trainAlertExitCollider", Ref(base + "Exit")}});
    all.Child(approach);
  }
  return all;
}

}  // namespace trackbuilder::level
