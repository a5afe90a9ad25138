#pragma once
// HuntsTutorial: an independent tutorial (it waits for the whole main chain). Once the first
// world's fifteenth battle is reached it unlocks the hunts, leads the player to the hunts page,
// the first hunt's banner, the pop-up's ticket counter and start button, and ends on starting the
// hunt. So that this last press succeeds, the wallet is topped up at the start to exactly one
// admission of the first world's first hunt when it holds less.
//
// Every step waits on the invisible button, so the autoplay bot follows it with the base
// PerformHighlightedAction.
#include <string>
#include <vector>

#include "tutorials/guided_tutorial.h"

class HuntBannerUI;
class HuntsTab;
struct Hunt;

class HuntsTutorial : public GuidedTutorial {
 public:
  static constexpr int kRequiredBattle = 14;  // first uncompleted battle of the first world, at least
  static constexpr float kStepPause = 0.5f;   // scaled seconds
  static constexpr float kDim = 0.9f;
  static constexpr float kCounterDim = 0.96f;
  static constexpr float kHuntsButtonTurn = 220;
  static constexpr platform::Vector2 kHuntsButtonMargin{100, 70};
  static constexpr platform::Vector2 kMargin{100, 100};
  static constexpr platform::Vector2 kWholeScreen{100000, 100000};

  platform::Button* huntsButton = nullptr;  // the bottom bar's hunts button
  HuntsTab* huntsTab = nullptr;
  HuntBannerUI* firstHuntBanner = nullptr;
  platform::RectTransform* ticketCount = nullptr;  // the free-ticket timer's holder
  platform::Button* startHuntButton = nullptr;     // the hunt pop-up's
  // The two rings are GuidedTutorial's `circle` (the first) and `circle2`.

  const std::vector<std::string>& FeaturesUnlocked() const override;
  bool CanStartTutorial() override;
  void StartTutorial() override;

  // The first world's first hunt; null (no error) when there is none.
  static const Hunt* FirstHunt();
  // Adds admission currency to the wallet up to one admission of `hunt` (its fee, doubled above 2
  // stars) when it holds less; returns how much was added.
  static int TopUpAdmission(const Hunt& hunt);

  void Awake() override;

 private:
  platform::Routine _Steps();
  // Background clear, pointer, rings, invisible button and texts hidden, then a pause.
  platform::Routine _CleanUp();
  void HideInvisibleButton();
};
