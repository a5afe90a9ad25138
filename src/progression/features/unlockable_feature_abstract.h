#pragma once
// UnlockableFeatureAbstract: a scene object that belongs to a menu feature introduced by a
// tutorial. A feature is unlocked for good once the preference key "FeatureUnlocked_" + its id
// holds 1 (or when it is unlocked from the start); there is no way back.
#include <string>

#include "platform/core/game_object.h"

class UnlockableFeatureAbstract : public platform::Behaviour {
 public:
  std::string featureID;
  bool isUnlockedFromStart = false;

  // The preference key of a feature's unlock: "FeatureUnlocked_" + id.
  static std::string UnlockKey(const std::string& featureID);

  // Unlocked from the start, or its key holds 1.
  bool IsUnlocked() const;

  // Shows the object for now, without storing anything.
  virtual void ActivateForNow() = 0;
  // Hides the object for now.
  virtual void DeactivateForNow() = 0;
  // Stores the unlock and shows the object.
  virtual void Unlock() = 0;
};
