#include "skills/testing_object.h"

#include "platform/core/debug.h"
#include "platform/core/scene.h"
#include "progression/features/unlockable_feature.h"
#include "tutorials/tutorials_manager.h"

TestingObject* TestingObject::Instance() {
  if (TestingObject* live = instance.Get(); live && !live->IsDestroyPending()) return live;
  instance = nullptr;
  for (TestingObject* found : platform::SceneManager::FindObjectsOfType<TestingObject>(true)) {
    if (!found->IsDestroyPending()) {
      instance = found;
      break;
    }
  }
  return instance.Get();
}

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
  for (const auto* list : {&tutorials->tutorials, &tutorials->independentTutorials}) {
    for (const TutorialsManager::Tutorial& tutorial : *list) {
      TutorialsManager::SaveTutorialCompletion(tutorial.tutorialID);
      for (const std::string& feature : tutorial.featuresUnlocked) UnlockableFeature::UnlockFeature(feature);
    }
  }
}

void TestingObject::Awake() {
  TestingObject* live = instance.Get();
  if (live && live != this && !live->IsDestroyPending()) {
    platform::Destroy(gameObject());
    return;
  }
  instance = this;
  platform::SceneManager::DontDestroyOnLoad(gameObject());
  ResetAll();
  if (skipTutorials) DisableAllTutorials();
}

void TestingObject::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
}
