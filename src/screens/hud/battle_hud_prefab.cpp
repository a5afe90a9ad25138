#include "screens/hud/battle_hud_prefab.h"

#include "screens/hud/damage_numbers_manager.h"
#include "screens/hud/wave_announcement.h"

namespace wardkeep {

// STUB: the HUD work builds the widgets; for now the two stand-ins the battle calls.
BattleHudWidgets BuildBattleHudWidgets(platform::Transform* hud, platform::Camera*) {
  BattleHudWidgets w;
  w.damageNumbers = platform::GameObject::Create("DamageNumbers")->AddComponent<DamageNumbersManager>();
  w.waveAnnouncement = platform::GameObject::Create("WaveAnnouncement", hud)->AddComponent<WaveAnnouncement>();
  return w;
}

}  // namespace wardkeep
