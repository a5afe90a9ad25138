/*
 * Combines a hunt's authored numbers with progress kept by LevelManager and PlayerData. The hunt
 * stores no stars itself: the fee methods without arguments read them through StarsCompleted and
 * pass them to the overloads that do the arithmetic. Without a manager or player instance the
 * world is null and the unlock and payment checks are false, so CanStart is false too.
 */
#include "content/hunt.h"

#include <algorithm>

#include "content/level_data_scriptable.h"
#include "progression/level_manager.h"
#include "progression/player_data.h"
#include "toolkit/unique_id.h"

const com::Velmo::Tools::UniqueID& Hunt::HuntID() const {
  // A hunt without a level (never loaded so) answers an id that matches nothing.
  static const com::Velmo::Tools::UniqueID none{com::Velmo::Tools::UniqueID::Empty};
  return huntLevelData ? huntLevelData->levelID : none;
}

const WorldDataScriptable* Hunt::WorldData() const {
  LevelManager* levels = LevelManager::Instance();
  return levels ? levels->GetWorldByHunt(HuntID()) : nullptr;
}

int Hunt::StarsCompleted() const { return LevelManager::GetHuntStarsCompleted(*this); }

void Hunt::SetStarsCompleted(int stars) const { LevelManager::SetHuntStarsCompleted(*this, stars); }

bool Hunt::Unlocked() const {
  LevelManager* levels = LevelManager::Instance();
  return levels && levels->HuntUnlocked(*this);
}

bool Hunt::PreviousHuntUnlocked() const {
  LevelManager* levels = LevelManager::Instance();
  return levels && levels->PreviousHuntUnlocked(*this);
}

bool Hunt::PreviousHuntCompleted() const {
  LevelManager* levels = LevelManager::Instance();
  return levels && levels->PreviousHuntCompleted(*this);
}

int Hunt::ActualBossAdmissionFee(int stars) const { return stars > 2 ? bossAdmissionFee * 2 : bossAdmissionFee; }

int Hunt::GetActualGemsReward(int stars) const { return gemsReward + 25 * std::clamp(stars, 0, 2); }

// With bossAdmissionFee 1 and gemsReward 100, 2 stars ask 1 × 50 = 50 gems and 3 stars ask 100 +
// 25 × 2 = 150; the doubled fee never enters here.
int Hunt::AlternativeAdmissionFee(int stars) const {
  return stars > 2 ? GetActualGemsReward(stars) : ActualBossAdmissionFee(stars) * 50;
}

bool Hunt::CanPayAdmissionFee() const {
  PlayerData* player = PlayerData::Instance();
  return player && player->HasEnoughCurrency(admissionCurrency, ActualBossAdmissionFee());
}

bool Hunt::CanPayAlternativeAdmissionFee() const {
  PlayerData* player = PlayerData::Instance();
  return player && player->HasEnoughCurrency(CurrencyType::Gems, AlternativeAdmissionFee());
}

// Only checks, charging nothing; gems are considered when the admission currency falls short.
bool Hunt::CanStart() const { return Unlocked() && (CanPayAdmissionFee() || CanPayAlternativeAdmissionFee()); }
