#pragma once
// SkillsManager: the card draft of one battle. It keeps the cards taken so far with their levels,
// queues one card choice per battle level-up (and the first cards of the battle), decides which
// cards to offer, applies the picked card through the castle (a new tower, a tower level, a new or
// stronger passive), shows the taken cards in the HUD and reports picks and rerolls.
//
// The choice itself is the card screen (CardSelectionUI): the first queued command activates it;
// it deals through GetSkillOptions, hands the pick to SelectSkill and removes the command when it
// has closed. Only "has this tower card ever been offered" outlives the battle.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/routines/routine.h"
#include "toolkit/cached_references.h"

namespace platform {
class Image;
class Sprite;
}  // namespace platform
class SkillCardData;
class TowerSkillCardData;
class PassiveSkillCardData;
class PlayerCastle;

// One HUD (or card screen) slot showing a taken card.
struct SkillIcon {
  platform::GameObject* iconObject = nullptr;
  platform::Image* iconImage = nullptr;
};

class SkillsManager : public com::Velmo::Tools::CachedReferences {
 public:
  // A pending card choice. A finished command removes itself; nothing in the battle sets it.
  struct SkillSelectionCommand {
    bool executing = false;
    bool finished = false;
  };
  // The cards of one offer, in slot order.
  using Cards = std::vector<const SkillCardData*>;
  // Each card that was on offer → its shown level + 2 (1 for a card not taken yet).
  using OfferOptions = std::vector<std::pair<const SkillCardData*, int>>;

  // The scene's draft (found on first use; null when there is none).
  static SkillsManager* Instance();

  std::deque<SkillSelectionCommand> skillSelectionCommands;
  // The cards the player owns, taken from TowersManager on creation (left as set when not empty,
  // or when there is no TowersManager).
  std::vector<const TowerSkillCardData*> allTowers;
  std::vector<const PassiveSkillCardData*> allPassives;
  std::map<const SkillCardData*, int> currentSkills;  // card → its level index in this battle
  std::vector<SkillIcon> hudSkillIcons;
  int nonTowersSelectionsInARow = 0;
  int selectionsSoFar = 0;
  int rerollsLeft = 0;
  std::shared_ptr<platform::Sprite> towerBadge;
  std::shared_ptr<platform::Sprite> passiveBadge;
  // Seconds of scaled time before the rewarded-video tower level offer after a level-up to 2 or 3.
  float towerOfferDelay = 5;

  // Derived lists, in the order of allTowers / allPassives.
  std::vector<const TowerSkillCardData*> CurrentCastleTowers() const;
  std::vector<const PassiveSkillCardData*> CurrentPassives() const;
  std::vector<const TowerSkillCardData*> NewTowers() const;
  std::vector<const PassiveSkillCardData*> NewPassives() const;
  // The card's level in this battle, or −1 when it has not been taken.
  int GetCurrentSkillLevel(const SkillCardData& card) const;

  // Queues one choice, unless the battle's outcome is already decided.
  void AddSkillSelectionCommand();
  // Runs the first queued command (each frame).
  void ExecuteSkillSelectionCommand();
  // Drops the first command, if any (the card screen, once it has closed).
  void RemoveSkillSelectionCommand();

  // At most three cards; `tryToRemove` is the previous offer when rerolling. Empty when no card is
  // a candidate.
  Cards GetSkillOptions(bool onlyTowers, const Cards* tryToRemove = nullptr);
  std::vector<const TowerSkillCardData*> GetPossibleTowers(const Cards* tryToRemove = nullptr) const;
  std::vector<const PassiveSkillCardData*> GetPossiblePassives(const Cards* tryToRemove = nullptr) const;
  // The chance that an offer's draw is a tower card, from the fill ratios of the castle's towers
  // and passives (float division: a zero divisor gives NaN, which no comparison accepts).
  // `bothPools`: towers and passives are both on offer; `favourTowers`: the first battles, or two
  // offers in a row without a tower. Before the 0.33 floor.
  static float TowerShare(float towersFill, float passivesFill, bool onlyTowers, bool bothPools, bool favourTowers);

  // Records the pick (event, count), then LevelUpSkill.
  void SelectSkill(const SkillCardData& skillData, const OfferOptions& options, int rerolls);
  // Applies a card: a new tower or passive, or one level more of a taken one.
  void LevelUpSkill(const SkillCardData& skillData);
  void UpdateHUDSkills();
  // `rerollType` is "Free", "Gems" or "Video"; `options` the discarded offer.
  void SendRerollEvent(const std::string& rerollType, const Cards& options);
  // Debugging: raises the card's level `level` times (adding it at 0 when absent), HUD redrawn;
  // nothing changes on the castle.
  void ForceLevel(const SkillCardData& card, int level);

  PlayerCastle* Castle() const;

  // The battle's first cards: after 1 s, StartCard talent + 1 choices.
  platform::Routine _FirstCards();

  // Editable: rerollsLeft; callable: ForceLevel (one level more of the first owned tower card).
  void DescribeDebugMembers(::Velmo::DebugMembers& members) override;
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  bool loggedNoScreen_ = false;  // the missing card screen is reported once per battle
};
