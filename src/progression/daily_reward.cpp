/*
 * Runs the login calendar from the two dates and the per-day marks in Prefs. OnEnable and Open go
 * through LoadCalendar, which turns the stored values into the claimed flags of week1Drops,
 * restarts a finished week and fills the tiles, badge and button. A claim comes from the button by
 * way of ClaimActiveReward and OpenDay, or straight from a tile, and ends in ClaimReward, which
 * marks the day, pays it and saves. LoadCalendar has to run before a claim, because OpenDay relies
 * on the flags and the first-login date it leaves behind.
 */
#include "progression/daily_reward.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>

#include "content/chest_data.h"
#include "screens/chest/chest.h"
#include "content/content_database.h"
#include "content/item_data.h"
#include "content/tower_skill_card_data.h"
#include "platform/audio/haptics.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/storage/prefs.h"
#include "platform/tween/ease.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "progression/daily_reward_element.h"
#include "progression/player_data.h"
#include "progression/state_journal.h"
#include "progression/towers_manager.h"
#include "screens/effects/particle_reward_currency.h"
#include "screens/menu/notification_container.h"

using platform::Debug;
using platform::Prefs;

// The whole text has to be a number: trailing characters leave `at` short of `end` and empty text
// is a parse error, so "12x" and "" both end as nullopt, just like a count that TryFromTicks
// refuses.
std::optional<DailyReward::TimePoint> DailyReward::StoredDate(const char* key) {
  if (!Prefs::HasKey(key)) return std::nullopt;
  const std::string text = Prefs::GetString(key);
  int64_t ticks = 0;
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, ticks);
  std::optional<TimePoint> moment;
  if (error == std::errc() && at == end) moment = WorldTimeAPI::TryFromTicks(ticks);
  if (!moment)
    Debug::LogError("DailyReward: \"" + std::string(key) + "\" holds \"" + text +
                    "\", not a date tick count; it is treated as absent");
  return moment;
}

void DailyReward::StoreDate(const char* key, TimePoint t) {
  Prefs::SetString(key, std::to_string(WorldTimeAPI::ToTicks(t)));
}

int DailyReward::WholeDaysBetween(TimePoint from, TimePoint to) {
  // In whole seconds: the clock's own ticks would overflow for dates centuries apart (a corrupt
  // stored date), and such a date must still count as far in the past.
  using std::chrono::seconds;
  const int64_t elapsed = std::chrono::floor<seconds>(to.time_since_epoch()).count() -
                          std::chrono::floor<seconds>(from.time_since_epoch()).count();
  // 86399 seconds give 0 and 90000 give 1. A `from` later than `to`, as after the clock is set
  // back, also gives 0, so a last claim in the future keeps the calendar closed. The cap comes
  // before the cast so that the count fits an int.
  return elapsed <= 0 ? 0 : static_cast<int>(std::min<int64_t>(elapsed / 86400, INT32_MAX));
}

void DailyReward::OnEnable() {
  if (_started) return;
  _started = true;
  // Has to come before LoadCalendar, which takes the number of days from week1Drops.
  if (week1Drops.empty()) week1Drops = ContentDatabase::Instance().week1Drops;
  LoadCalendar();
  if (claimButton) {
    claimButton->onClick.RemoveAllListeners();
    claimButton->onClick.AddListener([this] { ClaimActiveReward(); });
  }
}

void DailyReward::LoadCalendar() {
  const TimePoint now = WorldTimeAPI::Now();
  std::optional<TimePoint> firstLogin = StoredDate(kFirstLoginKey);
  // A first visit, or an unreadable date, starts the week now; sinceStart is then 0 and only day 0
  // can be open.
  if (!firstLogin) {
    StoreDate(kFirstLoginKey, now);
    firstLogin = now;
  }
  const int dayCount = static_cast<int>(week1Drops.size());
  for (int i = 0; i < dayCount; ++i) week1Drops[i].claimed = Prefs::GetInt(DropKey(i), 0) == 1;

  int sinceStart = WholeDaysBetween(*firstLogin, now);
  const std::optional<TimePoint> lastClaim = StoredDate(kLastClaimedKey);
  // -1 stands for no claim on record and must stay distinct from 0, a claim less than a day old,
  // which closes every day below.
  int sinceClaim = lastClaim ? WholeDaysBetween(*lastClaim, now) : -1;

  // A week begun 7 whole days ago whose last day was claimed 1 day ago restarts. If that claim is
  // less than a day old, sinceClaim is 0 and the finished week stays up. The dayCount test keeps
  // back() off an empty vector.
  if (dayCount > 0 && sinceStart > 6 && sinceClaim > 0 && week1Drops.back().claimed) {
    for (int i = 0; i < dayCount; ++i) {
      week1Drops[i].claimed = false;
      StateJournal::Unset(DropKey(i));
      Prefs::DeleteKey(DropKey(i));
    }
    StoreDate(kFirstLoginKey, now);
    StateJournal::Unset(kLastClaimedKey);
    Prefs::DeleteKey(kLastClaimedKey);
    // The locals must match the new week, so that the loop below opens day 0 on this same visit.
    sinceStart = 0;
    sinceClaim = -1;
  }
  Prefs::Save();

  UpdateClaimButtonState(false);
  if (notificationContainer) notificationContainer->HideNotification();

  if (dailyRewardElements.size() != week1Drops.size())
    Debug::LogError("DailyReward: " + std::to_string(dailyRewardElements.size()) + " tiles for " +
                    std::to_string(dayCount) + " days; only the days with a tile show");
  for (int i = 0; i < dayCount; ++i) {
    // With sinceStart 3, days 0 and 1 claimed and sinceClaim 1, `open` is true for days 0, 1 and 2
    // and false for day 3, whose predecessor is unclaimed. A claimed day can thus be open, so the
    // claimed flag is tested separately below and in the tile.
    const bool open = sinceStart >= i && (i == 0 || week1Drops[i - 1].claimed) && sinceClaim != 0;
    // InitializeReward keeps the address of the drop, so week1Drops must not be resized while the
    // tiles still refer to it.
    if (i < static_cast<int>(dailyRewardElements.size()) && dailyRewardElements[i])
      dailyRewardElements[i]->InitializeReward(week1Drops[i], *this, i, open);
    if (open && !week1Drops[i].claimed) {
      UpdateClaimButtonState(true);
      if (notificationContainer) notificationContainer->ShowNotification();
    }
  }
}

int DailyReward::OpenDay() const {
  const TimePoint now = WorldTimeAPI::Now();
  const std::optional<TimePoint> firstLogin = StoredDate(kFirstLoginKey);
  if (!firstLogin) return -1;
  // At most one claim per whole day, whoever asks.
  if (const std::optional<TimePoint> lastClaim = StoredDate(kLastClaimedKey);
      lastClaim && WholeDaysBetween(*lastClaim, now) == 0)
    return -1;
  const int sinceStart = WholeDaysBetween(*firstLogin, now);
  // With sinceStart 3 and days 0 and 1 claimed this returns 2; with sinceStart 1 it returns -1,
  // since day 2 is not due yet.
  for (int i = 0; i < static_cast<int>(week1Drops.size()) && i <= sinceStart; ++i)
    if (!week1Drops[i].claimed) return i;
  return -1;
}

void DailyReward::ClaimActiveReward() {
  const int day = OpenDay();
  if (day < 0) return;
  // ClaimReward needs a tile to update, so a day without one is turned away before anything is
  // marked or paid.
  if (day >= static_cast<int>(dailyRewardElements.size()) || !dailyRewardElements[day]) {
    Debug::LogError("DailyReward: day " + std::to_string(day + 1) + " has no tile to claim");
    return;
  }
  ClaimReward(day, *dailyRewardElements[day]);
}

// Checks only that the index exists. That the day is open is settled by the callers:
// ClaimActiveReward through OpenDay, a tile through its own claimeable and blocked flags.
void DailyReward::ClaimReward(int rewardIndex, DailyRewardElement& element) {
  if (rewardIndex < 0 || rewardIndex >= static_cast<int>(week1Drops.size())) {
    Debug::LogError("DailyReward: no day " + std::to_string(rewardIndex + 1) + " to claim");
    return;
  }
  DailyRewardDrop& drop = week1Drops[rewardIndex];
  // The claim is marked before anything is paid: a payment that saves on its own (a chest's
  // items) then carries the claim with it, and a kill can never keep the pay and lose the claim.
  StateJournal::Write("begin calendar " + std::to_string(rewardIndex + 1));
  // The key counts from 0 and the journal's day number from 1: index 2 writes "Week1Drop2" between
  // "begin calendar 3" and "end calendar 3". Each value goes to the journal before the store.
  StateJournal::Key(DropKey(rewardIndex), 1);
  Prefs::SetInt(DropKey(rewardIndex), 1);
  // Read once so that the journal and the store get the same tick count.
  const TimePoint claimedAt = WorldTimeAPI::Now();
  StateJournal::Key(kLastClaimedKey, std::to_string(WorldTimeAPI::ToTicks(claimedAt)));
  StoreDate(kLastClaimedKey, claimedAt);
  platform::Haptics::PlayPreset(platform::HapticPreset::LightImpact);
  const std::string day = "day " + std::to_string(rewardIndex + 1);
  switch (drop.rewardType) {
    case DailyRewardType::chest:
      if (!drop.chestPrefab) {
        Debug::LogError("DailyReward: the chest of " + day + " has no chest template; nothing is paid");
        break;
      }
      // The chest pays the moment it is made; its screen then shows what it paid.
      if (Chest* chest = wardkeep::CreateChest(*drop.chestPrefab))
        lastChestPayout = chest->payout;
      else
        lastChestPayout = {};
      for (const ChestPayout::TowerPoints& t : lastChestPayout.towers)
        Debug::Log("DailyReward: the chest of " + day + " paid " + std::to_string(t.points) + " experience to " +
                   t.tower->skillName);
      for (const Item* item : lastChestPayout.items)
        Debug::Log("DailyReward: the chest of " + day + " paid the item " + item->data.itemName);
      break;
    case DailyRewardType::towerExp: {
      TowersManager* towers = TowersManager::Instance();
      if (!drop.towerSkillCardData || !towers)
        Debug::LogError("DailyReward: the tower experience of " + day + " has no tower to go to; nothing is paid");
      else
        towers->AddExp(drop.towerSkillCardData->skillID, drop.rewardAmount);
      break;
    }
    case DailyRewardType::currency:
      if (PlayerData* player = PlayerData::Instance()) {
        player->AddCurrency(drop.currencyType, drop.rewardAmount);
        if (particleRewardCurrency) {
          const platform::Vector3 from =
              particleRewardCurrency->transform()->InverseTransformPoint(element.transform()->position());
          particleRewardCurrency->InitializeReward(drop.rewardAmount, drop.currencyType, from);
        }
      } else {
        Debug::LogError("DailyReward: no wallet to pay the currency of " + day + " into");
      }
      break;
    case DailyRewardType::item:
      // The item days of the calendar are shown and claimed but hand nothing out.
      Debug::LogWarning("DailyReward: " + day + " is an item reward, which pays nothing");
      break;
  }
  if (drop.rewardType != DailyRewardType::chest) PlaySFX(rewardSFX, false);

  element.SetClaimed();
  drop.claimed = true;
  Prefs::Save();
  StateJournal::Write("end calendar " + std::to_string(rewardIndex + 1));
  StateJournal::Write("confirm calendar " + std::to_string(rewardIndex + 1));
  // No further day can be open now, because the claim just stored is less than a day old.
  if (notificationContainer) notificationContainer->HideNotification();
  UpdateClaimButtonState(false);
}

void DailyReward::UpdateClaimButtonState(bool value) {
  if (claimButton) claimButton->SetInteractable(value);
  if (claimButtonText) claimButtonText->SetText(value ? "Claim Reward" : "Come Back Tomorrow");
}

void DailyReward::Open() {
  platform::GameObject* shown = panel ? panel : (panelTransform ? panelTransform->gameObject() : nullptr);
  // Shown before the reload, so that tiles inside the panel are active and can start cycling while
  // they are filled.
  if (shown) shown->SetActive(true);
  LoadCalendar();
  if (!panelTransform) return;
  const auto& children = panelTransform->children();
  for (size_t i = 1; i < children.size(); ++i) {
    platform::Transform* child = children[i];
    // Ends a tween left from an earlier Open, which would otherwise go on changing the same scale.
    platform::DOKill(child);
    child->SetLocalScale({0, 0, 0});
    // The delay staggers the children: child 1 starts at once, child 2 after 0.1 s and child 7
    // after 0.6 s, so child 7 is done at 0.85 s.
    platform::DOScale(child, 1.0f, 0.25f).SetEase(platform::Ease::OutBack).SetDelay(0.1f * static_cast<float>(i - 1));
  }
}

bool DailyReward::PanelShown() const {
  const platform::GameObject* shown = panel ? panel : (panelTransform ? panelTransform->gameObject() : nullptr);
  // An active panel under an inactive parent counts as not shown.
  return shown && shown->activeInHierarchy();
}

void DailyReward::Close() {
  platform::GameObject* shown = panel ? panel : (panelTransform ? panelTransform->gameObject() : nullptr);
  if (shown) shown->SetActive(false);
}
