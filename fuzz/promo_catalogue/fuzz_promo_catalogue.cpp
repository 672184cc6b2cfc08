// The cross-promotion catalogue as the start-up page will read it. There is no catalogue reader in
// the game yet, so this drives the XML reader it is to use, the way the page reads the document:
// the entries at "//apps/app", each entry's child nodes by position (link, picture, show flag, rate
// level, rate text, ads flag), the rate level parsed as an integer, names, texts and attributes
// read. The level catalogue's own paths run over the same bytes.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/system/XmlDocument.h"
#include "support/FuzzSupport.h"

namespace {

// What one entry gives the page.
struct Entry {
  std::string link, picture;
  bool shown = false;
  int rateLevel = 0;
  std::string rateText, adsInPages;
};

bool ReadEntry(const XmlNode& app, Entry& entry) {
  const std::vector<XmlNode> fields = app.Children();
  if (fields.size() < 6) return false;
  entry.link = fields[0].Text();
  entry.picture = fields[1].Text();
  entry.shown = fields[2].Text() == "1";
  const std::string rate = fields[3].Text();
  if (std::from_chars(rate.data(), rate.data() + rate.size(), entry.rateLevel).ec != std::errc{}) entry.rateLevel = 0;
  entry.rateText = fields[4].Text();
  entry.adsInPages = fields[5].Text();
  for (const XmlNode& field : fields) {
    FUZZ_CHECK(static_cast<bool>(field));
    (void)field.Name();
    (void)field.Attribute("href");
    (void)field.Child("img");
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (fuzzsupport::QuietLog(), true);
  (void)quiet;
  const XmlDocument doc = XmlDocument::Parse(fuzzsupport::AsText(data, size));
  if (!doc.Ok()) {
    FUZZ_CHECK(doc.Select("//apps/app").empty());
    FUZZ_CHECK(!doc.Error()->ToString().empty());
    return 0;
  }
  std::size_t read = 0;
  for (const XmlNode& app : doc.Select("//apps/app")) {
    FUZZ_CHECK(app.Name() == "app");
    Entry entry;
    if (ReadEntry(app, entry)) ++read;
    if (read > 256) break;
  }
  const XmlNode root = doc.Root();
  if (root) {
    (void)root.Text();
    (void)root.Attribute("totallevels");
    (void)root.Select("leveldata");
  }
  for (const XmlNode& level : doc.Select("tsleveldata/leveldata")) (void)level.Attribute("stationtime");
  return 0;
}
