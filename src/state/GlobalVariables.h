#pragma once
// The game-wide state every scene reads and writes, and the fixed economy tables.
//
// A holder of static fields only, never instantiated. The fields get their initial values once per
// process and nothing resets them: scenes change the state fields as they run, and the economy
// tables (prices, pack requirements, level and train counts) never change at run time.
//
// The s... fields are the preference keys under which progress is stored; SavedProgress.h holds
// the rules for writing them.
#include <cstdint>
#include <string>

#include "state/GameEnums.h"

class GlobalVariables {
 public:
  GlobalVariables() = delete;

  // --- Run state ---------------------------------------------------------------------------------
  static eGAME_STATE mGameState;               // InitialDelay
  static eCURRENT_SCENE mCurrentScene;         // GamePlay; each scene's controller sets its own
  static e_CAMERA_MODE mCameraMode;            // FreeHandView
  static eMENU_STATE mMenuState;               // Menu
  static e_INSTRUCTION_TRIGGER mInsTrigger;    // NoTrigger
  static e_INSTRUCTION_STATE mInsState;        // NoInstruction
  static e_INSTRUCTION_STATE mInsSubState;     // CameraFreeHandMode
  static std::string sSceneToBeLoaded;         // "MenuScene": what the loading scene loads next
  static std::int32_t iInvisibleLayer;         // 31: layer the touch-button router ignores
  static std::int32_t iCurrentLevel;           // 1: level played or selected, 1-based
  static std::int32_t iNextLevelToUnlock;      // 0: copy of "TotalLevelsToUnlock"
  static std::int32_t iTotalLevels;            // 50
  static std::int32_t iTotalTrainsAvalaiable;  // 20
  static std::int32_t i_CurrentTrainSelected;  // 0: zero-based; train number = index + 1

  // --- Train prices in coins (train 1 is free and owned from the start) ---------------------------
  static std::int32_t iTrain1Cost, iTrain2Cost, iTrain3Cost, iTrain4Cost, iTrain5Cost;
  static std::int32_t iTrain6Cost, iTrain7Cost, iTrain8Cost, iTrain9Cost, iTrain10Cost;
  static std::int32_t iTrain11Cost, iTrain12Cost, iTrain13Cost, iTrain14Cost, iTrain15Cost;
  static std::int32_t iTrain16Cost, iTrain17Cost, iTrain18Cost, iTrain19Cost, iTrain20Cost;

  // --- Level packs: the star total (never spent) or the coin price that opens the pack starting
  // at that level ------------------------------------------------------------------------------------
  static std::int32_t iRequiredStarsForLevel6, iRequiredStarsForLevel11, iRequiredStarsForLevel16;
  static std::int32_t iRequiredStarsForLevel21, iRequiredStarsForLevel26, iRequiredStarsForLevel31;
  static std::int32_t iRequiredStarsForLevel36, iRequiredStarsForLevel41, iRequiredStarsForLevel46;
  static std::int32_t iRequiredCoinsForLevel6, iRequiredCoinsForLevel11, iRequiredCoinsForLevel16;
  static std::int32_t iRequiredCoinsForLevel21, iRequiredCoinsForLevel26, iRequiredCoinsForLevel31;
  static std::int32_t iRequiredCoinsForLevel36, iRequiredCoinsForLevel41, iRequiredCoinsForLevel46;

  // --- Preference keys ------------------------------------------------------------------------------
  static std::string sSoundsString;          // "CheckForSounds"
  static std::string sTotalUnlockedLevels;   // "UnloackedLevelsCount"
  static std::string sTotalTrainsUnlocked;   // "UnlockedTrainCount"
  static std::string sTrainsUnlockedString;  // "UnlockedTrainString"
  static std::string sTotalCoinsAvaliable;   // "CoinsAvalaibleInGame"
  static std::string sTotalStarsGained;      // "TotalStarsGainedInAllLevels"
  static std::string sStarsGainedInEachLevel;  // "StarsGainedInEachLevel", prefix of the level keys
  static std::string _sRatingString;         // "DoneWithRating"
  static std::string _sRatingCancel;         // "CanclRatingForCurrentGame"

  // --- Table look-ups ---------------------------------------------------------------------------------
  // The price of train `trainNumber` (1-based); 0 outside 1..20.
  static std::int32_t TrainCost(int trainNumber);
  // True for the first level of every pack after the first: 6, 11, ..., 46.
  static bool IsPackFirstLevel(int level);
  // The stars / coins that open the pack starting at `level`; 0 when `level` starts no such pack.
  static std::int32_t RequiredStarsForLevel(int level);
  static std::int32_t RequiredCoinsForLevel(int level);
};
