/*
 * Draws one day's tile and turns a tap into a claim. InitializeReward wipes what the previous fill
 * left, picks the currency or the tower display for the reward, and then applies the claimed and
 * claimable looks on top. For a tower-experience chest it also arms a routine that steps through
 * the towers, which OnEnable and OnDisable start and stop with the tile. Clicked hands the tile to
 * its DailyReward, which answers with SetClaimed.
 */
#include "progression/daily_reward_element.h"

#include <string>

#include "content/chest_data.h"
#include "content/daily_reward_drop.h"
#include "content/tower_skill_card_data.h"
#include "platform/core/game_object.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/daily_reward.h"
#include "progression/towers_manager.h"
#include "screens/end_game_reward.h"

namespace {
void SetActive(platform::GameObject* go, bool value) {
  if (go) go->SetActive(value);
}
std::string DayTitle(int index) { return "Day " + std::to_string(index + 1); }
}  // namespace

void DailyRewardElement::InitializeReward(const DailyRewardDrop& newDrop, DailyReward& owner, int newIndex,
                                          bool newClaimeable) {
  drop = &newDrop;
  dailyReward = &owner;
  index = newIndex;
  claimeable = newClaimeable;
  blocked = false;
  // Has to end here: the routine does not test randomRewardArmed again after its wait, so one left
  // running could still put a tower on a tile refilled with another reward.
  StopCycling();
  randomRewardArmed = false;
  _shownTower = nullptr;
  if (title) {
    title->SetText(DayTitle(index));
    title->SetColor(platform::Color::white());
  }
  if (background) background->SetColor(platform::Color::white());

  // A chest borrows one of the two displays: the tower one when its template has towersExp, else
  // the currency one. Without a template the chest tests select neither.
  const bool showCurrency = newDrop.Currency() || (newDrop.rewardType == DailyRewardType::chest &&
                                                   newDrop.chestPrefab && !newDrop.chestPrefab->towersExp);
  const bool showTower = newDrop.TowerExp() || (newDrop.rewardType == DailyRewardType::chest && newDrop.chestPrefab &&
                                                newDrop.chestPrefab->towersExp);
  SetActive(currencyRewardObj, showCurrency);
  if (towerOffer) towerOffer->gameObject()->SetActive(showTower);

  switch (newDrop.rewardType) {
    case DailyRewardType::currency: {
      if (currencyRewardAmountTxt) currencyRewardAmountTxt->SetText("x" + std::to_string(newDrop.rewardAmount));
      std::shared_ptr<platform::Sprite> picture;
      bool known = true;
      switch (newDrop.currencyType) {
        case CurrencyType::Gold:
          picture = goldSprite;
          break;
        case CurrencyType::Gems:
          picture = gemsSprite;
          break;
        case CurrencyType::SilverKey:
          picture = silver_keySprite;
          break;
        case CurrencyType::GoldenKey:
          picture = golden_keySprite;
          break;
        case CurrencyType::BossModeTicket:
          picture = boss_ticketSprite;
          break;
        case CurrencyType::FortuneTicket:
          picture = roulette_ticketSprite;
          break;
        default:
          known = false;  // other currencies keep the present picture
      }
      // An unset sprite, like an unlisted currency, leaves the present picture in place; the
      // amount above is updated either way.
      if (known && currencyRewardSprite && picture) currencyRewardSprite->sprite = picture;
      break;
    }
    case DailyRewardType::chest:
      if (!newDrop.chestPrefab) break;
      if (newDrop.chestPrefab->towersExp) {
        // Tease the random tower the chest pays to.
        randomRewardType = GameRewardType::TowerXP;
        randomRewardAmount = newDrop.chestPrefab->rewardAmount;
        // Set before StartCyclingIfArmed, which does nothing otherwise. On an inactive tile the
        // flag waits for OnEnable to start the routine.
        randomRewardArmed = true;
        TowersManager* towers = TowersManager::Instance();
        const bool any = towers && !towers->UnlockedTowers().empty();
        ShowTower(any ? &towers->UnlockedTowers().front()->skillID : nullptr, randomRewardAmount);
        StartCyclingIfArmed();
      } else {
        // A gear chest pays items, not tower experience: its tile shows the chest and its item count.
        if (currencyRewardSprite) {
          if (auto picture = newDrop.chestPrefab->chestSprite.LoadForDrawing()) currencyRewardSprite->sprite = picture;
        }
        if (currencyRewardAmountTxt)
          currencyRewardAmountTxt->SetText("x" + std::to_string(newDrop.chestPrefab->rewardAmount));
      }
      break;
    case DailyRewardType::towerExp:
      ShowTower(newDrop.towerSkillCardData ? &newDrop.towerSkillCardData->skillID : nullptr, newDrop.rewardAmount);
      break;
    case DailyRewardType::item:
      break;
  }

  if (newDrop.claimed) blocked = true;
  SetActive(blockedObj, blocked);
  // A day claimed earlier can arrive with newClaimeable true, so blocked has the last word: such a
  // tile keeps its white "Day 1" title.
  if (claimeable && !blocked) {
    if (background) background->SetColor(kClaimableColor);
    if (title) {
      title->SetText("CLAIM");
      title->SetColor(kClaimableColor);
    }
  }
}

void DailyRewardElement::Clicked() {
  // After a claim SetClaimed has set blocked, so a second tap stops here.
  if (!claimeable || blocked || !dailyReward) return;
  dailyReward->ClaimReward(index, *this);
}

void DailyRewardElement::SetClaimed() {
  blocked = true;
  claimeable = false;
  SetActive(blockedObj, true);
  if (background) background->SetColor(platform::Color::white());
  if (title) {
    title->SetText(DayTitle(index));
    title->SetColor(platform::Color::white());
  }
}

void DailyRewardElement::ShowTower(const com::Velmo::Tools::UniqueID* tower, int amount) {
  // Kept even without a towerOffer, because _CycleTowers steps on from it.
  _shownTower = tower;
  if (!towerOffer) return;
  GameReward reward;
  reward.rewardType = GameRewardType::TowerXP;
  reward.amount = amount;
  reward.towerID = tower;
  towerOffer->LoadData(reward);
  if (towerOffer->amountTxt) towerOffer->amountTxt->SetText("x" + std::to_string(amount));
}

void DailyRewardElement::StopCycling() { StopRoutine(_cycleRoutine); }

void DailyRewardElement::StartCyclingIfArmed() {
  // Both InitializeReward and OnEnable come here, so the IsRunning test keeps a tile to one
  // routine.
  if (!randomRewardArmed || !isActiveAndEnabled() || platform::RoutineScheduler::IsRunning(_cycleRoutine)) return;
  _cycleRoutine = StartRoutine(_CycleTowers());
}

platform::Routine DailyRewardElement::_CycleTowers() {
  while (randomRewardArmed) {
    // Waiting first leaves the tower just shown up for its 0.1 s, and makes the `continue` below
    // wait again instead of spinning.
    co_await platform::Seconds{0.1};
    TowersManager* towers = TowersManager::Instance();
    if (!towers) continue;
    // With nothing shown the cycle starts from the first unlocked tower, so a tile that began
    // empty fills once a tower is unlocked.
    const com::Velmo::Tools::UniqueID* next =
        _shownTower ? towers->GetNextTowerID(*_shownTower, true)
                    : (towers->UnlockedTowers().empty() ? nullptr : &towers->UnlockedTowers().front()->skillID);
    ShowTower(next, randomRewardAmount);
  }
}

void DailyRewardElement::OnEnable() { StartCyclingIfArmed(); }

// randomRewardArmed and _shownTower are kept, so the next OnEnable resumes from the tower last
// shown.
void DailyRewardElement::OnDisable() { StopCycling(); }
