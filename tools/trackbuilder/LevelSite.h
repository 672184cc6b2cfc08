#pragma once
// The level being built, as every kind of equipment sees it: its layout and options, the line
// the train runs on, its root's name, and what was planned before anything is placed (where the
// switches part the routes, where other lines cross ours).
#include <cstddef>
#include <string>
#include <vector>

#include "trackbuilder/LevelBuilder.h"
#include "trackbuilder/TrackPath.h"

namespace trackbuilder::level {

// A switch laid over the line: the first pieces past its point become its branch.
struct SwitchPlan {
  std::size_t firstPiece = 0;  // the first piece of the line past the switch point
  std::size_t branchPieces = 0;
  float at = 0.0f;             // the switch point, on a piece boundary
  TrackPath through;
};

struct LevelSite {
  LevelSite(const LevelLayout& layout, const LevelOptions& options, std::vector<std::string>& errors);

  // Records a reason the layout cannot be built, prefixed with the level's name.
  void Error(const std::string& e);
  // The scene path of an object below the level's root.
  std::string PathOf(const std::string& below) const;
  // Whether a piece of the line belongs to a switch (its branch) rather than to the line itself.
  bool IsBranchPiece(std::size_t piece) const;

  const LevelLayout& layout;
  const LevelOptions& options;
  std::vector<std::string>& errors;
  TrackPath path;
  std::string name;
  std::vector<SwitchPlan> switchPlans;
  std::vector<TrackPath> otherLines;  // the AI trains' lines across ours
};

}  // namespace trackbuilder::level
