#pragma once
// EndGameCanvas: the screen that closes every battle, won or lost. The battle controller makes it
// from its template and calls Show once. The screen pays the rewards decided here (tower
// experience for a win; gems for a won hunt or the first win of a difficult battle), lists every
// reward as a tile (gold, then tower experience, then gems), offers one rewarded video that pays
// the battle's gold a second time, and returns to "MenuScene". All its timing is real time, so it
// runs while the game is paused.
#include <vector>

#include "content/game_reward.h"
#include "platform/core/event.h"
#include "platform/core/prefab.h"
#include "platform/routines/routine.h"
#include "toolkit/cached_references.h"

namespace platform {
class Text;
class Button;
class CanvasGroup;
struct AudioClip;
}  // namespace platform
class EndGameReward;

class EndGameCanvas : public com::Velmo::Tools::CachedReferences {
 public:
  // The most towers that receive experience from one battle.
  static constexpr int kMaxTowersRewarded = 4;
  // Gems of the first win of a difficult battle.
  static constexpr int kDifficultFirstWinGems = 30;
  static constexpr const char* kVideoPlacement = "RV_EndLevelEarning";

  // Set on the template; any may be null.
  platform::Prefab endGameRewardObj;  // builds an object carrying an EndGameReward
  platform::CanvasGroup* canvasGroup = nullptr;
  platform::GameObject* topVictory = nullptr;
  platform::GameObject* topDefeat = nullptr;
  platform::Text* infoTextVictory = nullptr;
  platform::Text* infoTextDefeat = nullptr;
  platform::Transform* topPivot = nullptr;
  platform::Transform* rewardsPanel = nullptr;
  platform::Transform* rewardsPivot = nullptr;
  platform::GameObject* backgroundVictory = nullptr;
  platform::GameObject* backgroundDefeat = nullptr;
  platform::Button* menuBtn = nullptr;
  platform::Button* extraRewardBtn = nullptr;
  platform::Prefab closeEffect;
  const platform::AudioClip* victoryFanfare = nullptr;
  const platform::AudioClip* defeatFanfare = nullptr;
  const platform::AudioClip* itemSFX = nullptr;
  platform::GameObject* loseLifeIndicator = nullptr;

  bool shown = false;
  bool victory = false;
  // Every reward of the battle in tile order, filled by Show.
  std::vector<GameReward> rewardList;
  // The tiles made so far by the show routine, in list order.
  std::vector<EndGameReward*> rewardTiles;
  // The show routine has ended (the buttons are up).
  bool showFinished = false;
  // The video offer was decided and shown.
  bool videoOffered = false;

  // Raised once per Show with the outcome (the headless runner listens).
  static inline platform::Event<bool> OnShown;

  // The open end screen of the scene, or null.
  static EndGameCanvas* Current();

  // Fills and pays the rewards and starts the show routine; `rewards` come first in the list. A
  // screen is shown once: a second call is logged and ignored.
  void Show(bool victory, const std::vector<GameReward>& rewards);
  // `amount` points of tower experience, one at a time, over at most kMaxTowersRewarded of the
  // castle's towers, listed and paid at once.
  void AddTowersXPRewards(int amount);
  // Bound to menuBtn: the button sound, the closing transition, and "MenuScene" 0.2 s (real time)
  // later. Only the first call leaves.
  void ReturnToMenu();
  // The double-earnings video's reward: every pause reason removed, both buttons hidden, the
  // battle's gold paid once more (once per screen: a second call does nothing), the gold tile's
  // marker shown, and the menu 2 s (real time) later.
  void ClickedDoubleReward();
  // Whether the video is offered now: on a win, with a video available, past the first battles
  // (highest unlocked world above 0, or its actual level above 1).
  bool VideoOfferAllowed() const;

  // e(x) = 1 + 2.70158 (x − 1)³ + 1.70158 (x − 1)²: the buttons' grow curve.
  static float ButtonEase(float x);

  void Awake() override;
  void OnDestroy() override;

 private:
  platform::Routine _ShowRoutine();
  platform::Routine _ButtonRoutine(float targetScale, float duration, bool showOffer);
  static platform::Routine _GrowButton(platform::Transform* button, float targetScale, float duration);

  bool doubleRewardPaid_ = false;
  bool leaving_ = false;
  static inline platform::Ref<EndGameCanvas> current_;
};
