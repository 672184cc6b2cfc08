/*
 * Reads level data out of XML text with regular expressions instead of an XML parser.
 * ReadCatalogue walks the start tags in order, fetches quoted values through Attribute and
 * converts them with Int. The first bad element ends the read, and the levels before it stay in
 * the list, so go by the return value and not by the list.
 */
#include "trackbuilder/Catalogue.h"

#include <charconv>
#include <regex>

namespace trackbuilder {

namespace {

// The name goes into the pattern unescaped, so it must hold no regex special characters. An empty
// value counts as found.
bool Attribute(const std::string& element, const std::string& name, std::string& out) {
  const std::regex re("\\b" + name + "\\s*=\\s*\"([^\"]*)\"");
  std::smatch m;
  if (!std::regex_search(element, m, re)) return false;
  out = m[1];
  return true;
}

// The whole string must be one number: "12" passes, while "", "12x" and a value too large for int
// fail.
bool Int(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

bool ReadCatalogue(const std::string& xmlText, std::vector<CatalogueLevel>& levels, std::string& error) {
  levels.clear();
  // Comments may mention the element name; drop them first.
  const std::string text = std::regex_replace(xmlText, std::regex("<!--[\\s\\S]*?-->"), "");
  const std::regex element("<leveldata\\b[^>]*>");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), element); it != std::sregex_iterator(); ++it) {
    const std::string e = it->str();
    CatalogueLevel level;
    std::string a, b, c, d, times;
    if (!Attribute(e, "numStop", a) || !Attribute(e, "maxrewards", b) || !Attribute(e, "xptoearn", c) ||
        !Attribute(e, "themeNum", d) || !Attribute(e, "stationtime", times) || !Int(a, level.numStop) ||
        !Int(b, level.maxRewards) || !Int(c, level.xpToEarn) || !Int(d, level.themeNum)) {
      error = "level " + std::to_string(levels.size() + 1) + " of the catalogue lacks a numeric attribute";
      return false;
    }
    std::size_t start = 0;
    // With numStop 2 and "60_75_90" this takes 60 and 75 and ignores the rest.
    while (static_cast<int>(level.stationTimes.size()) < level.numStop) {
      const std::size_t end = times.find('_', start);
      int t = 0;
      if (!Int(times.substr(start, end == std::string::npos ? std::string::npos : end - start), t)) {
        error = "level " + std::to_string(levels.size() + 1) + " of the catalogue has fewer leg times than stops";
        return false;
      }
      level.stationTimes.push_back(t);
      // The text ran out; the check after the loop decides whether that was too early.
      if (end == std::string::npos) break;
      start = end + 1;
    }
    if (static_cast<int>(level.stationTimes.size()) < level.numStop) {
      error = "level " + std::to_string(levels.size() + 1) + " of the catalogue has fewer leg times than stops";
      return false;
    }
    levels.push_back(std::move(level));
  }
  if (levels.empty()) error = "the catalogue has no leveldata elements";
  return !levels.empty();
}

}  // namespace trackbuilder
