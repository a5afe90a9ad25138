/*
 * Runs a timed offer that ends in one of three ways: the countdown runs out, the offered tower is
 * upgraded by other means, or the video's reward arrives. Show picks the tower, activates the
 * object, draws stars and picture, and starts the countdown. All three endings go through Hide,
 * whose deactivation also drops the event subscriptions made in OnEnable, so events reach the
 * offer only while it is open. The reward itself is applied after hiding, from a callback that
 * does not depend on this object.
 */
#include "skills/opportunity_rv.h"

#include <memory>
#include <string>

#include "battle/player_castle.h"
#include "content/tower_skill_card_data.h"
#include "platform/core/debug.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_tweens.h"
#include "services/ads_manager.h"
#include "skills/skills_manager.h"

namespace {
constexpr float kBlinkSeconds = 0.5f;
constexpr float kRewardDelaySeconds = 0.35f;
}  // namespace

OpportunityRV* OpportunityRV::Instance() { return platform::SceneManager::FindObjectOfType<OpportunityRV>(true); }

void OpportunityRV::Setup() { gameObject()->SetActive(false); }

void OpportunityRV::OnEnable() {
  // Menus and tools have no castle: the offer then only listens for its video.
  if (PlayerCastle* castle = PlayerCastle::Instance()) {
    castle_ = castle;
    upgradeToken_ = castle->OnTowerUpgrade.Subscribe([this](const TowerSkillCardData* data) { OnTowerUpgrade(data); });
  }
  rewardToken_ =
      AdsManager::OnRewardEvent.Subscribe([this](const std::string& placement) { OnRewardEvent(placement); });
  AdsManager::Instance();  // the gateway must be live for the video's reward to reach the offer
}

void OpportunityRV::OnDisable() {
  // The token belongs to the castle remembered in OnEnable, so that one is used rather than
  // whatever Instance returns by now.
  if (PlayerCastle* castle = castle_.Get()) castle->OnTowerUpgrade.Unsubscribe(upgradeToken_);
  castle_.Reset();
  upgradeToken_ = 0;
  AdsManager::OnRewardEvent.Unsubscribe(rewardToken_);
  rewardToken_ = 0;
}

void OpportunityRV::Show(const TowerSkillCardData& tower) {
  // Tested before shownAlready is set, so a moment without a video does not use up the battle's
  // single offer.
  if (!AdsManager::RVAvailable() || shownAlready) return;
  shownAlready = true;
  skillData = &tower;
  gameObject()->SetActive(true);
  if (button) button->SetInteractable(true);
  if (fillImage) fillImage->SetFillAmount(1);

  const SkillsManager* skills = SkillsManager::Instance();
  const int level = skills ? skills->GetCurrentSkillLevel(tower) : 0;
  platform::Debug::Log("Tower level: " + std::to_string(level));
  // Stars up to the level to be gained; that one blinks.
  for (size_t i = 0; i < stars.size(); ++i) {
    platform::Image* star = stars[i];
    if (!star) continue;
    star->gameObject()->SetActive(static_cast<int>(i) <= level + 1);
    platform::DOKill(star);
    star->SetColor(platform::Color::white());
  }
  // Levels and stars both count from 0: at level 1, stars 0 to 2 are shown and star 2 blinks. At
  // the top level the index falls past the list and nothing blinks.
  const int gained = level + 1;
  if (gained >= 0 && gained < static_cast<int>(stars.size()) && stars[gained])
    platform::DOFade(stars[gained], 0, kBlinkSeconds)
        .SetEase(platform::Ease::InOutQuad)
        .SetLoops(-1, platform::LoopType::Yoyo)
        .SetUpdate(true);
  if (towerImage) {
    // The level's picture; the card's icon when the level has none.
    std::shared_ptr<platform::Sprite> picture;
    if (level >= 0 && level < tower.MaxLevel()) picture = tower.levels[level].towerLevelImage.LoadForDrawing();
    if (!picture) picture = tower.towerIcon.LoadForDrawing();
    if (picture) towerImage->sprite = std::move(picture);
  }

  StopRoutine(countdown_);
  countdown_ = StartRoutine(_Countdown());
}

platform::Routine OpportunityRV::_Countdown() {
  float time = 0;
  while (time < duration) {
    time += platform::Time::deltaTime;
    // The ring empties as time passes: 7.5 s into a 30 s offer it is 0.75 full.
    if (fillImage) fillImage->SetFillAmount(duration > 0 ? 1 - time / duration : 0);
    co_await platform::NextFrame{};
  }
  // Cleared first so that Hide does not try to stop the routine it is being called from.
  countdown_ = {};
  Hide();  // its last step: deactivating the object ends this routine
}

void OpportunityRV::OnTowerUpgrade(const TowerSkillCardData* data) {
  if (!data || data != skillData) return;
  Hide();
}

void OpportunityRV::OnRewardEvent(const std::string& placement) {
  if (placement != placementName || !skillData) return;
  const TowerSkillCardData* card = skillData;
  Hide();
  // This object is hidden now: the delay runs on the manager, which outlives it.
  AdsManager* ads = AdsManager::Instance();
  // Captures the card, not this object, so the level is still granted once the offer is hidden. If
  // the manager is missing or inactive it runs at once instead of being delayed.
  auto levelUp = [card] {
    if (SkillsManager* skills = SkillsManager::Instance())
      skills->LevelUpSkill(*card);
    else
      platform::Debug::LogError("OpportunityRV: no skill draft to level the rewarded tower up");
  };
  if (ads && ads->isActiveAndEnabled())
    ads->DelayedAction(kRewardDelaySeconds, levelUp, true);
  else
    levelUp();
}

void OpportunityRV::Hide() {
  StopRoutine(countdown_);
  // The blink loops forever, so it has to be killed here rather than left to finish.
  for (platform::Image* star : stars)
    if (star) platform::DOKill(star);
  if (button) button->SetInteractable(false);
  gameObject()->SetActive(false);
}
