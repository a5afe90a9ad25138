#pragma once
// UnlockableFeature: hides its object whenever it is enabled while its feature is locked, and
// stays as the scene has it once the feature is unlocked. A tutorial may show a locked feature
// for a step with ActivateForNow(); it hides again the next time it is enabled.
//
// Set `featureID` before the object first becomes active (build it inactive, or add the
// behaviour to an inactive object): the check runs in OnEnable.
#include <string>

#include "progression/features/unlockable_feature_abstract.h"

class UnlockableFeature : public UnlockableFeatureAbstract {
 public:
  // True only while ActivateForNow() shows the object, so that the enable check lets it be.
  bool temporarilyActive = false;

  void ActivateForNow() override;
  // Leaves the object visible in a debug build while the test override skips tutorials.
  void DeactivateForNow() override;
  void Unlock() override;

  // The when-enabled check; a derived class overriding OnEnable calls this one too.
  void OnEnable() override;

  // Among all unlockable objects (inactive ones included), the first whose id is `id`, when it
  // is an UnlockableFeature; else null.
  static UnlockableFeature* FindByID(const std::string& id);
  // The key holds 1 (unlocked-from-start objects are not considered).
  static bool IsFeatureUnlocked(const std::string& feature);
  // Unlocks the feature's object if one exists; otherwise stores the key, so an object created
  // later starts unlocked.
  static void UnlockFeature(const std::string& feature);
};
