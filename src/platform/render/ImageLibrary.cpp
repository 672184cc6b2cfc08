/*
 * Maps each name to a maker function and the sprite it has produced. Register stores the maker
 * without running it, and Get runs it on the first lookup, then hands out the same shared sprite
 * on later ones.
 */
#include "platform/render/ImageLibrary.h"

#include <map>

#include "platform/core/Log.h"

namespace ImageLibrary {
namespace {

struct Entry {
  Maker make;
  std::shared_ptr<Sprite> made;
};

// Built on first use: registrations run from static initialisers of any library, in any order.
std::map<std::string, Entry, std::less<>>& Table() {
  static std::map<std::string, Entry, std::less<>> table;
  return table;
}

}  // namespace

void Register(std::string name, Maker make) {
  auto [it, added] = Table().try_emplace(std::move(name));
  if (!added) Log::Warning("image \"{}\" registered twice; the later one is used", it->first);
  // Replacing the whole entry also drops a sprite already made, so the next Get runs the new
  // maker.
  it->second = Entry{std::move(make), nullptr};
}

bool Has(std::string_view name) { return Table().find(name) != Table().end(); }

std::shared_ptr<Sprite> Get(std::string_view name) {
  auto it = Table().find(name);
  if (it == Table().end()) {
    Log::Warning("no image named \"{}\"", name);
    return nullptr;
  }
  Entry& e = it->second;
  // A maker that returned nullptr leaves this empty, so the next Get calls it again.
  if (!e.made) {
    e.made = e.make();
    if (e.made && e.made->texture->name.empty()) e.made->texture->name = it->first;
  }
  return e.made;
}

std::vector<std::string_view> Names() {
  std::vector<std::string_view> names;
  for (const auto& [name, entry] : Table()) names.push_back(name);
  return names;
}

}  // namespace ImageLibrary
