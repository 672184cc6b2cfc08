#pragma once
// Scenes by name or build position. A load requested during a frame happens at the next frame's
// scene-load phase (FrameOrder.h): the leaving scene's objects are destroyed (survivors kept), then
// the loader builds the new scene inside one batch, so every Awake runs before any Start.
//
// Asynchronous loads report progress: 0 when requested, 0.9 once the scene is read and checked
// (it waits there while allowSceneActivation is false), 1 with isDone once it is built. The steps
// fall on frame boundaries, so a run is the same headless or windowed.
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct AsyncOperation {
  float progress = 0.0f;
  bool isDone = false;
  bool allowSceneActivation = true;
  bool failed = false;
};

class SceneManager {
 public:
  // Builds a scene into the engine (inside a batch); false with `error` set if it cannot.
  using Loader = std::function<bool(const std::string& name, std::string& error)>;
  // Checks that a scene can be loaded (reads and validates it); false with `error` set otherwise.
  // Every load asks it before the current scene is unloaded, so a scene that fails keeps it.
  using Checker = std::function<bool(const std::string& name, std::string& error)>;

  static void SetLoader(Loader loader, Checker checker = {});
  static void SetBuildList(std::vector<std::string> names);
  static const std::vector<std::string>& BuildList();
  static int BuildIndexOf(const std::string& name);  // -1 if not in the list

  // Requests; unknown names and positions are refused with a log line (the current scene stays).
  static bool LoadScene(const std::string& name);
  static bool LoadScene(int buildIndex);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  // Loads at once (start-up and tests). Returns false with a log line on failure.
  static bool LoadSceneNow(const std::string& name);

  static const std::string& ActiveSceneName();
  static int ActiveSceneBuildIndex();
  static const std::string& LastError();
  static bool HasPendingLoad();

  // Called by the engine at the scene-load phase of every frame.
  static void ProcessPending();
  static void Reset();
};
