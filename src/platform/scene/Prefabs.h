#pragma once
// Templates (prefabs) by name, for Engine::Instantiate:
//
//   auto passenger = Prefabs::Get("Passenger");   // content/prefabs/Passenger.json
//   if (passenger) Instantiate(*passenger, door->Position(), glm::quat(1, 0, 0, 0), platform);
//
// A template file holds one root object in the scene object format (SceneFiles.h); references in
// it are paths from that root, so every instance points at its own objects. A template is read
// and checked once, then kept; a template with errors is never built.
#include <memory>
#include <string>
#include <vector>

class Prefab;

class Prefabs {
 public:
  // nullptr (with the errors in the log, and in `errors` when given) if the template is missing
  // or has errors.
  static std::shared_ptr<Prefab> Get(const std::string& name, std::vector<std::string>* errors = nullptr);
  // Forgets every template read so far (data edited on disk, tests). Prefabs already handed out
  // keep working.
  static void Clear();
};
