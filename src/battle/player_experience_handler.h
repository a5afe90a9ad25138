#pragma once
// PlayerExperienceHandler: the battle's level bar. Experience orbs fill it; every level-up heals
// the castle by the level-up talent, freezes play and queues a card choice. The curve is fixed: 5
// for the first level-up, each next one 1.5 times the previous, rounded up. One orb never causes
// two level-ups; the surplus carries over.
#include "battle/exp_pickup.h"
#include "content/experience_curve.h"
#include "platform/core/math.h"
#include "toolkit/cached_references.h"
#include "toolkit/velmo_object_pooler.h"

namespace platform {
class Text;
class Image;
class ParticleSystem;
}  // namespace platform

class PlayerExperienceHandler : public com::Velmo::Tools::CachedReferences {
 public:
  float exp = 0;
  int expToNextLevel = ExperienceCurve::kFirstLevelExp;
  // Growth of expToNextLevel per level: the one curve of the game.
  static constexpr float expMultiplier = ExperienceCurve::kGrowth;
  int level = 0;  // level-ups so far; the level shown is level + 1
  platform::GameObject* expBar = nullptr;
  platform::Image* expBarFill = nullptr;
  platform::Text* expBarText = nullptr;
  platform::Text* levelText = nullptr;
  platform::Text* nextLevelText = nullptr;
  platform::Text* battleText = nullptr;
  com::Velmo::Tools::VelmoObjectPooler<ExpPickup> expPickupPool;
  platform::ParticleSystem* levelUpParticles = nullptr;

  float Exp() const { return exp; }
  int ExpToNextLevel() const { return expToNextLevel; }
  int Level() const { return level; }

  // `pos` zero: the handler's own position (where the floating text appears).
  void AddExperience(float expToAdd, bool useMultiplier, platform::Vector3 pos);
  void LevelUp();
  // The number of level-ups a total of experience buys.
  static int GetLevelFromExp(float amountOfExpTotal);

  void Awake() override;
  void OnEnable() override;

 private:
  void UpdateBar();
  bool enabledOnce_ = false;
};
