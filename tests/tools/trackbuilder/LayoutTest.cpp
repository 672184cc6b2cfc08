/*
 * Checks the chain from level text to track geometry: ParseLayout turns statements into a
 * LevelLayout, TrackPath turns segments into positions, headings and short pieces, and
 * ReadCatalogue turns level XML into records. Both readers return false and report messages on bad
 * input. The tests pin fragments of those messages as well as parsed values, so rewording an error
 * breaks them. All input is built in memory, and the file names passed to ParseLayout only have to
 * reappear in its messages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "trackbuilder/Catalogue.h"
#include "trackbuilder/Layout.h"
#include "trackbuilder/TrackPath.h"

using namespace trackbuilder;

namespace {
const char* kMinimal = "level 2\nstraight 300\nstation left at 200\n";
}

TEST(LayoutTest, ReadsEveryStatement) {
  // Stations, switches and scenery switches are each written far end first (330 before 250, 300
  // before 120, 500 before 100), so the indices checked below hold only if the parser sorts them
  // by distance.
  const std::string text =
      "level 7   # the number\n"
      "start 10 0 -5 heading 90\n"
      "straight 400\ncurve 200 -30\n"
      "train at 50\nspeed 30 at 80\ncrossing at 200\nstation right at 330\nstation left at 250\n"
      "camera at 380 left 15 6\nbuffer at 3\nhouses 60 150 both\ntrees 0 400 left\nlamps 60 150 right\n"
      "switch straight at 300 through left 150 swipe right\nswitch right at 120 through straight 90\n"
      "signal at 260 red 40\naitrain at 280 from right start 150\nscenery-switch at 500\nscenery-switch at 100\n";
  LevelLayout l;
  std::vector<std::string> errors;
  // The streamed errors.front() is evaluated only when the assertion fails, so it relies on
  // ParseLayout leaving at least one message whenever it returns false.
  ASSERT_TRUE(ParseLayout(text, "t.track", l, errors)) << errors.front();
  EXPECT_EQ(l.level, 7);
  EXPECT_EQ(l.start, glm::vec3(10, 0, -5));
  EXPECT_EQ(l.heading, 90.0f);
  ASSERT_EQ(l.segments.size(), 2u);
  EXPECT_TRUE(l.segments[1].curve);
  // The sign is kept because it gives the turn direction: positive degrees bend right, as the path
  // test below shows, so -30 bends left.
  EXPECT_EQ(l.segments[1].degrees, -30.0f);
  EXPECT_EQ(l.trainAt, 50.0f);
  ASSERT_EQ(l.speedBoards.size(), 1u);
  EXPECT_EQ(l.speedBoards[0].limit, 30);
  // Stations come in the order the train meets them, whatever the order written.
  ASSERT_EQ(l.stations.size(), 2u);
  EXPECT_EQ(l.stations[0].at, 250.0f);
  EXPECT_EQ(l.stations[0].side, Side::Left);
  EXPECT_EQ(l.stations[1].side, Side::Right);
  ASSERT_EQ(l.cameras.size(), 1u);
  EXPECT_EQ(l.cameras[0].side, Side::Left);
  EXPECT_EQ(l.cameras[0].offset, 15.0f);
  // Scenery keeps the written order, unlike stations: the trees start at 0 m, before the houses at
  // 60 m, yet stay second.
  ASSERT_EQ(l.scenery.size(), 3u);
  EXPECT_EQ(l.scenery[1].kind, Scenery::Kind::Trees);
  EXPECT_EQ(l.scenery[0].side, Side::Both);
  // Switches too come in the order the train meets them; a swipe other than the arrow's way is
  // the volume's fake direction.
  ASSERT_EQ(l.switches.size(), 2u);
  EXPECT_EQ(l.switches[0].at, 120.0f);
  EXPECT_EQ(l.switches[0].branch, Way::Right);
  EXPECT_EQ(l.switches[0].through, Way::Straight);
  EXPECT_EQ(l.switches[0].throughLength, 90.0f);
  EXPECT_FALSE(l.switches[0].fake);
  // This switch names no swipe, so it takes the branch's own direction and is not fake. A straight
  // branch has no sideways direction to fall back on, which is why leaving the swipe out there is
  // an error in the next test.
  EXPECT_EQ(l.switches[0].swipe, Way::Right);
  EXPECT_EQ(l.switches[1].branch, Way::Straight);
  EXPECT_EQ(l.switches[1].through, Way::Left);
  EXPECT_TRUE(l.switches[1].fake);
  EXPECT_EQ(l.switches[1].swipe, Way::Right);
  ASSERT_EQ(l.signals.size(), 1u);
  EXPECT_EQ(l.signals[0].at, 260.0f);
  EXPECT_EQ(l.signals[0].red, 40.0f);
  ASSERT_EQ(l.aiTrains.size(), 1u);
  EXPECT_EQ(l.aiTrains[0].from, Side::Right);
  EXPECT_EQ(l.aiTrains[0].start, 150.0f);
  // The cuts are 400 m apart, above the 350 m minimum. The one at 500 m is on the line only thanks
  // to the curve: 400 m of straight plus 200 * radians(30), about 104.7 m, gives 504.7 m.
  EXPECT_EQ(l.sceneryCuts, (std::vector<float>{100.0f, 500.0f}));
}

TEST(LayoutTest, MistakesNameTheFileLineAndWhatIsWrong) {
  struct Case {
    std::string extra;
    std::string message;
  } cases[] = {
      {"speed 35 at 20", "t.track:4: a speed board shows 25, 30, 50"},
      {"speed 30 20", "t.track:4: write \"speed LIMIT at DISTANCE\""},
      {"station middle at 20", "t.track:4: write \"station left|right at DISTANCE\""},
      {"curve 10 20", "t.track:4: write \"curve RADIUS DEGREES\""},
      {"straight -5", "t.track:4: write \"straight LENGTH\""},
      {"trees 100 50 left", "with FROM below TO"},
      {"teleport at 20", "t.track:4: unknown statement \"teleport\""},
      {"signal at 20", "t.track:4: write \"signal at DISTANCE red SECONDS\""},
      {"signal at 20 red 0", "(seconds above 0)"},
      {"switch right at 100 through right 150", "must go another way than the line"},
      {"switch straight at 100 through left 150", "needs \"swipe left|right\""},
      {"switch left at 100 through straight 150 swipe straight", "write \"switch left|right|straight at DISTANCE"},
      {"switch right at 100 through left 150 swipe", "write \"switch left|right|straight at DISTANCE"},
      {"switch right at 100 through straight 30", "at least 60 m"},
      {"aitrain at 100 from left start 150", "started before the locomotive reaches its crossing"},
      {"aitrain at 100 from above start 50", "write \"aitrain at DISTANCE from left|right start DISTANCE\""},
      {"scenery-switch at 100\nscenery-switch at 200", "need 350 m between them (at 100 and 200 m)"},
      {"signal at 900 red 10", "a signal at 900 m is off the line"},
      {"crossing at 900", "a crossing at 900 m is off the line (0 to 300 m)"},
      {"train at -1", "the train at -1 m is off the line"},
  };
  // Layout and error list are new for each case, so nothing carries over from the one before.
  for (const Case& c : cases) {
    LevelLayout l;
    std::vector<std::string> errors;
    EXPECT_FALSE(ParseLayout(std::string(kMinimal) + c.extra + "\n", "t.track", l, errors)) << c.extra;
    // Exactly one message is required: a rejected statement must not set off follow-on errors. It
    // is an ASSERT because the next line indexes errors[0].
    ASSERT_EQ(errors.size(), 1u) << c.extra;
    EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
  }
  LevelLayout l;
  std::vector<std::string> errors;
  // A comment-only file has no bad line to point at, so these messages carry the file name without
  // a line number. All the missing parts are reported in one pass instead of stopping at the
  // first.
  EXPECT_FALSE(ParseLayout("# nothing but a comment\n", "e.track", l, errors));
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0], "e.track: the layout has no \"level N\"");
  EXPECT_EQ(errors[2], "e.track: a level needs at least one station");
}

TEST(TrackPathTest, PlacesPointsAlongStraightsAndCurves) {
  // Heading 90 runs along +x; a 90-degree right curve of radius 100 then heads along -z.
  const TrackPath path({0, 0, 0}, 90.0f, {Segment{false, 100.0f}, Segment{true, 0.0f, 100.0f, 90.0f}, Segment{false, 50.0f}});
  // About 157.08 m, which makes the whole line about 307.08 m. Cut into pieces of at most 5 m, the
  // curve needs 32 (157.08 / 5 = 31.4, rounded up), between 20 for the first straight and 10 for
  // the last.
  const float arc = 100.0f * glm::radians(90.0f);
  EXPECT_NEAR(path.length(), 150.0f + arc, 1e-3f);
  struct Case {
    float at;
    glm::vec3 position;
    float heading;
  } cases[] = {
      {0.0f, {0, 0, 0}, 90.0f},
      {60.0f, {60, 0, 0}, 90.0f},
      {100.0f + arc * 0.5f, {100.0f + 100.0f * std::sin(glm::radians(45.0f)), 0, -(100.0f - 100.0f * std::cos(glm::radians(45.0f)))}, 135.0f},
      {100.0f + arc, {200, 0, -100}, 180.0f},
      {150.0f + arc, {200, 0, -150}, 180.0f},
      {160.0f + arc, {200, 0, -160}, 180.0f},  // past the end the line runs straight on
  };
  // Halfway round the curve, for example, the heading is 90 + 45 = 135 and the point is about
  // (170.71, 0, -29.29), measured from the curve's centre at (100, 0, -100).
  for (const Case& c : cases) {
    const Placement p = path.At(c.at);
    EXPECT_NEAR(glm::length(p.position - c.position), 0.0f, 1e-3f) << c.at;
    EXPECT_NEAR(p.heading, c.heading, 1e-3f) << c.at;
  }
  // The driver's right on a line heading +x is -z.
  EXPECT_NEAR(glm::length(path.At(10.0f).Offset(2.0f) - glm::vec3(10, 0, -2)), 0.0f, 1e-4f);

  // Pieces of at most 5 m, each starting where the last ended, curves with four segments.
  ASSERT_EQ(path.pieces().size(), 20u + 32u + 10u);
  // A gap between neighbouring pieces would show as a break in the track, so each joint must close
  // to within a millimetre.
  for (std::size_t i = 1; i < path.pieces().size(); ++i)
    EXPECT_NEAR(glm::length(path.pieces()[i].from - path.pieces()[i - 1].to), 0.0f, 1e-3f) << i;
  // Piece 0 lies on the first straight and needs just its two end points; piece 25 lies in the
  // curve (pieces 20 to 51), where four segments take five points.
  EXPECT_EQ(path.pieces()[0].line.size(), 2u);
  EXPECT_EQ(path.pieces()[25].line.size(), 5u);
  float along = 0.0f;
  EXPECT_NEAR(path.DistanceTo({60, 0, 7}, &along), 7.0f, 1e-3f);
  // The point lies 7 m to the side of the 60 m mark. The distance along the line is checked only
  // to about a metre, far more loosely than the sideways distance.
  EXPECT_NEAR(along, 60.0f, 1.01f);
}

TEST(CatalogueTest, ReadsLevelsInOrderAndRefusesShortOrBrokenEntries) {
  std::vector<CatalogueLevel> levels;
  std::string error;
  // The leveldata inside the XML comment must be skipped; counting it would break the size check
  // below and shift the level order.
  ASSERT_TRUE(ReadCatalogue("<tsleveldata totallevels=\"2\"><!-- <leveldata numStop=\"9\"/> -->\n"
                            "<leveldata numStop=\"2\" maxrewards=\"1000\" xptoearn=\"600\" themeNum=\"2\" stationtime=\"180_160_99\"/>\n"
                            "<leveldata numStop=\"1\" maxrewards=\"7\" xptoearn=\"30\" themeNum=\"1\" stationtime=\"45\"/></tsleveldata>",
                            levels, error))
      << error;
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[0].stationTimes, (std::vector<int>{180, 160}));  // only the first numStop times
  EXPECT_EQ(levels[0].maxRewards, 1000);
  EXPECT_EQ(levels[1].stationTimes, (std::vector<int>{45}));
  EXPECT_EQ(levels[1].themeNum, 1);
  struct Case {
    std::string xml, message;
  } cases[] = {
      {"<leveldata numStop=\"3\" maxrewards=\"1\" xptoearn=\"1\" themeNum=\"1\" stationtime=\"10_20\"/>", "level 1 of the catalogue has fewer leg times than stops"},
      {"<leveldata numStop=\"1\" xptoearn=\"1\" themeNum=\"1\" stationtime=\"10\"/>", "level 1 of the catalogue lacks a numeric attribute"},
      {"<leveldata numStop=\"x\" maxrewards=\"1\" xptoearn=\"1\" themeNum=\"1\" stationtime=\"10\"/>", "lacks a numeric attribute"},
      {"<tsleveldata/>", "the catalogue has no leveldata elements"},
  };
  // The first three inputs have leveldata as the outermost element, so entries are found without a
  // tsleveldata around them. Levels are numbered from 1 in the messages.
  for (const Case& c : cases) {
    EXPECT_FALSE(ReadCatalogue(c.xml, levels, error)) << c.xml;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}
