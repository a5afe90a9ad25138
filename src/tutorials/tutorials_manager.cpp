#include "tutorials/tutorials_manager.h"

#include "platform/core/scene.h"
#include "platform/storage/prefs.h"
#include "progression/features/unlockable_feature.h"
#include "toolkit/single_instance.h"

using com::Velmo::Tools::SingleInstance;

TutorialsManager* TutorialsManager::Instance() {
  TutorialsManager* live = SingleInstance<TutorialsManager>::Find();
  if (!live) return nullptr;
  live->Initialize();
  return SingleInstance<TutorialsManager>::Find();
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
  if (initialized || !SingleInstance<TutorialsManager>::Claim(*this)) return;
  initialized = true;
  for (const auto* list : {&tutorials, &independentTutorials}) {
    for (const Tutorial& tutorial : *list) {
      if (!IsTutorialComplete(tutorial.tutorialID)) continue;
      for (const std::string& feature : tutorial.featuresUnlocked)
        if (!UnlockableFeature::IsFeatureUnlocked(feature)) UnlockableFeature::UnlockFeature(feature);
    }
  }
}

void TutorialsManager::Awake() { Initialize(); }

void TutorialsManager::OnDestroy() { SingleInstance<TutorialsManager>::Release(*this); }
