#pragma once
// TutorialData: one authored tutorial of content/tutorials.json. The kind names the behaviour
// that runs it (the nine guided tutorials); the texts are its text steps, in order.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/unique_id.h"

struct TutorialData {
  com::Velmo::Tools::UniqueID id;
  std::string kind;           // one of TutorialKinds()
  bool savesProgress = true;  // a checkpoint of the main chain
  std::vector<std::string> texts;
};

struct TutorialKind {
  std::string_view name;
  int texts;                                 // text steps the tutorial shows
  bool needsChainComplete;                   // waits for the whole main chain: only meaningful as an independent one
  std::array<std::string_view, 3> features;  // what completing it unlocks ("" past the last)
};

// The feature ids are those of progression/features/feature_ids.h.
inline constexpr std::array<TutorialKind, 9> kTutorialKinds = {{
    {"StartBattleTutorial", 0, false, {}},
    {"PickCardTutorial", 1, false, {}},
    {"TowerUpgradesTutorial", 6, false, {"towers"}},
    {"TalentsTutorial", 3, false, {"talents"}},
    {"DailyRewardTutorial", 3, false, {"daily_rewards", "shop", "battle_chest"}},
    {"HuntsTutorial", 4, true, {"bosses"}},
    {"MoveTowersTutorial", 2, false, {}},
    {"NukeTutorial", 2, false, {"nuke"}},
    {"ActiveTalentsTutorial", 2, true, {"active_talents"}},
}};

// Null when `name` is no kind.
inline const TutorialKind* FindTutorialKind(std::string_view name) {
  for (const TutorialKind& kind : kTutorialKinds)
    if (kind.name == name) return &kind;
  return nullptr;
}

// The features a kind unlocks, as texts (empty for an unknown kind); the same list for the run.
const std::vector<std::string>& TutorialKindFeatures(std::string_view kind);

// Empty when every "<" is closed by a ">" and every "<color" span by "</color>"; else what is wrong.
std::string CheckTutorialText(std::string_view text);
