#include "tutorials/tutorials_manager.h"

#include "platform/core/scene.h"
#include "platform/storage/prefs.h"
#include "progression/features/unlockable_feature.h"

TutorialsManager* TutorialsManager::Instance() {
  TutorialsManager* live = instance.Get();
  if (!live || live->IsDestroyPending()) {
    live = nullptr;
    for (TutorialsManager* found : platform::SceneManager::FindObjectsOfType<TutorialsManager>(true)) {
      if (!found->IsDestroyPending()) {
        live = found;
        break;
      }
    }
    if (!live) return nullptr;
  }
  live->Initialize();
  TutorialsManager* recorded = instance.Get();
  return recorded ? recorded : live;
}

std::string TutorialsManager::CompletionKey(const UniqueID& tutorialID) {
  return "TutorialComplete_" + tutorialID.ToString();
}

bool TutorialsManager::IsTutorialComplete(const UniqueID& tutorialID) {
  return platform::Prefs::GetInt(CompletionKey(tutorialID)) == 1;
}

void TutorialsManager::SaveTutorialCompletion(const UniqueID& tutorialID) {
  platform::Prefs::SetInt(CompletionKey(tutorialID), 1);
}

bool TutorialsManager::AllBasicTutorialsComplete() const {
  for (const Tutorial& tutorial : tutorials)
    if (!IsTutorialComplete(tutorial.tutorialID)) return false;
  return true;
}

void TutorialsManager::Initialize() {
  if (initialized) return;
  TutorialsManager* live = instance.Get();
  if (live && live != this && !live->IsDestroyPending()) {
    platform::Destroy(gameObject());
    return;
  }
  initialized = true;
  instance = this;
  platform::SceneManager::DontDestroyOnLoad(gameObject());
  for (const auto* list : {&tutorials, &independentTutorials}) {
    for (const Tutorial& tutorial : *list) {
      if (!IsTutorialComplete(tutorial.tutorialID)) continue;
      for (const std::string& feature : tutorial.featuresUnlocked)
        if (!UnlockableFeature::IsFeatureUnlocked(feature)) UnlockableFeature::UnlockFeature(feature);
    }
  }
}

void TutorialsManager::Awake() { Initialize(); }

void TutorialsManager::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
}
