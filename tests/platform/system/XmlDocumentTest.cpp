/*
 * Checks the XML reader on the two kinds of document it is given here, a level table and a
 * catalogue of apps, and on broken or extremely deep input. Text goes through `Parse`, which
 * yields a document that is either usable or carries an error with an offset and a description.
 * Nodes come from `Root`, `Select` with a path, or another node's children. Failed parses, bad
 * paths and missing children all give empty results, so callers can test for them.
 */
#include "platform/system/XmlDocument.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace {

constexpr const char* kLevels = R"(<?xml version="1.0" encoding="utf-8"?>
<tsleveldata totallevels="3">
  <leveldata numStop="1" maxrewards="500" xptoearn="1000" themeNum="1" stationtime="90"/>
  <leveldata numStop="2" maxrewards="700" xptoearn="1500" themeNum="2" stationtime="80_95"/>
  <!-- comments are not nodes -->
  <leveldata numStop="3" maxrewards="900" xptoearn="2500" themeNum="1" stationtime="60_70_80"/>
</tsleveldata>)";

TEST(XmlDocument, SelectsLevelEntriesWithTheirAttributes) {
  const XmlDocument doc = XmlDocument::Parse(kLevels);
  ASSERT_TRUE(doc.Ok()) << doc.Error()->ToString();
  EXPECT_EQ(doc.Root().Name(), "tsleveldata");
  EXPECT_EQ(doc.Root().Attribute("totallevels"), "3");

  const std::vector<XmlNode> levels = doc.Select("tsleveldata/leveldata");
  ASSERT_EQ(levels.size(), 3u);
  EXPECT_EQ(levels[1].Attribute("stationtime"), "80_95");
  EXPECT_EQ(levels[2].Attribute("xptoearn"), "2500");
  // A missing attribute is `nullopt`, which keeps it apart from one that is present but empty.
  EXPECT_EQ(levels[0].Attribute("nosuch"), std::nullopt);
  // Paths are relative to the document, so a path that skips the root finds nothing.
  EXPECT_TRUE(doc.Select("leveldata").empty());
}

// Four `app` elements, of which three lie directly in an `apps`: two at the top and one deeper.
// The one directly under the root must not be selected.
constexpr const char* kApps = R"(<catalogue>
  <apps>
    <app>
      <link>market://details?id=com.example.one</link>
      <picture>https://example.com/one.png</picture>
      <show>1</show>
      <rate>3</rate>
      <ratetext><![CDATA[Rate <us>!]]></ratetext>
      <ads>1</ads>
    </app>
    <app><a>second</a><b>two <i>parts</i></b></app>
  </apps>
  <app><a>not inside apps</a></app>
  <more><apps><app><a>nested deeper</a></app></apps></more>
</catalogue>)";

TEST(XmlDocument, DescendantPathFindsAppsAnywhereInDocumentOrder) {
  const XmlDocument doc = XmlDocument::Parse(kApps);
  ASSERT_TRUE(doc.Ok());
  const std::vector<XmlNode> apps = doc.Select("//apps/app");
  ASSERT_EQ(apps.size(), 3u);

  // Entries are read by position; whitespace between elements is not a child.
  const std::vector<XmlNode> fields = apps[0].Children();
  // link, picture, show, rate, ratetext and ads, so index 4 is the rate text, whose CDATA keeps
  // "<us>" as plain characters.
  ASSERT_EQ(fields.size(), 6u);
  EXPECT_EQ(fields[0].Text(), "market://details?id=com.example.one");
  EXPECT_EQ(fields[2].Text(), "1");
  EXPECT_EQ(fields[4].Text(), "Rate <us>!");
  EXPECT_EQ(apps[0].Child("picture").Text(), "https://example.com/one.png");
  // A missing child gives a node that tests false.
  EXPECT_FALSE(apps[0].Child("nosuch"));

  EXPECT_EQ(apps[1].Children()[1].Text(), "two parts");
  EXPECT_EQ(apps[2].Text(), "nested deeper");
}

// The document is destroyed at the end of the inner block, so the nodes must keep alive whatever
// they read from.
TEST(XmlDocument, NodesOutliveTheirDocument) {
  std::vector<XmlNode> levels;
  {
    const XmlDocument doc = XmlDocument::Parse(kLevels);
    levels = doc.Select("/tsleveldata/leveldata[@themeNum='1']");
  }
  // The entries for stops 1 and 3 have theme 1, so index 1 is stop 3.
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[1].Attribute("stationtime"), "60_70_80");
}

// Offsets count bytes from 0. In "<a><b></a>" the error is at 8, the name in the closing tag that
// should have matched b; in "just text" it is at 9, the end of the input.
TEST(XmlDocument, MalformedTextReportsWhereAndWhat) {
  struct Case {
    const char* text;
    std::size_t offset;
    const char* description;
  };
  const Case cases[] = {
      {"<a><b></a>", 8, "Start-end tags mismatch"},
      {"<a x=1/>", 5, "Error parsing element attribute"},
      {"<a>unclosed", 10, "Start-end tags mismatch"},
      {"", 0, "No document element found"},
      {"just text", 9, "No document element found"},
  };
  for (const Case& c : cases) {
    const XmlDocument doc = XmlDocument::Parse(c.text);
    ASSERT_FALSE(doc.Ok()) << c.text;
    EXPECT_EQ(doc.Error()->offset, c.offset) << c.text;
    // Only part of the description is compared, so extra wording around it does no harm.
    EXPECT_NE(doc.Error()->description.find(c.description), std::string::npos)
        << c.text << ": " << doc.Error()->description;
    // A failed document can still be queried; it answers with an empty root and empty lists.
    EXPECT_FALSE(doc.Root());
    EXPECT_TRUE(doc.Select("//*").empty());
  }
}

TEST(XmlDocument, InvalidPathIsLoggedAndSelectsNothing) {
  const XmlDocument doc = XmlDocument::Parse(kLevels);
  testsupport::LogCapture log;
  // The document itself is valid, so the empty result and the log entry come from the unclosed
  // bracket alone.
  EXPECT_TRUE(doc.Select("tsleveldata/[").empty());
  EXPECT_TRUE(log.Has(Log::Level::Error, "tsleveldata/["));
}

}  // namespace

namespace {

// `Nested(2, "x")` gives "<e><e>x</e></e>", so the number of elements equals the depth when
// `inner` is plain text.
std::string Nested(int depth, const std::string& inner) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "<e>";
  text += inner;
  for (int i = 0; i < depth; ++i) text += "</e>";
  return text;
}

// Tries the last depth allowed, the first one refused, and one far beyond, where a reader that
// recursed without a limit could exhaust the stack.
TEST(XmlDocument, NestingPastTheLimitIsAnErrorNotAStackOverflow) {
  struct Case {
    int depth;
    bool ok;
  };
  for (const Case c : {Case{XmlDocument::kMaxDepth, true}, Case{XmlDocument::kMaxDepth + 1, false}, Case{100000, false}}) {
    SCOPED_TRACE(c.depth);
    const XmlDocument doc = XmlDocument::Parse(Nested(c.depth, "deep"));
    ASSERT_EQ(doc.Ok(), c.ok);
    if (c.ok) {
      EXPECT_EQ(doc.Root().Text(), "deep");
      // One match per level shows that nothing was cut off at the limit.
      EXPECT_EQ(doc.Select("//e").size(), static_cast<std::size_t>(c.depth));
    } else {
      EXPECT_NE(doc.Error()->description.find("nested deeper than 256 levels"), std::string::npos)
          << doc.Error()->description;
      EXPECT_GT(doc.Error()->offset, 0u);
      EXPECT_TRUE(doc.Select("//e").empty());
    }
  }
}

TEST(XmlDocument, TextJoinsEveryLevelInDocumentOrder) {
  const XmlDocument doc = XmlDocument::Parse("<a>1<b>2<c>3</c>4</b>5<d/><![CDATA[6]]><e><f>7</f></e></a>");
  ASSERT_TRUE(doc.Ok());
  // 1, then 2, 3 and 4 from b and its child, 5, nothing from the empty d, 6 from the CDATA, and 7
  // from two levels down.
  EXPECT_EQ(doc.Root().Text(), "1234567");
  EXPECT_EQ(doc.Root().Child("b").Text(), "234");
  EXPECT_EQ(doc.Root().Child("d").Text(), "");
}

}  // namespace
