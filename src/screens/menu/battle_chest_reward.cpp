/*
 * Turns level progress into claimable chests, pays them out and builds the widget that shows them.
 * The number waiting is not stored: it is the milestones reached minus the claimed count in Prefs.
 * UpdateButton sets text, colours, badge and pulse from that number, on enable and after a claim.
 * A press runs ClaimReward, which counts the claim, pays the wallet, saves once, shows the reward
 * text and refreshes the button.
 */
#include "screens/menu/battle_chest_reward.h"

#include <algorithm>
#include <string>

#include "content/asset_ref.h"
#include "content/world_data_scriptable.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/storage/prefs.h"
#include "platform/tween/transform_tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"
#include "progression/level_manager.h"
#include "progression/player_data.h"
#include "progression/state_journal.h"
#include "screens/effects/auto_rotator.h"
#include "screens/menu/notification_container.h"
#include "screens/menu/quick_shop_visuals.h"
#include "screens/palette.h"
#include "screens/ui_build.h"

using platform::Color;
using platform::Prefs;

namespace {

constexpr Color kGreyPicture{0.5f, 0.5f, 0.5f, 0.8f};
constexpr Color kGreyText{0.5f, 0.5f, 0.5f, 1};
constexpr float kPulseScale = 1.15f;
constexpr float kPulseSeconds = 1;

// The highest unlocked world with its index and current level index; null without progression.
const WorldDataScriptable* LastUnlocked(const LevelManager*& levels, int& u, int& l) {
  // Read u and l only when the result is not null: levels is set before the first check, and the
  // last return can leave u negative. A negative level index counts as no battle done.
  levels = LevelManager::Instance();
  if (!levels || levels->worlds.empty()) return nullptr;
  const WorldDataScriptable* world = levels->GetLastUnlockedWorld();
  if (!world) return nullptr;
  u = world->WorldIndex();
  l = std::max(0, world->GetActualLevelIndex());
  return u < 0 ? nullptr : world;
}

}  // namespace

int BattleChestReward::TotalRewardsUnlocked() const {
  const LevelManager* levels = nullptr;
  int u = 0, l = 0;
  if (!LastUnlocked(levels, u, l)) return 0;
  // Each world is divided on its own, so leftover battles do not carry over. With 13 battles done
  // in world index 2, after worlds of 20 and 12 levels, the total is 2 + 4 + 2 = 8, not 45 / 5 =
  // 9.
  int total = l / kBattlesPerReward;
  for (int w = 0; w < u && w < static_cast<int>(levels->worlds.size()); ++w)
    total += static_cast<int>(levels->worlds[w]->levels.size()) / kBattlesPerReward;
  return total;
}

int BattleChestReward::RewardsClaimed() const { return Prefs::GetInt(kClaimedKey, 0); }

// Goes below zero when more has been claimed than the progression now yields, as with no
// LevelManager, so callers test for above zero, not for non-zero.
int BattleChestReward::RewardsAvailable() const { return TotalRewardsUnlocked() - RewardsClaimed(); }

void BattleChestReward::UpdateText() {
  const int available = RewardsAvailable();
  if (available > 0) {
    if (buttonText) buttonText->SetText("Claim Reward");
    if (notificationText) notificationText->SetText(std::to_string(available));
    return;
  }
  const LevelManager* levels = nullptr;
  int u = 0, l = 0;
  const WorldDataScriptable* world = LastUnlocked(levels, u, l);
  if (!world) {
    if (buttonText) buttonText->SetText("");
    return;
  }
  // The next multiple of five above l: 7 gives 10, and 10 gives 15. If the world has only 12
  // levels, 15 is out of reach and the label moves on to battle 5 of another world.
  int battle = (l / kBattlesPerReward) * kBattlesPerReward + kBattlesPerReward;
  int worldIndex = u;
  if (static_cast<int>(world->levels.size()) < battle) {
    // This world has no milestone left: the next world's first one (the first world's after the last).
    battle = kBattlesPerReward;
    worldIndex = u + 1 < static_cast<int>(levels->worlds.size()) ? u + 1 : 0;
  }
  if (buttonText) buttonText->SetText("Battle " + std::to_string(worldIndex + 1) + "-" + std::to_string(battle));
}

void BattleChestReward::UpdateButton() {
  UpdateText();
  const bool available = RewardsAvailable() > 0;
  if (button) button->SetInteractable(available);
  if (shine) shine->SetActive(available);
  if (chestImage) {
    chestImage->greyscale = !available;
    chestImage->SetColor(available ? Color::white() : kGreyPicture);
  }
  if (buttonText) buttonText->SetColor(available ? Color::white() : kGreyText);
  if (notification) notification->SetActive(available);
  if (notificationContainer) {
    if (available)
      notificationContainer->ShowNotification();
    else
      notificationContainer->HideNotification();
  }
  platform::Transform* pulsed = button ? button->transform() : transform();
  if (!available) {
    // Kill first, then reset: the loop never ends by itself, and the chest would otherwise keep
    // the size it had when stopped.
    tween.Kill();
    pulsed->SetLocalScale({1, 1, 1});
  } else if (!tween.IsActive()) {
    // Started only when no pulse is running, so repeated refreshes do not make it jump. It swells
    // to 1.15 in one second and shrinks back in the next.
    tween = platform::DOScale(pulsed, kPulseScale, kPulseSeconds)
                .SetEase(platform::Ease::InOutSine)
                .SetLoops(-1, platform::LoopType::Yoyo)
                .handle();
  }
}

void BattleChestReward::ClaimReward() {
  if (RewardsAvailable() <= 0) return;
  PlaySFX(chestOpenSFX, false);
  const int claimed = RewardsClaimed() + 1;
  // The begin entry and the new count are journalled before Prefs changes, and the end and confirm
  // entries follow the save. Keep new steps between the two.
  StateJournal::Write("begin battle chest " + std::to_string(claimed));
  StateJournal::Key(kClaimedKey, claimed);
  Prefs::SetInt(kClaimedKey, claimed);
  PlayerData* wallet = PlayerData::Instance();
  ParticleRewardCurrency* burst = wardkeep::RewardParticlesOr(particles);
  platform::Transform* from = chestImage ? chestImage->transform() : transform();
  const std::string gold = CurrencyGlyph(CurrencyType::Gold);
  // claimed already counts this claim, so claims 5, 10 and 15 pay the big reward and those between
  // them plain gold.
  if (claimed % kBigClaimEvery != 0) {
    if (wallet) wallet->AddCurrency(CurrencyType::Gold, kGold);
    wardkeep::FlyReward(burst, from, CurrencyType::Gold, kGold);
    if (rewardText) rewardText->SetText("+" + std::to_string(kGold) + gold);
  } else {
    if (wallet) {
      wallet->AddCurrency(CurrencyType::Gems, kBigGems);
      wallet->AddCurrency(CurrencyType::Gold, kBigGold);
    }
    wardkeep::FlyReward(burst, from, CurrencyType::Gems, kBigGems);
    wardkeep::FlyReward(burst, from, CurrencyType::Gold, kBigGold);
    if (rewardText)
      rewardText->SetText("+" + std::to_string(kBigGems) + CurrencyGlyph(CurrencyType::Gems) + "\n+" +
                          std::to_string(kBigGold) + gold);
  }
  // The claim and its payment reach the disk in one save: a kill never keeps the claim alone.
  Prefs::Save();
  StateJournal::Write("end battle chest " + std::to_string(claimed));
  StateJournal::Write("confirm battle chest " + std::to_string(claimed));
  StartRewardText();
  UpdateButton();
}

void BattleChestReward::StartRewardText() {
  // A claim made while the last text is still showing restarts it. The scale and colour tweens are
  // separate from the routine that started them, hence the kills below.
  StopRoutine(_rewardTextRoutine);
  if (!rewardText) return;
  platform::DOKill(rewardText);
  platform::DOKill(rewardText->transform());
  _rewardTextRoutine = StartRoutine(_ShowRewardText());
}

platform::Routine BattleChestReward::_ShowRewardText() {
  platform::Text* text = rewardText;
  text->gameObject()->SetActive(true);
  text->transform()->SetLocalScale({0, 0, 1});
  // An earlier show ends with alpha 0, so the colour must be put back.
  text->SetColor(Color::white());
  platform::DOScale(text->transform(), 1.2f, 0.5f).SetEase(platform::Ease::OutBack);
  // One second covers the half-second growth and half a second at rest. The fade then takes 0.5
  // and the wait after it has the same length, so change both together; the whole show lasts 1.5
  // seconds.
  co_await platform::Seconds{1};
  platform::DOColor(text, {1, 1, 1, 0}, 0.5f);
  co_await platform::Seconds{0.5f};
  text->gameObject()->SetActive(false);
}

void BattleChestReward::Awake() {
  // Added once, and only if button is set by then, which is why the builder activates the object
  // last.
  if (button) button->onClick.AddListener([this] { ClaimReward(); });
}

void BattleChestReward::OnEnable() {
  if (rewardText) rewardText->gameObject()->SetActive(false);
  // The progression only moves between menu visits, but a page shown again costs one refresh.
  UpdateButton();
}

namespace wardkeep {

using namespace platform;

namespace {

constexpr Color kChestFallback{0.63f, 0.38f, 0.18f, 1};
constexpr Color kShineFallback{1, 0.9f, 0.5f, 0.35f};
constexpr Color kLabelFallback = palette::Night(0.88f);
constexpr Color kBadgeFallback{0.86f, 0.18f, 0.16f, 1};

}  // namespace

BattleChestReward* BuildBattleChestReward(Transform* page, Vector2 offset, Vector2 size) {
  const float w = size.x, h = size.y;
  // Child places and font sizes are fractions of size, so the widget scales as a whole; at 170 x
  // 220 the picture is 153 units square and the label 197.2 wide, past the root's edges.
  RectTransform* root = AddChildRect("BattleChestReward", page, offset, size);
  root->gameObject()->SetActive(false);
  auto* chest = root->gameObject()->AddComponent<BattleChestReward>();

  RectTransform* shine = AddChildRect("Shine", root, {0, h * 0.1f}, {w * 1.25f, w * 1.25f});
  AddArtImage(shine, "menu/battle/chest_shine", kShineFallback);
  shine->gameObject()->AddComponent<AutoRotator>()->rotationSpeed = 30;
  chest->shine = shine->gameObject();

  // The chest picture is what is pressed, and what pulses with it.
  RectTransform* picture = AddChildRect("Chest", root, {0, h * 0.1f}, {w * 0.9f, w * 0.9f});
  Image* face = nullptr;
  chest->button = AddArtButton(picture, "menu/battle/chest_closed", kChestFallback, Color::white(), &face);
  face->preserveAspect = true;
  chest->chestImage = face;

  RectTransform* label = AddChildRect("Label", root, {0, -h * 0.36f}, {w * 1.16f, h * 0.24f});
  AddArtImage(label, "menu/battle/chest_label", kLabelFallback);
  chest->buttonText =
      AddText(AddChildRect("Text", label, {0, 2}, {w * 1.1f, h * 0.22f}), "", h * 0.12f, Color::white(), true);
  chest->buttonText->wrapping = false;

  RectTransform* badge = AddChildRect("Badge", root, {w * 0.38f, h * 0.36f}, {h * 0.24f, h * 0.24f});
  AddArtImage(badge, "menu/battle/chest_badge", kBadgeFallback);
  chest->notificationText =
      AddText(AddChildRect("Count", badge, {0, 1}, {h * 0.22f, h * 0.2f}), "", h * 0.13f, Color::white(), true);
  chest->notification = badge->gameObject();
  auto* container = root->gameObject()->AddComponent<NotificationContainer>();
  // The same badge as in notification: UpdateButton drives both from one flag, so they agree.
  container->notificationObj = badge->gameObject();
  chest->notificationContainer = container;

  RectTransform* reward = AddChildRect("RewardText", root, {0, h * 0.68f}, {w * 1.8f, h * 0.6f});
  chest->rewardText = AddText(reward, "", h * 0.19f, Color::white(), true);
  reward->gameObject()->SetActive(false);

  chest->chestOpenSFX = ClipRef{"reward_item"}.Get();
  root->gameObject()->SetActive(true);
  return chest;
}

}  // namespace wardkeep
