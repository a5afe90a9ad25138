#pragma once
// ActivePowerData: one active power (content/powers.json): its recharge, the talent that unlocks it
// and the analytics name. `parameters` holds the power's own tuning numbers (damage, counts, …),
// read by the battle's power behaviours by name.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "content/asset_ref.h"
#include "content/talent_effect.h"

struct ActivePowerData {
  std::string boosterName;  // "nuke", "meteorites", "soldiers", "shockwave"
  bool assignTalent = false;
  TalentEffect talent = TalentEffect::Health;
  float cooldown = 0;  // seconds
  bool alwaysUnlocked = false;
  SpriteRef icon;
  std::map<std::string, float, std::less<>> parameters;

  std::optional<TalentEffect> Talent() const {
    return assignTalent ? std::optional<TalentEffect>(talent) : std::nullopt;
  }
  // alwaysUnlocked, or the talent's bought total is above 0 (tested even when assignTalent is clear).
  bool Unlocked() const;
  // cooldown × (1 − the castle's Cooldown passive), read at the moment of the call; the plain
  // cooldown when no castle is in the scene.
  float Cooldown() const;
  float GetParameter(std::string_view name, float fallback = 0) const;
  // GetParameter for a builder: a value that is not finite or below `minimum` is logged (naming
  // the power and the parameter) and `fallback` used instead.
  float GetCheckedParameter(std::string_view name, float fallback, float minimum) const;
};
