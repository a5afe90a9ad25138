#include "battle/player_castle.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "battle/castle_size_level.h"
#include "battle/enemy.h"
#include "battle/enemy_manager.h"
#include "battle/game_manager.h"
#include "content/passive_skill_card_data.h"
#include "content/talent_effect.h"
#include "content/tower_skill_card_data.h"
#include "devtools/debug_members.h"
#include "platform/audio/haptics.h"
#include "platform/core/debug.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider2d.h"
#include "platform/render/particle_system.h"
#include "platform/tween/transform_tweens.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/player_data.h"
#include "progression/talents_manager.h"
#include "screens/ui_manager.h"
#include "services/ads_manager.h"
#include "skills/revive_animation.h"
#include "skills/revive_canvas.h"
#include "skills/shockwave_power.h"
#include "skills/skills_manager.h"
#include "toolkit/time_manager.h"
#include "towers/tower.h"

using com::Velmo::Tools::TimeManager;
using platform::Debug;

namespace {

constexpr const char* kRevivePause = "Revive";
// Damage smoke stage i plays while health / maxHealth is below kSmokeThresholds[i].
constexpr float kSmokeThresholds[3] = {0.5f, 0.3f, 0.15f};

float Talent(TalentEffect effect) {
  TalentsManager* talents = TalentsManager::Instance();
  return talents ? talents->GetTalentValue(effect) : 0.0f;
}

// The shortest plain decimal that reads back as the same float ("1000", "999.7", "100000"; never
// the exponent form "1e+05").
std::string ShortestText(float value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return ec == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

const std::vector<Enemy*>* LiveEnemies() {
  GameManager* gm = GameManager::Instance();
  return gm && gm->enemyManager ? &gm->enemyManager->enemies : nullptr;
}

}  // namespace

PlayerCastle* PlayerCastle::Instance() {
  if (GameManager* gm = GameManager::Instance(); gm && gm->playerCastle && !gm->playerCastle->IsDestroyPending())
    return gm->playerCastle;
  if (PlayerCastle* live = instance.Get(); live && !live->IsDestroyPending()) return live;
  instance = platform::SceneManager::FindObjectOfType<PlayerCastle>();
  return instance.Get();
}

float PlayerCastle::CurrentPassive(Stat stat) {
  const PlayerCastle* castle = Instance();
  return castle ? castle->GetPassiveStatMultiplier(stat) : 0.0f;
}

float PlayerCastle::GetPassiveStatMultiplier(Stat stat) const {
  int i = static_cast<int>(stat);
  return i >= 0 && i < kStatCount ? statMultipliers[i] : 0.0f;
}

void PlayerCastle::SetPassiveStatMultiplier(Stat stat, float value) {
  int i = static_cast<int>(stat);
  if (i >= 0 && i < kStatCount) statMultipliers[i] = value;
}

void PlayerCastle::Awake() {
  instance = this;
  healthPickupPool.Initialize();
}

void PlayerCastle::OnEnable() {
  if (!enabledOnce_) {
    enabledOnce_ = true;
    if (healthBar) healthBar->SetActive(true);
    if (healthBarFill) healthBarFill->SetFillAmount(1);
    if (!sizesPrefabs.empty()) {
      const int k = static_cast<int>(Talent(TalentEffect::CastleSize));
      int index = k + 1;
      const int last = static_cast<int>(sizesPrefabs.size()) - 1;
      if (index < 0 || index > last) {
        const int clamped = platform::Mathf::Clamp(index, 0, last);
        Debug::LogError("Castle size talent " + std::to_string(k) + " asks for size level " + std::to_string(index) +
                        ", but only levels 0.." + std::to_string(last) + " exist; using " + std::to_string(clamped));
        index = clamped;
      }
      SetSizeLevel(index);
    }
    myCollider2D = GetComponent<platform::BoxCollider2D>();
    health += Talent(TalentEffect::Health);
    maxHealth = initialMaxHealth = platform::Mathf::RoundToInt(health);
    if (healthText) healthText->SetText(ShortestText(health) + "/" + std::to_string(maxHealth));
  }
  // Routines end when the object is deactivated; they start again with it.
  StopRoutine(healthRegenRoutine_);
  StopRoutine(expelRoutine_);
  healthRegenRoutine_ = StartRoutine(_HealthRegen());
  expelRoutine_ = StartRoutine(_ExpelEnemies());
}

void PlayerCastle::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
}

void PlayerCastle::SetSizeLevel(int index) {
  if (index < 0 || index >= static_cast<int>(sizesPrefabs.size())) {
    Debug::LogError("Castle size level " + std::to_string(index) + " does not exist (" +
                    std::to_string(sizesPrefabs.size()) + " authored)");
    return;
  }
  CastleSizeLevel* previous = castleSizeLevel;
  platform::GameObject* built = platform::Instantiate(sizesPrefabs[index], castleSizeParent);
  CastleSizeLevel* level = built ? built->GetComponent<CastleSizeLevel>() : nullptr;
  if (!level) {
    Debug::LogError("Castle size template '" + sizesPrefabs[index].name() + "' has no CastleSizeLevel");
    if (built) platform::Destroy(built);
    return;
  }
  castleSizeLevel = level;
  towerPositions = level->towerPositions;
  for (size_t i = 0; i < towers.size(); ++i) {
    if (i >= towerPositions.size()) {
      if (i == towerPositions.size())
        Debug::LogError("Castle size level " + std::to_string(index) + " has " + std::to_string(towerPositions.size()) +
                        " slots for " + std::to_string(towers.size()) + " towers; the rest stay where they are");
      // Off the old level's slots, which are destroyed with it below.
      towers[i]->transform()->SetParent(transform(), true);
      continue;
    }
    towers[i]->transform()->SetParent(towerPositions[i], false);
    towers[i]->transform()->SetLocalPosition({0, 0, 0});
  }
  if (previous && previous != level) {
    platform::Destroy(previous->gameObject());
    platform::DOScale(level->transform(), 1.25f, 0.18f)
        .SetEase(platform::Ease::OutQuad)
        .SetLoops(2, platform::LoopType::Yoyo);
  }
}

void PlayerCastle::TakeDamage(float damage) {
  if (!(damage > 0) || dead || reviveImmunity) return;
  // A battle already decided (won, or left through the options) no longer hurts: a fall now would
  // offer a revive (and spend its ticket) over a battle nobody plays.
  if (const GameManager* gm = GameManager::Instance(); gm && gm->gameTechnicallyOver) return;
  // A reduction of 100 % or more blocks the hit; it never turns it into healing.
  const float factor =
      std::fmax(0.0f, 1.0f - GetPassiveStatMultiplier(Stat::DamageReduction) - Talent(TalentEffect::ArmorPercent));
  health = std::fmax(0.0f, health - factor * damage);
  UpdateHealthDisplay();
  if (health <= 0) StartReviveOffer();
  CheckForDamageParticles();
}

void PlayerCastle::UpdateHealthDisplay() {
  if (healthBar) healthBar->SetActive(true);
  const float fraction = maxHealth > 0 ? health / static_cast<float>(maxHealth) : 0.0f;
  if (healthBarFill) healthBarFill->SetFillAmount(fraction);
  if (healthText) {
    // Written into the label's own buffer: a crowd at the walls changes it every frame.
    char buffer[48];
    const int n =
        std::snprintf(buffer, sizeof buffer, "%lld/%d", static_cast<long long>(std::floor(health)), maxHealth);
    if (n > 0) healthText->text.assign(buffer, std::min(static_cast<size_t>(n), sizeof buffer - 1));
  }
}

void PlayerCastle::StartReviveOffer() {
  reviveImmunity = true;
  DelayedAction(1.0f, [this] { reviveImmunity = false; });

  PlayerData* wallet = PlayerData::Instance();
  const bool ticketHeld = wallet && wallet->GetCurrencyAmount(CurrencyType::ReviveTickets) > 0;
  bool revivedByTicket = false;
  if (!hasAlreadyRevivedByTicket && ticketHeld && wallet->RemoveCurrency(CurrencyType::ReviveTickets, 1)) {
    hasAlreadyRevivedByTicket = true;
    revivedByTicket = true;
    TimeManager::AddReasonForPause(kRevivePause);
    DelayedAction(
        0.25f,
        [] {
          if (ReviveAnimation* animation = ReviveAnimation::Instance()) animation->StartReviveAnimation();
        },
        true);
    DelayedAction(
        1.0f, [this] { FinishTicketRevive(); }, true);
  }
  // The offer's price and video are read before this fall uses them up (a ticket uses them too).
  const int cost = currentReviveCost;
  const bool videoLeft = rvRevivesLeft > 0;
  rvRevivesLeft -= 1;
  currentReviveCost *= 2;
  if (revivedByTicket) return;

  TimeManager::AddReasonForPause(kRevivePause);
  GameManager* gm = GameManager::Instance();
  UIManager* ui = gm ? gm->uiManager : nullptr;
  platform::GameObject* screen = ui && ui->reviveScreen ? platform::Instantiate(ui->reviveScreen) : nullptr;
  ReviveCanvas* canvas = screen ? screen->GetComponent<ReviveCanvas>() : nullptr;
  if (!canvas) {
    // Without a screen nobody could lift the pause: the castle falls instead.
    Debug::LogError("The castle fell but the scene has no revive screen template; the battle is lost");
    if (screen) platform::Destroy(screen);
    TimeManager::RemoveReasonForPause(kRevivePause);
    Die();
    return;
  }
  canvas->SetReviveCost(cost, AdsManager::RVAvailable() && videoLeft);
}

void PlayerCastle::FinishTicketRevive() {
  Heal(static_cast<float>(maxHealth), false);
  if (ShockwavePower* shockwave = ShockwavePower::Instance()) shockwave->LaunchPower();
  TimeManager::RemoveReasonForPause(kRevivePause);
}

void PlayerCastle::CheckForDamageParticles() {
  const float r = maxHealth > 0 ? health / static_cast<float>(maxHealth) : 0.0f;
  for (int i = 0; i < 3; ++i) {
    platform::ParticleSystem* smoke = damageParticles[i];
    if (!smoke) continue;
    if (r < kSmokeThresholds[i]) {
      if (!smoke->isEmitting()) smoke->Play();
    } else if (smoke->isEmitting()) {
      smoke->Stop();
    }
  }
}

void PlayerCastle::Heal(float heal, bool fromPickup) {
  if (!(heal > 0) || dead) return;
  if (fromPickup) heal += Talent(TalentEffect::PickupHeal);
  health = std::fmin(static_cast<float>(maxHealth), health + heal);
  UpdateHealthDisplay();
  CheckForDamageParticles();
}

void PlayerCastle::HealAll() { Heal(static_cast<float>(maxHealth), false); }

void PlayerCastle::Die() {
  GameManager* gm = GameManager::Instance();
  if (dead || (gm && gm->gameTechnicallyOver)) return;
  if (gm) gm->gameTechnicallyOver = true;
  dead = true;
  for (Tower* tower : towers) {
    if (!tower) continue;
    tower->SetEnabled(false);
    tower->StopAllRoutines();
  }
  if (gm && !gm->gameOver) {
    gm->gameOver = true;
    gm->StartRoutine(gm->_GameOver());
    platform::Haptics::PlayPreset(platform::HapticPreset::Failure);
  }
}

void PlayerCastle::AddTower(const TowerSkillCardData& skillData) {
  if (!towerPrefabFactory) {
    Debug::LogError("No tower factory is set: tower card '" + skillData.skillName + "' builds nothing");
    return;
  }
  platform::Transform* slot = nullptr;
  // A slot is free when no tower stands in it; a drag ghost or swap copy there does not count.
  for (platform::Transform* candidate : towerPositions) {
    if (!candidate) continue;
    bool taken = false;
    for (platform::Transform* child : candidate->children())
      taken = taken || child->gameObject()->GetComponent<Tower>();
    if (!taken) {
      slot = candidate;
      break;
    }
  }
  if (!slot) {
    Debug::LogError("No free tower slot for tower card '" + skillData.skillName + "' (" +
                    std::to_string(towerPositions.size()) + " slots)");
    return;
  }
  platform::Prefab prefab = towerPrefabFactory(skillData);
  platform::GameObject* built = prefab ? platform::Instantiate(prefab, slot) : nullptr;
  Tower* tower = built ? built->GetComponent<Tower>() : nullptr;
  if (!tower) {
    Debug::LogError("Tower card '" + skillData.skillName + "' built no Tower");
    if (built) platform::Destroy(built);
    return;
  }
  built->transform()->SetLocalPosition({0, 0, 0});
  if (!tower->skillData) tower->skillData = &skillData;
  towers.push_back(tower);
  tower->CheckForMetalevelAugmentations();
}

void PlayerCastle::LevelUpTower(const TowerSkillCardData& skillData) {
  for (Tower* tower : towers) {
    if (tower && tower->skillData == &skillData) {
      tower->Upgrade();
      OnTowerUpgrade.Invoke(&skillData);
      return;
    }
  }
}

SkillsManager* PlayerCastle::Skills() const { return skillsManager ? skillsManager : SkillsManager::Instance(); }

void PlayerCastle::AddOrUpdatePassive(const PassiveSkillCardData& card) {
  SkillsManager* skills = Skills();
  const int level = skills ? skills->GetCurrentSkillLevel(card) : -1;
  if (level < 0 || level >= static_cast<int>(card.levelStatIncreases.size())) {
    Debug::LogError("Passive card '" + card.skillName + "' has no value for level " + std::to_string(level) + " (" +
                    std::to_string(card.levelStatIncreases.size()) + " authored); nothing changes");
    return;
  }
  bool owned = false;
  for (const PassiveSkillCardData* p : passives) owned = owned || p == &card;
  if (!owned) passives.push_back(&card);

  const float v = card.levelStatIncreases[level];
  if (card.statAffected == Stat::Health) {
    const int old = maxHealth;
    maxHealth = static_cast<int>(std::ceil((v + 1.0f) * static_cast<float>(initialMaxHealth)));
    if (health > static_cast<float>(maxHealth)) health = static_cast<float>(maxHealth);
    Heal(static_cast<float>(maxHealth - old), false);
    UpdateHealthDisplay();
    return;
  }
  SetPassiveStatMultiplier(card.statAffected, v);
}

void PlayerCastle::ReleaseEnemyTarget(Enemy* enemy) {
  for (Tower* tower : towers)
    if (tower) tower->ReleaseTarget(enemy);
}

Enemy* PlayerCastle::GetRandomEnemy(bool skipOutOfCamera, float maxRange) const {
  const std::vector<Enemy*>* enemies = LiveEnemies();
  if (!enemies) return nullptr;
  const platform::Vector3 origin = transform()->position();
  // Two passes (count, then pick) keep this free of allocations.
  auto qualifies = [&](const Enemy* e) {
    return e && e->alive && (!skipOutOfCamera || e->IsInCamera()) &&
           platform::Vector3::Distance(e->transform()->position(), origin) <= maxRange;
  };
  int count = 0;
  for (const Enemy* e : *enemies) count += qualifies(e) ? 1 : 0;
  if (count == 0) return nullptr;
  int pick = platform::Random::Range(0, count);
  for (Enemy* e : *enemies) {
    if (!qualifies(e)) continue;
    if (pick-- == 0) return e;
  }
  return nullptr;
}

platform::Routine PlayerCastle::_HealthRegen() {
  for (;;) {
    co_await platform::Seconds{5.0f};
    Heal(GetPassiveStatMultiplier(Stat::Regeneration) * static_cast<float>(maxHealth), false);
  }
}

platform::Routine PlayerCastle::_ExpelEnemies() {
  for (;;) {
    co_await platform::Seconds{0.25f};
    const std::vector<Enemy*>* enemies = LiveEnemies();
    if (!enemies || !myCollider2D) continue;
    const platform::Bounds walls = myCollider2D->bounds();
    const platform::Vector3 lo = walls.min(), hi = walls.max();
    const platform::Vector3 origin = transform()->position();
    // By index: a push never changes the list, but a killed enemy could leave it.
    for (size_t i = 0; i < enemies->size(); ++i) {
      Enemy* e = (*enemies)[i];
      if (!e || !e->alive) continue;
      const platform::Vector3 p = e->transform()->position();
      if (p.x < lo.x || p.x > hi.x || p.y < lo.y || p.y > hi.y) continue;
      e->Knockback(p - origin, 0.03f, true);
    }
  }
}

void PlayerCastle::DescribeDebugMembers(::Velmo::DebugMembers& m) {
  m.DebugField("castle health", &health);
  m.ConsoleField("castle health", &health, [this] {
    health = std::fmax(0.0f, health);
    UpdateHealthDisplay();
  });
  m.ConsoleField("castle attackRange", &attackRange);
  // The castle's own fall: the defeat the revive screen starts when the player declines.
  m.ConsoleFunction("LoseBattle", [this] {
    health = 0;
    UpdateHealthDisplay();
    Die();
  });
}
