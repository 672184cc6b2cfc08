/*
 * Looks the controller up on every call; callers test for null.
 */
#include "train/LevelLink.h"

#include "level/GamePlayManager.h"

namespace train_detail {
GamePlayManager* Manager() { return GamePlayManager::Instance.get(); }
}  // namespace train_detail
