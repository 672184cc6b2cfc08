#pragma once
// How the train's components reach the level controller of the running scene. One place, so the
// rest of the folder reads "the controller, if there is one" and never a dangling pointer.
class GamePlayManager;

namespace train_detail {
GamePlayManager* Manager();
}  // namespace train_detail
