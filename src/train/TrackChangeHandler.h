#pragma once
// A track switch. Rail guides follow only enabled rail colliders, so the switch is thrown by
// switching colliders: children 0..2 of the through route off, every child of the branch on.
// A thrown switch stays thrown for the rest of the run.
#include "platform/core/Component.h"

class Transform;

class TrackChangeHandler : public Component {
 public:
  Transform* _CurrentTrack = nullptr;  // the through route; children 0, 1, 2 are switched off when thrown
  Transform* _NewTrack = nullptr;      // the branch; all children off until thrown

  // Throws the switch (the level controller calls it on a matching swipe).
  void OnChangeTrackClick();

  void Start() override;
};
