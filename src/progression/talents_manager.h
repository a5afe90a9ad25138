#pragma once
// TalentsManager: the two talent lines (small and big) bought strictly in order with gold, how
// many entries of each are bought, and the sum of the bought values per TalentEffect.
//
// Gating, with S small and B big entries bought: small entry n is hidden while n > S or
// B < (n + 3) / 4; big entry n is hidden while n > B or S < 4 × n. The entry at position S (or B)
// that is not hidden is the one that can be bought next.
//
// One live instance for the whole run (created in the first scene, survives scene loads, a later
// duplicate destroys itself). The lines may be set on an inactive object before its Awake; if
// left empty they are filled from the content database.
#include <functional>
#include <vector>

#include "platform/core/game_object.h"

struct TalentData;
enum class TalentEffect : int;

class TalentsManager : public platform::Behaviour {
 public:
  // The live instance, found in the loaded scenes (inactive objects included) on first use.
  static TalentsManager* Instance();

  // The lines in buying order; an entry may repeat (each occurrence is one more level). Not owned.
  std::vector<const TalentData*> smallTalents;
  std::vector<const TalentData*> bigTalents;

  // Sum of valuePerLevel over the bought entries of both lines with that effect.
  float GetTalentValue(TalentEffect type) const;

  int SmallTalentsUnlocked() const { return smallTalentsUnlocked; }
  int BigTalentsUnlocked() const { return bigTalentsUnlocked; }
  // Writing stores the key at once.
  void SetSmallTalentsUnlocked(int value);
  void SetBigTalentsUnlocked(int value);

  // Prices in gold by position in the line.
  static int SmallTalentPrice(int position);
  static int BigTalentPrice(int position);
  // Gating of one entry against the bought counts.
  static bool SmallTalentHidden(int position, int smallUnlocked, int bigUnlocked);
  static bool BigTalentHidden(int position, int smallUnlocked, int bigUnlocked);
  bool SmallTalentHidden(int position) const;
  bool BigTalentHidden(int position) const;
  // The next entry of a line exists and is not hidden.
  bool CanBuySmallTalent() const;
  bool CanBuyBigTalent() const;
  // Buys the next entry of a line: pays its price through the wallet's SpendGold (with too
  // little gold the quick shop for gold opens and nothing changes), logs the talent-upgrade
  // event and counts it bought; `onBought` then runs. True when it was bought. An entry that is
  // hidden or past the end of the line, or a missing wallet, logs an error and buys nothing.
  bool BuyNextTalent(bool bigLine, std::function<void()> onBought = {});

  void Awake() override;
  void OnDestroy() override;

 private:
  int smallTalentsUnlocked = 0;
  int bigTalentsUnlocked = 0;
};
