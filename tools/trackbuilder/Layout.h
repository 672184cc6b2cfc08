#pragma once
// A level's track layout as written in content/levels/<Theme>/LevelN.track: a line-based text
// file, one statement per line, '#' starts a comment.
//
//   level 3                          the level number (its root becomes "Level3")
//   start 0 0 0 heading 0            where the line begins (x y z) and its heading in degrees
//                                    (0 = +z, 90 = +x; seen from above a positive curve turns right)
//   straight 200                     the line, piece by piece: a straight of 200 m
//   curve 250 -40                    a curve of radius 250 m turning 40 degrees left
//   train at 30                      where the train stands at the start ("TrainPos")
//   speed 30 at 60                   a speed board: limit 30 from 60 m along the line
//   station left at 700              a station stop, platform on the driver's left, zone at 700 m
//   crossing at 400                  a road over the line: horn zone, gates, waiting cars
//   camera at 1000 right 18 7        a static camera spot: 18 m to the right, 7 m up
//   buffer at 1900                   a buffer stop on the line (an obstacle)
//   houses 100 600 left              scenery between two distances on one side (left, right, both)
//   trees 0 1900 both
//   lamps 100 600 right              street lamps (every station and crossing gets its own)
//   switch right at 620 through straight 160
//                                    a switch at 620 m: the line itself (the branch) turns right
//                                    there, the through route runs straight on for 160 m to a
//                                    buffer stop; the arrow board shows the branch's way
//   switch straight at 900 through left 150 swipe right
//                                    the line runs straight on, the through route bends away
//                                    left; the board's arrow shows straight on and a swipe to the
//                                    right throws it (the volume's fake direction)
//   signal at 1200 red 30            a signal at 1200 m that turns red when the train is 150 m
//                                    short of it and green 30 s later
//   aitrain at 1230 from left start 1050
//                                    another train's line crosses here; its train waits on the
//                                    left and crosses when the locomotive reaches 1050 m
//   scenery-switch at 700            the scenery is cut into stretches here; the stretch ahead
//                                    is switched on and the one behind off as the train passes
//
// Distances ("at") are metres along the line from its start. Statements other than the line
// pieces may come in any order; the pieces are laid in the order written.
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace trackbuilder {

enum class Side { Left, Right, Both };

struct Segment {
  bool curve = false;
  float length = 0.0f;   // straights
  float radius = 0.0f;   // curves
  float degrees = 0.0f;  // curves: + right, - left
};

struct SpeedBoard {
  float at = 0.0f;
  int limit = 0;
};

struct Station {
  float at = 0.0f;
  Side side = Side::Left;  // Left or Right
};

struct Crossing {
  float at = 0.0f;
};

struct CameraSpot {
  float at = 0.0f;
  Side side = Side::Right;
  float offset = 15.0f;
  float height = 6.0f;
};

struct Scenery {
  enum class Kind { Houses, Trees, Lamps } kind = Kind::Trees;
  float from = 0.0f;
  float to = 0.0f;
  Side side = Side::Both;
};

// Which way the line goes at a switch, seen by the driver.
enum class Way { Straight, Left, Right };

struct Switch {
  float at = 0.0f;
  Way branch = Way::Right;   // the line's own way on from the switch (the arrow shown)
  Way through = Way::Straight;
  float throughLength = 150.0f;
  bool fake = false;         // the swipe accepted differs from the arrow
  Way swipe = Way::Right;    // the swipe accepted (Left or Right)
};

struct Signal {
  float at = 0.0f;
  float red = 30.0f;  // seconds red once the train has reached its approach
};

struct AITrain {
  float at = 0.0f;          // where its line crosses ours
  Side from = Side::Left;   // the side it waits on
  float start = 0.0f;       // where the locomotive starts it
};

struct LevelLayout {
  int level = 0;
  glm::vec3 start{0.0f};
  float heading = 0.0f;
  std::vector<Segment> segments;
  float trainAt = 30.0f;
  std::vector<SpeedBoard> speedBoards;
  std::vector<Station> stations;
  std::vector<Crossing> crossings;
  std::vector<CameraSpot> cameras;
  std::vector<float> buffers;
  std::vector<Scenery> scenery;
  std::vector<Switch> switches;
  std::vector<Signal> signals;
  std::vector<AITrain> aiTrains;
  std::vector<float> sceneryCuts;
};

// Parses a layout; false with one message per mistake ("<file>:<line>: ...") in `errors`.
// Besides the grammar it checks what a level needs: a level number, at least one piece of line,
// at least one station, and every distance on the line.
bool ParseLayout(const std::string& text, const std::string& file, LevelLayout& out, std::vector<std::string>& errors);

// The limits a speed board can show (its face is chosen from one material per value).
const std::vector<int>& BoardLimits();

}  // namespace trackbuilder
