#pragma once
// Builders of the battle's active powers: the power buttons on the HUD (radial cooldown fill,
// countdown, video marker), the nuke's flash band and ray, the meteorites, the shockwave's ring,
// and the soldier power with its squad's parent. Values come from content/powers.json.
namespace platform {
class Transform;
class GameObject;
}  // namespace platform
class NukePower;
class MeteoritesPower;
class SoldiersPower;
class ShockwavePower;
class ContentDatabase;

namespace skills {

struct BattlePowers {
  NukePower* nuke = nullptr;
  MeteoritesPower* meteorites = nullptr;
  SoldiersPower* soldiers = nullptr;
  ShockwavePower* shockwave = nullptr;
};

// Builds the powers under `powersRoot` (an inactive world object; the powers wake when it is
// activated) with their buttons under `hud`. A power missing from the content is skipped (logged).
BattlePowers BuildPowers(platform::Transform* hud, platform::GameObject* powersRoot, const ContentDatabase& content);

}  // namespace skills
