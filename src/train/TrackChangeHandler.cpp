/*
 * Routes the train by enabling one track's colliders and disabling the other's. Start sets the
 * through route and a click sets the branch; the colliders themselves are the only record of the
 * switch.
 */
#include "train/TrackChangeHandler.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace {
constexpr std::size_t kSwitchedPieces = 3;  // through-route pieces that the branch replaces

// A missing child or one without a collider is skipped, so short tracks are accepted.
void SetChildCollider(Transform& track, std::size_t i, bool on) {
  if (i >= track.Children().size()) return;
  if (auto* c = track.Children()[i]->gameObject().GetComponent<Collider>()) c->SetEnabled(on);
}
}  // namespace

void TrackChangeHandler::Start() {
  if (!_CurrentTrack || !_NewTrack) return;
  for (std::size_t i = 0; i < kSwitchedPieces; ++i) {
    SetChildCollider(*_NewTrack, i, false);
    SetChildCollider(*_CurrentTrack, i, true);
  }
  // Covers the whole branch, including pieces beyond the first three.
  for (std::size_t i = 0; i < _NewTrack->Children().size(); ++i) SetChildCollider(*_NewTrack, i, false);
}

// Through-route pieces from index 3 on stay untouched. Repeating the call changes nothing further.
void TrackChangeHandler::OnChangeTrackClick() {
  if (!_CurrentTrack || !_NewTrack) return;
  for (std::size_t i = 0; i < kSwitchedPieces; ++i) SetChildCollider(*_CurrentTrack, i, false);
  for (std::size_t i = 0; i < _NewTrack->Children().size(); ++i) SetChildCollider(*_NewTrack, i, true);
}

FERRO_COMPONENT(TrackChangeHandler) {
  type.Field("_CurrentTrack", &TrackChangeHandler::_CurrentTrack)
      .Field("_NewTrack", &TrackChangeHandler::_NewTrack)
      .Method("OnChangeTrackClick", &TrackChangeHandler::OnChangeTrackClick);
}
