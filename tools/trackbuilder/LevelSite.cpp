/*
 * Holds the shared state of one level build; layout, options and errors are references, so they
 * must outlive the site.
 */
#include "trackbuilder/LevelSite.h"

namespace trackbuilder::level {

LevelSite::LevelSite(const LevelLayout& l, const LevelOptions& o, std::vector<std::string>& e)
    : layout(l), options(o), errors(e), path(l.start, l.heading, l.segments), name("Level" + std::to_string(l.level)) {}

void LevelSite::Error(const std::string& e) { errors.push_back(name + ": " + e); }

std::string LevelSite::PathOf(const std::string& below) const { return name + "/" + below; }

// Ranges are half-open: firstPiece 4 with branchPieces 2 covers 4 and 5.
bool LevelSite::IsBranchPiece(std::size_t i) const {
  for (const SwitchPlan& sp : switchPlans)
    if (i >= sp.firstPiece && i < sp.firstPiece + sp.branchPieces) return true;
  return false;
}

}  // namespace trackbuilder::level
