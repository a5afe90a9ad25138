/*
 * Turns collected experience into level-ups and keeps the bar and its labels in step.
 * AddExperience adds the passive bonus, lets LevelUp run if the threshold is reached, then
 * redraws, so the bar already shows the carried surplus and the new threshold. LevelUp also
 * reaches outside the handler: it heals the castle, stops game time and queues a card choice.
 */
#include "battle/player_experience_handler.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "battle/game_manager.h"
#include "battle/player_castle.h"
#include "content/experience_curve.h"
#include "content/talent_effect.h"
#include "platform/core/time.h"
#include "platform/render/particle_system.h"
#include "platform/tween/transform_tweens.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/level_manager.h"
#include "progression/talents_manager.h"
#include "screens/hud/damage_numbers_manager.h"
#include "skills/skills_manager.h"

namespace {

constexpr platform::Color kExperienceTextColor{0, 1, 1, 1};

// "0.##": at most two decimals, no trailing zeros ("1.5", "2", "0.33").
std::string TwoDecimals(float value) {
  // Even the largest float fits: 39 digits, a sign, the point, two decimals and the terminator
  // need 44 bytes.
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
  std::string text(buffer);
  // The check for a point keeps the zeros of whole-number text and leaves "inf" or "nan" alone.
  // 1.50 becomes "1.5"; 2.00 loses both zeros, then the point.
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  // A tiny negative such as -0.001 prints as "-0.00" and is trimmed to "-0".
  if (text == "-0") text = "0";
  return text;
}

}  // namespace

void PlayerExperienceHandler::Awake() { expPickupPool.Initialize(); }

void PlayerExperienceHandler::OnEnable() {
  // The starting texts are written on the first enable only; a later one would otherwise show an
  // empty bar and level 1 over progress already made.
  if (enabledOnce_) return;
  enabledOnce_ = true;
  if (expBarFill) expBarFill->SetFillAmount(0);
  if (expBarText) expBarText->SetText("XP: 0/" + std::to_string(expToNextLevel));
  if (levelText) levelText->SetText("Lv. 1");
  if (nextLevelText) nextLevelText->SetText("2");
  if (battleText) {
    GameManager* gm = GameManager::Instance();
    battleText->SetText(gm ? gm->battleName : std::string());
    battleText->gameObject()->SetActive(GameManager::GameMode() != LevelManager::GameMode::Hunt);
  }
}

void PlayerExperienceHandler::AddExperience(float expToAdd, bool useMultiplier, platform::Vector3 pos) {
  PlayerCastle* castle = PlayerCastle::Instance();
  // The Experience passive adds to every orb; it does not multiply it.
  if (useMultiplier && castle) expToAdd += castle->GetPassiveStatMultiplier(Stat::Experience);
  // A position at the origin means "none given", so an orb collected exactly there also shows its
  // text at the handler.
  if (pos.sqrMagnitude() < 1e-10f) pos = transform()->position();
  exp += expToAdd;
  if (exp >= static_cast<float>(expToNextLevel)) LevelUp();  // once per call: the surplus waits for the next orb
  GameManager* gm = GameManager::Instance();
  if (gm && gm->damageNumbersManager)
    gm->damageNumbersManager->CreateFloatingText(pos, "+" + TwoDecimals(expToAdd) + "xp", kExperienceTextColor);
  UpdateBar();
}

void PlayerExperienceHandler::UpdateBar() {
  // A threshold of zero or less draws an empty bar instead of dividing by it.
  if (expBarFill) expBarFill->SetFillAmount(expToNextLevel > 0 ? exp / static_cast<float>(expToNextLevel) : 0.0f);
  if (expBarText) expBarText->SetText("XP: " + TwoDecimals(exp) + "/" + std::to_string(expToNextLevel));
}

void PlayerExperienceHandler::LevelUp() {
  if (PlayerCastle* castle = PlayerCastle::Instance()) {
    TalentsManager* talents = TalentsManager::Instance();
    // Without a talents manager the heal is 0. The false marks it as not coming from a pickup.
    castle->Heal(talents ? talents->GetTalentValue(TalentEffect::LevelupHeal) : 0.0f, false);
  }
  if (expBar) {
    platform::Transform* bar = expBar->transform();
    // A second level-up can arrive while the bar is still pulsing. Stopping that tween and
    // restoring scale 1 keeps the new pulse from starting at, and returning to, an enlarged size.
    // SetUpdate(true) runs it on unscaled time, since timeScale drops to 0 below.
    platform::DOKill(bar);
    bar->SetLocalScale({1, 1, 1});
    platform::DOScale(bar, 1.2f, 0.15f)
        .SetEase(platform::Ease::OutQuad)
        .SetLoops(2, platform::LoopType::Yoyo)
        .SetUpdate(true);
  }
  // The old threshold must be subtracted before it is replaced. With 4 of 5 held, an orb of 3
  // gives 7: 2 remain and the next threshold is 8 (7.5 rounded up).
  exp -= static_cast<float>(expToNextLevel);
  expToNextLevel = ExperienceCurve::NextExpToLevel(expToNextLevel);
  ++level;
  // level counts from 0, so after the first level-up it is 1 and the labels read "Lv. 2" and "3".
  if (levelText) levelText->SetText("Lv. " + std::to_string(level + 1));
  if (nextLevelText) nextLevelText->SetText(std::to_string(level + 2));
  // Frozen at once; the card screen holds the pause with its own reason once it shows.
  platform::Time::timeScale = 0;
  PlayerCastle* castle = PlayerCastle::Instance();
  SkillsManager* skills = castle && castle->skillsManager ? castle->skillsManager : SkillsManager::Instance();
  if (skills) skills->AddSkillSelectionCommand();
  if (levelUpParticles) levelUpParticles->Play();
}

int PlayerExperienceHandler::GetLevelFromExp(float amountOfExpTotal) {
  return ExperienceCurve::GetLevelFromExp(amountOfExpTotal);
}
