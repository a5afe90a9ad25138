/*
 * Holds the settings for trying out battles and can mark the tutorials as done. Awake claims the
 * single place through SingleInstance, and only the object that wins it resets its settings;
 * OnDestroy gives the place up.
 */
#include "skills/testing_object.h"

#include "platform/core/debug.h"
#include "platform/core/scene.h"
#include "progression/features/unlockable_feature.h"
#include "toolkit/single_instance.h"
#include "tutorials/tutorial_object.h"
#include "tutorials/tutorials_manager.h"

using com::Velmo::Tools::SingleInstance;

TestingObject* TestingObject::Instance() { return SingleInstance<TestingObject>::Find(); }

// Repeats the header's initial values by hand, so a new setting or a changed default has to be
// entered in both places.
void TestingObject::ResetAll() {
  allTowersUnlocked = false;
  testSpecificCards = SpecificCards::noOverride;
  towersToTest.clear();
  passivesToTest.clear();
  levelUpOptions.clear();
  overrideExperienceCollection = false;
  initialExpToNextLevel = 100;
  levelUpExpMultiplier = 1.5f;
  overrideLevelData = false;
  levelData = nullptr;
  overrideCastleSize = OverrideCastleType::noOverride;
  castleSize = 0;
  castleSizePrefab = platform::Prefab();
  maxCastleSize = 0;
  unlockAllWords = false;
  whiteBackground = false;
  disableUI = false;
  doubleRange = false;
  overrideTowerStartLevel = false;
  towerStartLevel = 1;
  overrideWaveAnnouncement = OverrideWaveAnnouncement::noOverride;
  skipTutorials = false;
}

void TestingObject::DisableAllTutorials() {
  if (!skipTutorials) return;
  TutorialsManager* tutorials = TutorialsManager::Instance();
  if (!tutorials) {
    platform::Debug::LogWarning("TestingObject: no TutorialsManager in the scene; no tutorial was skipped");
    return;
  }
  // Walks the manager's own two lists through pointers, so neither is copied; a null entry is
  // skipped without ending the run.
  for (const auto* list : {&tutorials->tutorials, &tutorials->independentTutorials}) {
    for (const TutorialObject* tutorial : *list) {
      if (!tutorial) continue;
      TutorialsManager::SaveTutorialCompletion(tutorial->tutorialID);
      for (const std::string& feature : tutorial->FeaturesUnlocked()) UnlockableFeature::UnlockFeature(feature);
    }
  }
}

void TestingObject::Awake() {
  // Claim has already ordered a duplicate's object destroyed, so there is nothing left to set up.
  if (!SingleInstance<TestingObject>::Claim(*this)) return;
  ResetAll();
  if (skipTutorials) DisableAllTutorials();
}

// Release ignores an object that does not hold the place, so a dying duplicate leaves the live one
// recorded.
void TestingObject::OnDestroy() { SingleInstance<TestingObject>::Release(*this); }
