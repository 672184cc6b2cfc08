/*
 * Keeps one phase's components in creation order but puts the work off: joining appends, leaving
 * only sets a flag, and Tidy then removes and sorts. A mark on the component itself mirrors its
 * membership, so a second Add is refused without a search.
 */
#include "platform/core/PhaseList.h"

#include <algorithm>

#include "platform/core/Component.h"

void PhaseList::Add(Component& c) {
  const auto p = static_cast<std::size_t>(phase_);
  if (c.skipsPhase_[p] || c.inPhaseList_[p]) return;
  c.inPhaseList_[p] = true;
  // Comparing with the last member is enough: indexes 5, 9, 7 set the flag at 7, and Tidy restores
  // 5, 7, 9.
  if (!members_.empty() && members_.back()->creationIndex_ > c.creationIndex_) unsorted_ = true;
  members_.push_back(&c);
}

void PhaseList::Tidy() {
  const auto p = static_cast<std::size_t>(phase_);
  if (holes_) {
    std::erase_if(members_, [p](Component* c) {
      const bool gone = !c->onEnableCalled_ || c->pendingFree_ || c->skipsPhase_[p];
      if (gone) c->inPhaseList_[p] = false;
      return gone;
    });
    holes_ = false;
  }
  if (unsorted_) {
    std::stable_sort(members_.begin(), members_.end(),
                     [](const Component* a, const Component* b) { return a->creationIndex_ < b->creationIndex_; });
    unsorted_ = false;
  }
}

void PhaseList::EraseFreed() {
  std::erase_if(members_, [](Component* c) { return c->pendingFree_; });
}

void PhaseList::Clear() {
  // Only after every member was freed (engine reset): nothing to unmark.
  members_.clear();
  holes_ = unsorted_ = false;
}
