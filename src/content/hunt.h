#pragma once
// Hunt: a boss hunt of a world, played on its own level; its identity is that level's levelID.
// Stars (victories), unlocking and the admission fee's payment ask LevelManager and PlayerData.
#include <string>
#include <vector>

#include "content/asset_ref.h"
#include "content/currency_type.h"

namespace com::Velmo::Tools {
class UniqueID;
}
class LevelDataScriptable;
class WorldDataScriptable;

struct Hunt {
  std::string bossName;
  SpriteRef bossIcon;
  std::vector<SpriteRef> enemyIcons;
  std::string bossDescription;
  const LevelDataScriptable* huntLevelData = nullptr;  // never null once loaded
  int bossAdmissionFee = 1;
  CurrencyType admissionCurrency = CurrencyType::BossModeTicket;
  int gemsReward = 0;
  ClipRef music;

  const com::Velmo::Tools::UniqueID& HuntID() const;
  const WorldDataScriptable* WorldData() const;
  int StarsCompleted() const;
  void SetStarsCompleted(int stars) const;
  bool Unlocked() const;
  bool PreviousHuntUnlocked() const;
  bool PreviousHuntCompleted() const;

  // The fee doubles once the hunt has more than 2 stars.
  int ActualBossAdmissionFee() const { return ActualBossAdmissionFee(StarsCompleted()); }
  int ActualBossAdmissionFee(int stars) const;
  // gemsReward + 25 × stars clamped to 0..2.
  int GetActualGemsReward(int stars) const;
  // The gems asked when the admission currency is short.
  int AlternativeAdmissionFee() const { return AlternativeAdmissionFee(StarsCompleted()); }
  int AlternativeAdmissionFee(int stars) const;
  bool CanPayAdmissionFee() const;
  bool CanPayAlternativeAdmissionFee() const;
  bool CanStart() const;
};
