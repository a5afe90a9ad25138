/*
 * Show settles the result of a battle at once: it builds rewardList, hands out gems and tower
 * experience, and then starts _ShowRoutine, which presents the list step by step in real time and
 * saves. The player leaves through ReturnToMenu, either by the menu button or after
 * ClickedDoubleReward has paid the gold again. The flags shown, leaving_ and doubleRewardPaid_ let
 * each of these take effect once, so no reward is paid twice by a repeated call.
 */
#include "screens/end_game_canvas.h"

#include <algorithm>
#include <string>
#include <utility>

#include "battle/game_manager.h"
#include "battle/player_castle.h"
#include "content/hunt.h"
#include "content/level_data_scriptable.h"
#include "content/tower_skill_card_data.h"
#include "content/world_data_scriptable.h"
#include "platform/core/debug.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/storage/prefs.h"
#include "platform/tween/transform_tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"
#include "progression/level_manager.h"
#include "progression/player_data.h"
#include "progression/state_journal.h"
#include "progression/towers_manager.h"
#include "screens/effects/button_clicks.h"
#include "screens/effects/sound_manager.h"
#include "screens/end_game_reward.h"
#include "services/ads_manager.h"
#include "toolkit/time_manager.h"
#include "towers/tower.h"

namespace {

using com::Velmo::Tools::TimeManager;

// Show, _ShowRoutine and ReturnToMenu lift this one pause reason; ClickedDoubleReward lifts them
// all.
constexpr const char* kCardPauseReason = "CardSelectionUI";
constexpr const char* kMenuScene = "MenuScene";
// SoundManager restores this exact text when the menu scene loads; with another text the music
// would stay muted there.
constexpr const char* kMusicReason = "EOG";

void SetActive(platform::GameObject* go, bool active) {
  if (go) go->SetActive(active);
}

platform::Transform* TransformOf(platform::Button* button) { return button ? button->transform() : nullptr; }

}  // namespace

// The search covers the time before Awake has run and a remembered screen that is gone or about to
// go. What it finds is not stored.
EndGameCanvas* EndGameCanvas::Current() {
  EndGameCanvas* live = current_.Get();
  if (live && !live->IsDestroyPending()) return live;
  return platform::SceneManager::FindObjectOfType<EndGameCanvas>();
}

void EndGameCanvas::Awake() {
  current_ = this;
  if (menuBtn) menuBtn->onClick.AddListener([this] { ReturnToMenu(); });
  if (extraRewardBtn)
    extraRewardBtn->onClick.AddListener([] {
      // The click only asks for the video; the payment is made in ClickedDoubleReward.
      ButtonClicks::PlayButtonPressedSound();
      AdsManager::ShowRV(kVideoPlacement);
    });
}

void EndGameCanvas::OnDestroy() {
  // If a newer screen has registered itself since, its entry is kept.
  if (current_.Get() == this) current_.Reset();
}

// Runs from 0 at x = 0 to 1 at x = 1, but overshoots on the way: it peaks at about 1.1 near x =
// 0.58, which gives the button its bounce.
float EndGameCanvas::ButtonEase(float x) {
  const float d = x - 1;
  return 1 + 2.70158f * d * d * d + 1.70158f * d * d;
}

void EndGameCanvas::Show(bool isVictory, const std::vector<GameReward>& rewards) {
  // A second pass would add the gems and tower points again.
  if (shown) {
    platform::Debug::LogError("EndGameCanvas: the screen is already shown; a second Show is ignored");
    return;
  }
  shown = true;
  victory = isVictory;
  rewardList = rewards;
  SetActive(topVictory, isVictory);
  SetActive(topDefeat, !isVictory);
  SetActive(backgroundVictory, isVictory);
  SetActive(backgroundDefeat, !isVictory);
  TimeManager::RemoveReasonForPause(kCardPauseReason);

  // Everything that _ShowRoutine brings in starts invisible or at scale 0; the tweens and
  // _GrowButton raise it from there.
  if (canvasGroup) canvasGroup->SetAlpha(0);
  for (platform::Transform* t : {topPivot, TransformOf(menuBtn), TransformOf(extraRewardBtn), rewardsPanel})
    if (t) t->SetLocalScale({0, 0, 0});

  GameManager* gm = GameManager::Instance();
  PlayerData* wallet = PlayerData::Instance();
  // Already in the wallet: picked up during the battle.
  rewardList.push_back({GameRewardType::Coins, gm ? gm->CurrentGoldGained() : 0});
  if (SoundManager* sound = SoundManager::Instance()) sound->MuteMusic(kMusicReason);

  const std::string name = gm ? gm->battleName : std::string();
  const LevelManager::GameMode mode = GameManager::GameMode();
  SetActive(loseLifeIndicator, !isVictory && mode == LevelManager::GameMode::Normal);
  if (isVictory) {
    PlaySFX(victoryFanfare, 1.0f);
    // A first completion is worth 10 points, a repeat 5. Without a GameManager there is no castle
    // to read towers from, and nothing is added.
    AddTowersXPRewards(gm && gm->firstTimeCompletedLevel ? 10 : 5);
    if (infoTextVictory) infoTextVictory->SetText(name);
    int gems = 0;
    if (mode == LevelManager::GameMode::Hunt) {
      LevelManager* levels = LevelManager::Instance();
      const Hunt* hunt = levels ? levels->GetSelectedHunt() : nullptr;
      if (hunt) {
        // The win has already raised the stars; the reward is that of the count before it.
        gems = hunt->GetActualGemsReward(hunt->StarsCompleted() - 1);
        rewardList.push_back({GameRewardType::Gems, gems});
      } else {
        platform::Debug::LogError("EndGameCanvas: a won hunt without a selected hunt; no gems paid");
      }
    } else if (gm && gm->firstTimeCompletedLevel && gm->justCompletedLevel && gm->justCompletedLevel->difficultBattle) {
      // Needs all three: a first completion, a known level and that level marked difficult.
      gems = kDifficultFirstWinGems;
      rewardList.push_back({GameRewardType::Gems, gems});
    }
    // Both cases above only set the amount and list it; the wallet is paid here, once.
    if (gems > 0) {
      if (wallet)
        wallet->AddCurrency(CurrencyType::Gems, gems);
      else
        platform::Debug::LogError("EndGameCanvas: no wallet to pay " + std::to_string(gems) + " gems into");
    }
  } else {
    PlaySFX(defeatFanfare, 1.0f);
    if (infoTextDefeat) infoTextDefeat->SetText(name);
  }
  platform::Debug::Log(isVictory ? "Battle over: Victory" : "Battle over: Defeat");
  // Started after the list is complete, since the routine walks rewardList and makes a tile for
  // each entry.
  StartRoutine(_ShowRoutine());
  OnShown.Invoke(isVictory);
}

// Hands out the points one at a time, each to a randomly drawn card, so the shares always add up
// to amount. A card used by several towers is in the draw once per tower: with A, A and B, A is
// drawn two times out of three. Five points might end as A 4 and B 1, which makes two reward
// entries.
void EndGameCanvas::AddTowersXPRewards(int amount) {
  GameManager* gm = GameManager::Instance();
  PlayerCastle* castle = gm ? gm->playerCastle : nullptr;
  std::vector<const TowerSkillCardData*> cards;
  if (castle)
    for (const Tower* tower : castle->towers)
      if (tower && tower->skillData) cards.push_back(tower->skillData);
  if (cards.empty() || amount <= 0) return;

  // (card, points) in the order first picked.
  std::vector<std::pair<const TowerSkillCardData*, int>> picked;
  const int count = static_cast<int>(cards.size());
  for (int i = 0; i < amount; ++i) {
    // Until the limit of different cards is reached, any card may be drawn, also one already
    // picked. After that only picked cards are drawn; the list then holds exactly
    // kMaxTowersRewarded entries, so the index stays in range.
    const TowerSkillCardData* card = static_cast<int>(picked.size()) < kMaxTowersRewarded
                                         ? cards[platform::Random::Range(0, count)]
                                         : picked[platform::Random::Range(0, kMaxTowersRewarded)].first;
    auto it = std::find_if(picked.begin(), picked.end(), [card](const auto& p) { return p.first == card; });
    if (it == picked.end())
      picked.emplace_back(card, 1);
    else
      ++it->second;
  }

  TowersManager* towers = TowersManager::Instance();
  if (!towers) platform::Debug::LogError("EndGameCanvas: no tower collection; the tower experience is not kept");
  for (const auto& [card, points] : picked) {
    // The address leads into the card's own data, not into the local list, so it stays valid after
    // this method returns for as long as the card does.
    rewardList.push_back({GameRewardType::TowerXP, points, nullptr, &card->skillID});
    if (towers) towers->AddExp(card->skillID, points);
  }
}

// Offered only after a win with a video ready. Beyond the first world that is enough; in the first
// world the level index must be at least 2.
bool EndGameCanvas::VideoOfferAllowed() const {
  if (!victory || !AdsManager::RVAvailable()) return false;
  const LevelManager* levels = LevelManager::Instance();
  if (!levels) return false;
  if (levels->GetMaxWorldUnlockedIndex() > 0) return true;
  const WorldDataScriptable* world = levels->GetMaxWorldUnlocked();
  return world && world->GetActualLevelIndex() > 1;
}

// All waits and tweens use real time, so a paused game does not stop the screen. The first tile
// comes after about 1.8 s and each tile takes 0.35 s: with three rewards the buttons begin after
// about 3.1 s.
platform::Routine EndGameCanvas::_ShowRoutine() {
  using platform::Ease;
  if (canvasGroup) platform::DOFade(canvasGroup, 1, 0.3f).SetUpdate(true);
  co_await platform::RealSeconds{0.6f};

  TimeManager::RemoveReasonForPause(kCardPauseReason);
  if (topPivot) platform::DOScale(topPivot, 1.0f, 0.3f).SetEase(Ease::OutBack).SetUpdate(true);
  co_await platform::RealSeconds{0.6f};

  if (rewardsPanel) platform::DOScale(rewardsPanel, 1.0f, 0.3f).SetEase(Ease::OutBack).SetUpdate(true);
  // From here the player reads the rewards as theirs: what the battle brought in up to now (the
  // last coins still fly in after it is decided) goes to disk first.
  platform::Prefs::Save();
  StateJournal::Write("confirm endscreen " +
                      (GameManager::Instance() ? GameManager::Instance()->battleName : std::string()));
  co_await platform::RealSeconds{0.6f};

  if (!endGameRewardObj && !rewardList.empty())
    platform::Debug::LogError("EndGameCanvas: no reward tile template; the rewards are paid but not listed");
  for (size_t i = 0; i < rewardList.size(); ++i) {
    // The pitch climbs by 0.1 with each tile: 0.8, 0.9, 1.0 and so on.
    PlaySFX(itemSFX, 0.8f + 0.1f * static_cast<float>(i));
    if (endGameRewardObj) {
      EndGameReward* tile = platform::Instantiate<EndGameReward>(endGameRewardObj, rewardsPivot);
      if (tile) {
        tile->LoadData(rewardList[i]);
        // The tile starts at double size and shrinks into place.
        tile->transform()->SetLocalScale({2, 2, 2});
        platform::DOScale(tile->transform(), 1.0f, 0.25f).SetEase(Ease::OutBack).SetUpdate(true);
      }
      // A failed tile is stored as null, which keeps the indices in step with rewardList; readers
      // must check for it.
      rewardTiles.push_back(tile);
    }
    co_await platform::RealSeconds{0.35f};
  }
  co_await platform::RealSeconds{0.25f};

  // The offer is decided only now, so a video that became ready while the rewards were listed
  // still counts.
  co_await _ButtonRoutine(1.0f, 0.3f, VideoOfferAllowed());
  co_await platform::RealSeconds{0.3f};
  TimeManager::RemoveReasonForPause(kCardPauseReason);
  showFinished = true;
}

platform::Routine EndGameCanvas::_ButtonRoutine(float targetScale, float duration, bool showOffer) {
  if (extraRewardBtn) {
    if (showOffer) {
      videoOffered = true;
      extraRewardBtn->gameObject()->SetActive(true);
      co_await _GrowButton(extraRewardBtn->transform(), targetScale, duration);
      // Holds the menu button back, so the offer stands alone for 1.5 s after it has grown.
      co_await platform::RealSeconds{1.5f};
    } else {
      extraRewardBtn->gameObject()->SetActive(false);
    }
  }
  if (menuBtn) co_await _GrowButton(menuBtn->transform(), targetScale, duration);
}

// Drives the scale by hand, frame by frame. Halfway from 0 to 1 the scale is already about 1.09,
// because of the overshoot.
platform::Routine EndGameCanvas::_GrowButton(platform::Transform* button, float targetScale, float duration) {
  const float start = button->localScale().x;
  for (float t = 0; t < duration; t += platform::Time::unscaledDeltaTime) {
    const float s = start + ButtonEase(t / duration) * (targetScale - start);
    button->SetLocalScale({s, s, s});
    co_await platform::NextFrame{};
  }
  // The loop ends without reaching the end of the curve, so the exact size is set here. With a
  // duration of 0 the loop, and its division, is skipped and the button jumps to its size.
  button->SetLocalScale({targetScale, targetScale, targetScale});
}

void EndGameCanvas::ReturnToMenu() {
  // The menu button and the delayed call from ClickedDoubleReward both lead here; only the first
  // one leaves.
  if (leaving_) return;
  leaving_ = true;
  ButtonClicks::PlayButtonPressedSound();
  TimeManager::RemoveReasonForPause(kCardPauseReason);
  if (menuBtn) menuBtn->SetInteractable(false);
  if (closeEffect) platform::Instantiate(closeEffect);
  // The short delay leaves the close effect time to show before the scene is replaced. The action
  // captures nothing, so it does not rely on this object.
  DelayedAction(
      0.2f,
      [] {
        TimeManager::RemoveReasonForPause(kCardPauseReason);
        if (platform::SceneManager::HasScene(kMenuScene))
          platform::SceneManager::LoadScene(kMenuScene);
        else
          platform::Debug::LogError("EndGameCanvas: no \"MenuScene\" to return to");
      },
      true);
}

void EndGameCanvas::ClickedDoubleReward() {
  if (doubleRewardPaid_) return;
  const GameManager* gm = GameManager::Instance();
  PlayerData* wallet = PlayerData::Instance();
  if (!gm || !wallet) {
    platform::Debug::LogError("EndGameCanvas: no battle or wallet to pay the double reward into");
    return;
  }
  // Set only once the battle and the wallet are found, so a call that failed above can be
  // repeated.
  doubleRewardPaid_ = true;
  TimeManager::RemoveAllReasonsForPause();
  // Both buttons go, as the screen now leaves by itself after the delay below.
  if (extraRewardBtn) extraRewardBtn->gameObject()->SetActive(false);
  if (menuBtn) menuBtn->gameObject()->SetActive(false);
  const int gold = gm->CurrentGoldGained();
  // The battle's gold is already in the wallet, so adding it once more doubles it: 120 gained
  // becomes 240.
  if (gold > 0) wallet->AddCurrency(CurrencyType::Gold, gold);

  EndGameReward* goldTile = rewardTiles.empty() ? nullptr : rewardTiles.front();
  if (goldTile && goldTile->doubleRewardIndicator) {
    goldTile->doubleRewardIndicator->SetActive(true);
    // Two yoyo loops swell the mark to 1.5 and bring it back, 0.2 s each way after a 0.35 s delay,
    // well within the 2 s before leaving.
    platform::DOScale(goldTile->doubleRewardIndicator->transform(), 1.5f, 0.2f)
        .SetEase(platform::Ease::OutBack)
        .SetLoops(2, platform::LoopType::Yoyo)
        .SetDelay(0.35f)
        .SetUpdate(true);
  }
  DelayedAction(
      2.0f, [this] { ReturnToMenu(); }, true);
}
