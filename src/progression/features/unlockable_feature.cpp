/*
 * Keeps each feature's unlocked mark in Prefs and hides the feature's object when it is enabled
 * while still locked. Unlock and ActivateForNow show the object through SetActive, so the check in
 * OnEnable decides whether it stays.
 */
#include "progression/features/unlockable_feature.h"

#include "platform/core/scene.h"
#include "platform/storage/prefs.h"
#include "skills/testing_object.h"

namespace {
#ifdef NDEBUG
constexpr bool kDebugBuild = false;
#else
constexpr bool kDebugBuild = true;
#endif
}  // namespace

std::string UnlockableFeatureAbstract::UnlockKey(const std::string& featureID) {
  return "FeatureUnlocked_" + featureID;
}

bool UnlockableFeatureAbstract::IsUnlocked() const {
  return isUnlockedFromStart || platform::Prefs::GetInt(UnlockKey(featureID)) == 1;
}

void UnlockableFeature::ActivateForNow() {
  // OnEnable runs inside SetActive when the object becomes active, so the flag has to be up before
  // the call and can drop right after it.
  temporarilyActive = true;
  gameObject()->SetActive(true);
  temporarilyActive = false;
}

void UnlockableFeature::DeactivateForNow() {
  if constexpr (kDebugBuild) {
    TestingObject* testing = TestingObject::Instance();
    if (testing && testing->skipTutorials) return;
  }
  gameObject()->SetActive(false);
}

void UnlockableFeature::Unlock() {
  // Stored before the object is shown, so the check in OnEnable already finds it unlocked.
  platform::Prefs::SetInt(UnlockKey(featureID), 1);
  ActivateForNow();
}

void UnlockableFeature::OnEnable() {
  if (!IsUnlocked() && !temporarilyActive) DeactivateForNow();
}

UnlockableFeature* UnlockableFeature::FindByID(const std::string& id) {
  // The first id match ends the search, even when the cast then gives null.
  for (UnlockableFeatureAbstract* feature : platform::SceneManager::FindObjectsOfType<UnlockableFeatureAbstract>(true))
    if (feature->featureID == id) return dynamic_cast<UnlockableFeature*>(feature);
  return nullptr;
}

bool UnlockableFeature::IsFeatureUnlocked(const std::string& feature) {
  return platform::Prefs::GetInt(UnlockableFeatureAbstract::UnlockKey(feature)) == 1;
}

void UnlockableFeature::UnlockFeature(const std::string& feature) {
  if (UnlockableFeature* found = FindByID(feature)) {
    found->Unlock();
    return;
  }
  platform::Prefs::SetInt(UnlockableFeatureAbstract::UnlockKey(feature), 1);
}
