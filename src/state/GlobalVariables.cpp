/*
 * Gives the process-wide state its storage and starting values, and maps a train number or a level
 * number to its price or requirement. The tables are separate named fields rather than arrays, so
 * the switches below are what tie a number to its field. A new entry therefore needs a field, a
 * start value and a case, or the look-up falls through to 0. The strings are objects with
 * constructors, so static initialisers in other source files cannot count on them being built yet.
 */
#include "state/GlobalVariables.h"

eGAME_STATE GlobalVariables::mGameState = eGAME_STATE::InitialDelay;
eCURRENT_SCENE GlobalVariables::mCurrentScene = eCURRENT_SCENE::GamePlay;
e_CAMERA_MODE GlobalVariables::mCameraMode = e_CAMERA_MODE::FreeHandView;
eMENU_STATE GlobalVariables::mMenuState = eMENU_STATE::Menu;
e_INSTRUCTION_TRIGGER GlobalVariables::mInsTrigger = e_INSTRUCTION_TRIGGER::NoTrigger;
e_INSTRUCTION_STATE GlobalVariables::mInsState = e_INSTRUCTION_STATE::NoInstruction;
e_INSTRUCTION_STATE GlobalVariables::mInsSubState = e_INSTRUCTION_STATE::CameraFreeHandMode;
std::string GlobalVariables::sSceneToBeLoaded = "MenuScene";
std::int32_t GlobalVariables::iInvisibleLayer = 31;
std::int32_t GlobalVariables::iCurrentLevel = 1;
std::int32_t GlobalVariables::iNextLevelToUnlock = 0;
// SavedProgress takes its bounds from this: with 50 levels the star total is capped at 3 x 50 =
// 150, and the level pointer and unlocked count at 50.
std::int32_t GlobalVariables::iTotalLevels = 50;
// Must agree with the cases in TrainCost and with the 20 characters of
// SavedProgress::kDefaultTrainString. Raised alone to 21, the stored string would be padded with a
// '0' and train 21 would be priced at 0.
std::int32_t GlobalVariables::iTotalTrainsAvalaiable = 20;
std::int32_t GlobalVariables::i_CurrentTrainSelected = 0;

std::int32_t GlobalVariables::iTrain1Cost = 0;
std::int32_t GlobalVariables::iTrain2Cost = 5000;
std::int32_t GlobalVariables::iTrain3Cost = 10000;
std::int32_t GlobalVariables::iTrain4Cost = 15000;
std::int32_t GlobalVariables::iTrain5Cost = 20000;
std::int32_t GlobalVariables::iTrain6Cost = 30000;
std::int32_t GlobalVariables::iTrain7Cost = 45000;
std::int32_t GlobalVariables::iTrain8Cost = 60000;
std::int32_t GlobalVariables::iTrain9Cost = 100000;
std::int32_t GlobalVariables::iTrain10Cost = 110000;
std::int32_t GlobalVariables::iTrain11Cost = 120000;
std::int32_t GlobalVariables::iTrain12Cost = 130000;
std::int32_t GlobalVariables::iTrain13Cost = 140000;
std::int32_t GlobalVariables::iTrain14Cost = 150000;
std::int32_t GlobalVariables::iTrain15Cost = 160000;
std::int32_t GlobalVariables::iTrain16Cost = 170000;
std::int32_t GlobalVariables::iTrain17Cost = 180000;
std::int32_t GlobalVariables::iTrain18Cost = 190000;
std::int32_t GlobalVariables::iTrain19Cost = 195000;
std::int32_t GlobalVariables::iTrain20Cost = 200000;

// Stars come from finished levels at 3 each at most, so a requirement has to stay within 3 x
// (level - 1) to be reachable from the levels before the pack. Level 6 asks 12 of a possible 15,
// level 46 asks 92 of 135.
std::int32_t GlobalVariables::iRequiredStarsForLevel6 = 12;
std::int32_t GlobalVariables::iRequiredStarsForLevel11 = 23;
std::int32_t GlobalVariables::iRequiredStarsForLevel16 = 33;
std::int32_t GlobalVariables::iRequiredStarsForLevel21 = 42;
std::int32_t GlobalVariables::iRequiredStarsForLevel26 = 52;
std::int32_t GlobalVariables::iRequiredStarsForLevel31 = 65;
std::int32_t GlobalVariables::iRequiredStarsForLevel36 = 73;
std::int32_t GlobalVariables::iRequiredStarsForLevel41 = 82;
std::int32_t GlobalVariables::iRequiredStarsForLevel46 = 92;
std::int32_t GlobalVariables::iRequiredCoinsForLevel6 = 10000;
std::int32_t GlobalVariables::iRequiredCoinsForLevel11 = 25000;
std::int32_t GlobalVariables::iRequiredCoinsForLevel16 = 50000;
std::int32_t GlobalVariables::iRequiredCoinsForLevel21 = 100000;
std::int32_t GlobalVariables::iRequiredCoinsForLevel26 = 150000;
std::int32_t GlobalVariables::iRequiredCoinsForLevel31 = 200000;
std::int32_t GlobalVariables::iRequiredCoinsForLevel36 = 250000;
std::int32_t GlobalVariables::iRequiredCoinsForLevel41 = 300000;
std::int32_t GlobalVariables::iRequiredCoinsForLevel46 = 350000;

// These spellings, odd ones included, are the names under which progress is stored. Changing a
// letter makes existing progress read as absent, so a player's coins, for example, would read as
// 0.
std::string GlobalVariables::sSoundsString = "CheckForSounds";
std::string GlobalVariables::sTotalUnlockedLevels = "UnloackedLevelsCount";
std::string GlobalVariables::sTotalTrainsUnlocked = "UnlockedTrainCount";
std::string GlobalVariables::sTrainsUnlockedString = "UnlockedTrainString";
std::string GlobalVariables::sTotalCoinsAvaliable = "CoinsAvalaibleInGame";
std::string GlobalVariables::sTotalStarsGained = "TotalStarsGainedInAllLevels";
std::string GlobalVariables::sStarsGainedInEachLevel = "StarsGainedInEachLevel";
std::string GlobalVariables::_sRatingString = "DoneWithRating";
std::string GlobalVariables::_sRatingCancel = "CanclRatingForCurrentGame";

// Takes the 1-based number, so i_CurrentTrainSelected needs 1 added first. Index 4 is train 5 at
// 20000; passing the 4 itself would give train 4's 15000.
std::int32_t GlobalVariables::TrainCost(int trainNumber) {
  // The fields are read on every call so the table stays the one the rest of the game sees.
  switch (trainNumber) {
    case 1: return iTrain1Cost;
    case 2: return iTrain2Cost;
    case 3: return iTrain3Cost;
    case 4: return iTrain4Cost;
    case 5: return iTrain5Cost;
    case 6: return iTrain6Cost;
    case 7: return iTrain7Cost;
    case 8: return iTrain8Cost;
    case 9: return iTrain9Cost;
    case 10: return iTrain10Cost;
    case 11: return iTrain11Cost;
    case 12: return iTrain12Cost;
    case 13: return iTrain13Cost;
    case 14: return iTrain14Cost;
    case 15: return iTrain15Cost;
    case 16: return iTrain16Cost;
    case 17: return iTrain17Cost;
    case 18: return iTrain18Cost;
    case 19: return iTrain19Cost;
    case 20: return iTrain20Cost;
    // Also the real price of train 1, so the result cannot tell a free train from a missing one.
    // SpendCoins accepts a price of 0, so the number has to be range-checked separately.
    default: return 0;
  }
}

bool GlobalVariables::IsPackFirstLevel(int level) {
  // The remainder picks 1, 6, 11 and so on; the bounds drop level 1, which opens no later pack,
  // and anything past 46. So 16 passes (16 % 5 = 1) and 15 does not. The bounds are fixed numbers
  // and do not follow iTotalLevels.
  return level >= 6 && level <= 46 && level % 5 == 1;
}

std::int32_t GlobalVariables::RequiredStarsForLevel(int level) {
  switch (level) {
    case 6: return iRequiredStarsForLevel6;
    case 11: return iRequiredStarsForLevel11;
    case 16: return iRequiredStarsForLevel16;
    case 21: return iRequiredStarsForLevel21;
    case 26: return iRequiredStarsForLevel26;
    case 31: return iRequiredStarsForLevel31;
    case 36: return iRequiredStarsForLevel36;
    case 41: return iRequiredStarsForLevel41;
    case 46: return iRequiredStarsForLevel46;
    // Any star total meets 0, so a level inside a pack, such as 7, looks open here;
    // IsPackFirstLevel tells the two cases apart.
    default: return 0;
  }
}

// Its cases must cover the same levels as RequiredStarsForLevel and IsPackFirstLevel, or a pack
// start would cost 0 coins.
std::int32_t GlobalVariables::RequiredCoinsForLevel(int level) {
  switch (level) {
    case 6: return iRequiredCoinsForLevel6;
    case 11: return iRequiredCoinsForLevel11;
    case 16: return iRequiredCoinsForLevel16;
    case 21: return iRequiredCoinsForLevel21;
    case 26: return iRequiredCoinsForLevel26;
    case 31: return iRequiredCoinsForLevel31;
    case 36: return iRequiredCoinsForLevel36;
    case 41: return iRequiredCoinsForLevel41;
    case 46: return iRequiredCoinsForLevel46;
    default: return 0;
  }
}
