/*
 * Turns the layouts on disk into the JSON text of the scenes and train templates. BuildContent
 * reads the catalogue, parses each theme folder's layouts and passes them, sorted by level, to
 * BuildThemeScene, which puts the shared objects first and one root per accepted level after them.
 * Dump then renders the result as text. Failures collect in a shared `errors` list, and each
 * builder compares its size on entry and exit to learn whether its own work succeeded. Nothing is
 * written to disk here: the caller receives paths and texts.
 */
#include "trackbuilder/Theme.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "trackbuilder/Hud.h"
#include "trackbuilder/LevelBuilder.h"
#include "trackbuilder/Trains.h"

namespace trackbuilder {

namespace {

// Reads in binary mode, so line endings arrive unchanged. `out` is touched only when the file
// opens; an empty file counts as read and leaves `out` empty.
bool ReadFile(const std::filesystem::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

// One child object holding a single AudioSource. It never plays on awake, so a sound waits until
// something starts it. An empty `clip` leaves the key out instead of writing an empty name.
Json Source(const std::string& name, const std::string& clip, bool loop, float volume = 1.0f) {
  Obj o(name);
  Json a{{"type", "AudioSource"}, {"playOnAwake", false}, {"loop", loop}, {"volume", Round(volume)}};
  if (!clip.empty()) a["clip"] = clip;
  o.Add(a);
  return o.json();
}

// The objects every theme scene has, whatever its levels. The LevelEnabler refers to its roots by
// name, "Level" plus the layout's number, before those roots are built. A level that is rejected
// later would leave a dangling reference, but its error makes BuildThemeScene return false and
// BuildContent then drops the scene.
Json SharedObjects(const std::vector<LevelLayout>& levels) {
  Json objects = Json::array();
  Json roots = Json::array();
  for (const auto& l : levels) roots.push_back(Ref("Level" + std::to_string(l.level)));
  objects.push_back(Obj("LevelEnabler")
                        .Add(Json{{"type", "LevelEnabler"}, {"levels_all", roots}, {"intad", Ref("InterstitialAdComplete")},
                                  {"int2ad", Ref("InterstitialAdFailed")}})
                        .json());
  // Both ad objects start inactive; the LevelEnabler above holds the references through which they
  // can be reached.
  objects.push_back(Obj("InterstitialAdComplete").Active(false).json());
  objects.push_back(Obj("InterstitialAdFailed").Active(false).json());
  // A clear night: deep blue sky, a faint moonlit ambient and a bluish fog that swallows the
  // distance, so the lamps and lit windows carry the picture.
  objects.push_back(Obj("NightSettings")
                        .Add(Json{{"type", "SceneRenderSettings"},
                                  {"fog", true},
                                  {"fogColor", Rgba({0.04f, 0.06f, 0.12f, 1.0f})},
                                  {"fogDensity", 0.0065},
                                  {"skyColor", Rgba({0.01f, 0.015f, 0.05f, 1.0f})},
                                  {"horizonColor", Rgba({0.06f, 0.08f, 0.17f, 1.0f})},
                                  {"groundColor", Rgba({0.02f, 0.03f, 0.03f, 1.0f})},
                                  {"ambientSkyColor", Rgba({0.3f, 0.36f, 0.55f, 1.0f})},
                                  {"ambientGroundColor", Rgba({0.1f, 0.1f, 0.12f, 1.0f})},
                                  {"ambientIntensity", 1.0}})
                        .json());
  // A low, cold moon: enough to read the shapes of the village, never enough to hide the lamps.
  objects.push_back(Obj("Moonlight")
                        .Rot({32.0f, -40.0f, 0.0f})
                        .Add(Json{{"type", "Light"}, {"lightType", 1}, {"color", Rgba({0.55f, 0.64f, 0.9f, 1.0f})}, {"intensity", 0.32}})
                        .json());
  objects.push_back(Obj("Main Camera")
                        .Tag("MainCamera")
                        .Add(Json{{"type", "Camera"}, {"fieldOfView", 60.0}, {"nearClipPlane", 0.2}, {"farClipPlane", 650.0}})
                        .Add(Json{{"type", "AudioListener"}})
                        .Add(Json{{"type", "CameraSmoothFollowWithRotation"},
                                  {"totalInitalViews", 3},
                                  {"mf_TargetTimerForCameraChange", 1.0},
                                  {"distance", 10.0},
                                  {"height", 3.5},
                                  {"rotationOffSet", V3({0.0f, 10.0f, 0.0f})},
                                  {"rotationDamping", 3.0},
                                  {"heightDamping", 2.0}})
                        .json());
  // The controller names its clips directly but reaches its sources by path, so each
  // "SoundController/..." reference has to match the name of a child added below. Renaming one
  // means changing both.
  Obj sound("SoundController");
  sound.Add(Json{{"type", "SoundController"},
                 {"_ButtonClick", "click"},
                 {"_ButtonClick2", "click2"},
                 {"_HornClip", "horn"},
                 {"_LFClip", "level_failed"},
                 {"_LCClip", "level_complete"},
                 {"TrainCrowd", "crowd"},
                 {"TrainSlow", "engine_slow"},
                 {"TrainSpeed", "engine_fast"},
                 {"Trainidle", "engine_idle"},
                 {"_ButtonSource", Ref("SoundController/ButtonSource")},
                 {"_ButtonSource2", Ref("SoundController/ButtonSource2")},
                 {"_HornSource", Ref("SoundController/HornSource")},
                 {"_BreakSource", Ref("SoundController/BreakSource")},
                 {"_BGSource", Ref("SoundController/BGSource")},
                 {"_TrainSource", Ref("SoundController/TrainSource")},
                 {"_LevelFailed", Ref("SoundController/LevelFailedSource")},
                 {"_LevelCompleted", Ref("SoundController/LevelCompletedSource")}});
  // The one-shot sounds (clicks, level failed, level complete) do not loop. The horn, brake, music
  // and engine do, so they sound until they are stopped.
  sound.Child(Source("ButtonSource", "click", false));
  sound.Child(Source("ButtonSource2", "click2", false));
  sound.Child(Source("HornSource", "horn", true));
  sound.Child(Source("BreakSource", "brake", true, 0.7f));
  sound.Child(Source("BGSource", "music_drive", true, 0.35f));
  sound.Child(Source("TrainSource", "engine_idle", true, 0.8f));
  sound.Child(Source("LevelFailedSource", "level_failed", false));
  sound.Child(Source("LevelCompletedSource", "level_complete", false));
  // Taken only after the eight sources are attached, so the stored JSON includes them.
  objects.push_back(sound.json());
  for (auto& canvas : DrivingInterface("LevelEnabler")) objects.push_back(canvas);
  return objects;
}

// nlohmann's dump puts every array element on its own line; vectors and colours read better on
// one line.
void DumpValue(const Json& j, int indent, std::string& out) {
  // `pad` lines up the closing bracket with the line that opened the value; `inner` is two spaces
  // deeper, for the members.
  const std::string pad(static_cast<std::size_t>(indent), ' ');
  const std::string inner(static_cast<std::size_t>(indent + 2), ' ');
  // Size is measured on the compact text: below 300 characters an object stays on one line. One
  // with a "children" key is always spread out, however short, so the object tree stays visible in
  // the file.
  if (j.is_object()) {
    // Leaf objects (a sleeper, a tree, a binding, a rail piece) stay on one line.
    if (j.empty() || (!j.contains("children") && j.dump().size() < 300)) {
      out += j.dump(-1, ' ', false);
      return;
    }
    out += "{\n";
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (!first) out += ",\n";
      first = false;
      // Passing the key through Json gives it quotes and escapes. The value follows on the same
      // line, and its own nested lines start from the deeper indent.
      out += inner + Json(it.key()).dump() + ": ";
      DumpValue(it.value(), indent + 2, out);
    }
    out += "\n" + pad + "}";
  } else if (j.is_array()) {
    // Flat means either plain values only, such as a vector [0, 1.5, 0], or a list made up of
    // number arrays, such as the points of a path. An array holding objects is never flat.
    const bool flat = std::all_of(j.begin(), j.end(), [](const Json& e) { return e.is_primitive(); }) ||
                      std::all_of(j.begin(), j.end(), [](const Json& e) {
                        return e.is_array() && std::all_of(e.begin(), e.end(), [](const Json& x) { return x.is_number(); });
                      });
    // A flat array also has to fit in under 110 characters. A long path is therefore opened to one
    // point per line, and each point, being a short flat array itself, stays whole.
    if (j.empty() || (flat && j.dump().size() < 110)) {
      out += j.dump(-1, ' ', false);
      return;
    }
    out += "[\n";
    for (std::size_t i = 0; i < j.size(); ++i) {
      if (i) out += ",\n";
      out += inner;
      DumpValue(j[i], indent + 2, out);
    }
    out += "\n" + pad + "]";
  } else {
    out += j.dump();
  }
}

}  // namespace

// The text ends with a newline, which DumpValue never adds after the outermost value.
std::string Dump(const Json& j) {
  std::string out;
  DumpValue(j, 0, out);
  out += "\n";
  return out;
}

// Builds as much as it can and reports every bad level rather than stopping at the first. `scene`
// is overwritten, and is filled in even when the result is false.
bool BuildThemeScene(const std::vector<LevelLayout>& levels, const std::vector<CatalogueLevel>& catalogue, Json& scene,
                     std::vector<std::string>& errors) {
  // `errors` may already hold entries from earlier themes, so success is judged by whether this
  // call added to it, not by whether it is empty.
  const std::size_t before = errors.size();
  scene = Json::object();
  scene["prefabs"] = ScenePrefabs();
  Json objects = SharedObjects(levels);
  LevelOptions options;
  options.trainTemplates = TrainTemplateNames();
  for (const LevelLayout& l : levels) {
    // Level numbers start at 1 and catalogue indices at 0: with 20 entries, level 20 reads index
    // 19 and level 21 is an error. The test for less than 1 comes first, so a negative number
    // never reaches the unsigned cast.
    if (l.level < 1 || static_cast<std::size_t>(l.level) > catalogue.size()) {
      errors.push_back("Level" + std::to_string(l.level) + ": the catalogue has no such level");
      continue;
    }
    Json root;
    if (BuildLevel(l, catalogue[static_cast<std::size_t>(l.level - 1)], options, root, errors)) objects.push_back(std::move(root));
  }
  scene["objects"] = std::move(objects);
  return errors.size() == before;
}

// Works through every theme even after an error, so one run reports as much as possible. `files`
// can therefore hold good scenes alongside a false result.
bool BuildContent(const std::filesystem::path& contentDir, std::vector<OutputFile>& files, std::vector<std::string>& errors) {
  const std::size_t before = errors.size();
  std::string xml;
  std::vector<CatalogueLevel> catalogue;
  std::string error;
  // ReadCatalogue runs only if the file was read. A failed read leaves `error` empty, which is how
  // the message below picks "cannot be read". Without a catalogue no level can be built, so this
  // failure ends the run at once.
  if (!ReadFile(contentDir / "LevelData.xml", xml) || !ReadCatalogue(xml, catalogue, error)) {
    errors.push_back("LevelData.xml: " + (error.empty() ? std::string("cannot be read") : error));
    return false;
  }
  std::vector<std::filesystem::path> themes;
  for (const auto& e : std::filesystem::directory_iterator(contentDir / "levels"))
    if (e.is_directory()) themes.push_back(e.path());
  // Directory iteration has no guaranteed order; sorting keeps the order of output files and
  // messages the same from one run to the next.
  std::sort(themes.begin(), themes.end());
  for (const auto& theme : themes) {
    std::vector<std::filesystem::path> tracks;
    for (const auto& e : std::filesystem::directory_iterator(theme))
      if (e.path().extension() == ".track") tracks.push_back(e.path());
    std::vector<LevelLayout> levels;
    for (const auto& t : tracks) {
      std::string text;
      LevelLayout layout;
      if (!ReadFile(t, text)) {
        errors.push_back(t.filename().string() + ": cannot be read");
        continue;
      }
      // The path handed over is relative to the content folder. A layout that fails to parse is
      // left out while the rest of its theme goes on.
      if (ParseLayout(text, "levels/" + theme.filename().string() + "/" + t.filename().string(), layout, errors)) levels.push_back(layout);
    }
    // Sorted by number, not by file name, under which Level10 would come before Level2.
    std::sort(levels.begin(), levels.end(), [](const LevelLayout& a, const LevelLayout& b) { return a.level < b.level; });
    Json scene;
    // BuildThemeScene counts only its own errors. A theme with an unparsed layout can still be
    // queued without that level, and the fault then shows in this function's final result.
    if (BuildThemeScene(levels, catalogue, scene, errors))
      files.push_back({std::filesystem::path("scenes") / (theme.filename().string() + ".json"),
                       "// Written by the track builder from levels/" + theme.filename().string() + "/; edit the layouts, not this file.\n" +
                           Dump(scene)});
  }
  // Template names contain a folder, so "Trains/Diesel" becomes prefabs/Trains/Diesel.json.
  for (const TemplateFile& t : TrainTemplates())
    files.push_back({std::filesystem::path("prefabs") / (t.name + ".json"),
                     "// Written by the track builder; edit tools/trackbuilder, not this file.\n" + Dump(t.content)});
  return errors.size() == before;
}

}  // namespace trackbuilder
