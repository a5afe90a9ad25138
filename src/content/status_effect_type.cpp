/*
 * Turns a status effect kind into its content name by using the enum value as a table index.
 */
#include "content/status_effect_type.h"

const char* StatusEffectTypeName(StatusEffectType type) {
  // Strings must stay in enumerator order: Freeze is 6, so it reads the seventh.
  static constexpr const char* kNames[kStatusEffectTypeCount] = {
      "None",   "Stun",    "Slow",    "Root",   "Poison",    "Burn",        "Freeze", "Shock",
      "Fear",   "Silence", "Blind",   "Bleed",  "Charm",     "Sleep",       "Taunt",  "Invincible",
      "Shield", "Regen",   "Reflect", "Absorb", "LifeSteal", "DamageBoost", "Attack"};
  int i = static_cast<int>(type);
  return i >= 0 && i < kStatusEffectTypeCount ? kNames[i] : "";
}
