/*
 * Compares the price and level-pack lookups of GlobalVariables with tables written out by hand,
 * including numbers just outside the tables, for which the answer is 0.
 */
#include "state/GlobalVariables.h"

#include <gtest/gtest.h>

namespace {

// The economy tables are looked up by number; a slip in one switch arm would go unnoticed in play.
TEST(GlobalVariablesTest, TrainPricesByTrainNumber) {
  // Train numbers start at 1 and the array at 0, hence t - 1 below. Train 1 costs nothing.
  const int prices[] = {0,      5000,   10000,  15000,  20000,  30000,  45000,  60000,  100000, 110000,
                        120000, 130000, 140000, 150000, 160000, 170000, 180000, 190000, 195000, 200000};
  for (int t = 1; t <= 20; ++t) EXPECT_EQ(GlobalVariables::TrainCost(t), prices[t - 1]) << "train " << t;
  // An unknown train gives 0 too, the same as train 1, so a caller cannot use a price of 0 to
  // recognise a bad number.
  EXPECT_EQ(GlobalVariables::TrainCost(0), 0);
  EXPECT_EQ(GlobalVariables::TrainCost(21), 0);
}

TEST(GlobalVariablesTest, PackRequirementsByFirstLevel) {
  struct Pack {
    int level, stars, coins;
  };
  // Packs are five levels long and begin at 6, 11 and so on up to 46. Levels 1 to 5 have no entry
  // because they require nothing.
  const Pack packs[] = {{6, 12, 10000},   {11, 23, 25000},  {16, 33, 50000},  {21, 42, 100000}, {26, 52, 150000},
                        {31, 65, 200000}, {36, 73, 250000}, {41, 82, 300000}, {46, 92, 350000}};
  for (const Pack& p : packs) {
    SCOPED_TRACE(p.level);
    EXPECT_TRUE(GlobalVariables::IsPackFirstLevel(p.level));
    EXPECT_EQ(GlobalVariables::RequiredStarsForLevel(p.level), p.stars);
    EXPECT_EQ(GlobalVariables::RequiredCoinsForLevel(p.level), p.coins);
  }
  // These are ordinary levels, among them neighbours of pack starts. 51 and 56 would continue the
  // step of five but lie past the last pack, so a bare remainder test would wrongly accept them.
  for (int level : {1, 5, 7, 10, 12, 45, 47, 50, 51, 56}) {
    SCOPED_TRACE(level);
    EXPECT_FALSE(GlobalVariables::IsPackFirstLevel(level));
    EXPECT_EQ(GlobalVariables::RequiredStarsForLevel(level), 0);
    EXPECT_EQ(GlobalVariables::RequiredCoinsForLevel(level), 0);
  }
}

}  // namespace
