#pragma once
// Scene files, the scene list and the loader behind SceneManager.
//
// At start-up the game calls SceneFiles::Install(); from then on SceneManager::LoadScene(name or
// build position) and LoadSceneAsync read scenes from content/scenes/<Name>.json. A scene is
// checked completely before anything of it is built: a scene with errors does not load at all
// (the current scene stays) and every error is reported at once, naming the file, the object path,
// the component and the field.
//
// The scene list, content/scenes/SceneList.json, is an array of scene names; a scene's build
// position is its place in the array:   ["FirstScene", "MenuScene", "LoadingScene"]
//
// A scene file:
//   {
//     "include": ["Shared/Lights"],          // optional: other scene files whose objects come first
//     "prefabs": { "Lamp": { ...object... } },  // optional: templates used only by this file
//     "objects": [ ...objects... ]            // the root objects, in order
//   }
//
// An object (every key optional; "name" defaults to "GameObject"):
//   {
//     "name": "Station1", "tag": "Untagged", "layer": 0, "active": true,
//     "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],   // local to the parent;
//                                                   // rotation in Euler degrees (or [x, y, z, w])
//     "dontDestroyOnLoad": false,                   // root objects only: survives scene loads
//     "components": [
//       { "type": "DoorScript", "enabled": true, "m_fSpeed": 2.5, "m_Door": "@Level3/Station1/Door" }
//     ],
//     "children": [ ...objects... ]
//   }
// Component fields are the ones the type registers (Registry.h); their values are numbers,
// booleans, strings, arrays for vectors, colours as [r, g, b(, a)] or "#rrggbb(aa)", enums as
// numbers, and arrays of any of these.
//
// References:
//   an object, its Transform or a component on it:   "@Level3/Station1/Door"  or  {"ref": "Level3/Station1/Door"}
//       In a scene file the path starts at a root object of the load (included files count);
//       in a template it starts below the template's root ("@." is the root itself). A component
//       reference takes the first component of the field's type on that object. Inactive objects
//       are found too; among same-named siblings the first one is taken.
//   a template:   {"prefab": "Train1"}  (or just "Train1")  -- the file's own "prefabs" first, then
//       content/prefabs/Train1.json.
//
// A template instance is an object with "prefab"; its keys replace the template root's, its
// "components" and "children" are added after the template's, and "overrides" sets fields of
// components inside the instance, keyed by "<path below the instance>/<ComponentType>" (just the
// type for the instance's root; the first component of that type):
//   { "prefab": "Passenger", "name": "Passenger3", "position": [4, 0, 1],
//     "overrides": { "PassengerWalk": { "m_fSpeed": 1.2 }, "Body/Renderer": { "m_Color": "#ff0000" } } }
// A template file may itself be an instance of another template (a variant). Values written in an
// instance (overrides included) are read in the scope of the file where they are written.
//
// Files may carry // comments. Scene, include and template names are plain relative names (see
// ContentPaths.h). Parsed files are kept for the run (JsonFiles.h).
#include <filesystem>
#include <string>
#include <vector>

class SceneFiles {
 public:
  // content/ of the build, or the folder named by FERROVALE_CONTENT.
  static std::filesystem::path DefaultContentDir();
  // Reads <contentDir>/scenes/SceneList.json, gives it to SceneManager as the build list and
  // installs the loader. False (with the reason in the log) if the list cannot be read.
  static bool Install(const std::filesystem::path& contentDir = DefaultContentDir());

  // The scene list in `file`: a JSON array of distinct scene names.
  static bool ReadSceneList(const std::filesystem::path& file, std::vector<std::string>& names, std::string& error);

  // Reads and validates a scene (content/scenes/<name>.json) without building it. A scene found
  // sound is remembered, so loading it later does not check it again.
  static bool Check(const std::string& name, std::string& error);
  // Builds a checked scene into the engine (checking it first if needed). SceneManager calls
  // this inside its batch.
  static bool Build(const std::string& name, std::string& error);

  // Forgets parsed files, checked scenes and templates (data edited on disk, tests).
  static void ClearCache();
};
