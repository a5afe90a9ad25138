#pragma once
// TestingObject: a developer's settings holder for trying out battles (forced offers, experience
// curve, a fixed level, castle size, tower start level, wave banner variant) and a switch that
// skips every tutorial. It starts with every override off (ResetAll on creation); the game reads
// only `skipTutorials`, and only in debug builds (a locked feature then stays visible).
// Persistent: one instance survives scene loads; a later one destroys its own object.
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/prefab.h"

class SkillCardData;
class TowerSkillCardData;
class PassiveSkillCardData;
class LevelDataScriptable;

// A forced offer for one level-up: the cards to deal.
struct LevelUpOption {
  std::vector<const SkillCardData*> skillCards;
};

class TestingObject : public platform::Behaviour {
 public:
  enum class SpecificCards { noOverride = 0, generalList = 1, specificPerLevel = 2 };
  enum class OverrideCastleType { noOverride = 0, number = 1, prefab = 2, progressive = 3 };
  enum class OverrideWaveAnnouncement { noOverride = 0, elitesOnly = 1, noElites = 2, noAnnouncement = 3 };

  bool allTowersUnlocked = false;
  SpecificCards testSpecificCards = SpecificCards::noOverride;
  std::vector<const TowerSkillCardData*> towersToTest;
  std::vector<const PassiveSkillCardData*> passivesToTest;
  std::vector<LevelUpOption> levelUpOptions;
  bool overrideExperienceCollection = false;
  int initialExpToNextLevel = 100;
  float levelUpExpMultiplier = 1.5f;
  bool overrideLevelData = false;
  const LevelDataScriptable* levelData = nullptr;
  OverrideCastleType overrideCastleSize = OverrideCastleType::noOverride;
  int castleSize = 0;
  platform::Prefab castleSizePrefab;
  int maxCastleSize = 0;
  bool unlockAllWords = false;
  bool whiteBackground = false;
  bool disableUI = false;
  bool doubleRange = false;
  bool overrideTowerStartLevel = false;
  int towerStartLevel = 1;
  OverrideWaveAnnouncement overrideWaveAnnouncement = OverrideWaveAnnouncement::noOverride;
  bool skipTutorials = false;

  // The live instance, looked up in the loaded scenes (inactive included) when none is known.
  static TestingObject* Instance();

  // Every setting back to its neutral value.
  void ResetAll();
  // Only with `skipTutorials`: every tutorial of the TutorialsManager (main chain, then
  // independent) is saved as completed and every feature it unlocks is unlocked (its object if
  // one exists, else the stored key).
  void DisableAllTutorials();

  void Awake() override;
  void OnDestroy() override;

 private:
};

// Presentation objects for recordings of test battles; no behaviour.
class TestingObjectHelper : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> realBackground;
  platform::Ref<platform::GameObject> whiteBackground;
  std::vector<platform::Ref<platform::GameObject>> uiElements;
};
