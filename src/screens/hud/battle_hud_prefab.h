#pragma once
// The battle HUD's presentation widgets: the wave announcement (shield and elite banner), the
// pooled floating numbers over the field, the gold label and the cheer word. The battle scene
// builds its bars and texts itself and calls this for the rest.
#include "platform/core/game_object.h"

class WaveAnnouncement;
class DamageNumbersManager;
class CurrencyUIUpdater;
class CheerText;
namespace platform {
class Camera;
}

namespace wardkeep {

struct BattleHudWidgets {
  WaveAnnouncement* waveAnnouncement = nullptr;
  DamageNumbersManager* damageNumbers = nullptr;
  CurrencyUIUpdater* goldLabel = nullptr;
  CheerText* cheer = nullptr;
};

// Builds the widgets on the HUD canvas `hud` (1080 x 1920 reference, y down); `camera` is the
// battle's camera, through which the floating numbers follow their world positions.
BattleHudWidgets BuildBattleHudWidgets(platform::Transform* hud, platform::Camera* camera);

}  // namespace wardkeep
