/*
 * Fills the card of a world from its data and, for a newly reached world, runs a timed
 * presentation over it. UpdateWorld first undoes a presentation in progress, then sets the name
 * and pictures, and then derives the battle number, reward and streak from the first battle not
 * yet completed. The presentation is one routine that starts a second for the typing; their
 * handles, _presentation and _typing, tell StopPresentation whether there is anything to undo.
 * Disabling the component stops both.
 */
#include "screens/menu/world_ui_updater.h"

#include <algorithm>
#include <string>

#include "content/level_data_scriptable.h"
#include "content/world_data_scriptable.h"
#include "platform/core/debug.h"
#include "platform/render/sprite.h"
#include "platform/tween/transform_tweens.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/level_manager.h"
#include "screens/menu/action_lines.h"

using namespace platform;

namespace {

// Shorter than the one-second waits of the presentation, so each pop has ended before the next
// step begins.
constexpr float kPopDuration = 0.3f;

// Content hands out pictures as pointers into the sprite cache; an Image holds the cache's shared one.
std::shared_ptr<Sprite> Shared(const Sprite* picture) {
  return picture && !picture->name().empty() ? Sprite::Load(picture->name()) : nullptr;
}

void SetActive(GameObject* go, bool value) {
  if (go) go->SetActive(value);
}
void SetActive(Component* c, bool value) {
  if (c) c->gameObject()->SetActive(value);
}

// The presentation scales the header's parent, or the header itself if it has none.
// StopPresentation asks here too, so that it restores the same transform.
Transform* HeaderPivot(const Text* header) {
  if (!header) return nullptr;
  Transform* parent = header->transform()->parent();
  return parent ? parent : header->transform();
}

}  // namespace

// The hidden letters still take up their room, so the visible ones do not shift as the words fill
// in. With shown = 3, "WOR" is visible and the other 12 characters get a colour of zero alpha.
// Counts outside 0 to 15 are clamped, and at 15 the plain text is returned without a colour tag.
std::string WorldUIUpdater::TypedText(int shown) {
  const std::string all = kWorldFinished;
  const size_t n = static_cast<size_t>(std::clamp(shown, 0, static_cast<int>(all.size())));
  if (n == all.size()) return all;
  return all.substr(0, n) + "<color=#00000000>" + all.substr(n) + "</color>";
}

std::string WorldUIUpdater::WinStreakText(int wins) {
  return "<size=150%>" + std::to_string(wins) + "</size>WIN\n<size=80%>STREAK!</size>";
}

void WorldUIUpdater::SetOtherGameplayStuffActive(bool val) {
  for (GameObject* go : otherGameplayStuff) SetActive(go, val);
}

void WorldUIUpdater::UpdateWorld(const WorldDataScriptable* data, const Sprite* prevWorldImage) {
  if (!data) {
    Debug::LogError("WorldUIUpdater: no world to show");
    return;
  }
  // Must come before the card is filled: a refill during a presentation puts everything back
  // first, so two presentations never run over the same objects.
  StopPresentation();
  if (header) header->SetText(data->worldName);
  if (worldIcon) worldIcon->sprite = Shared(data->CurrentWorldBackground());

  if (!prevWorldImage || data->CompletedPresentation()) {
    SetActive(prevWorldIcon, false);
  } else if (isActiveAndEnabled()) {
    if (prevWorldIcon) prevWorldIcon->sprite = Shared(prevWorldImage);
    _presentation = StartRoutine(_NewWorldPresentation(data));
  } else {
    // Not on screen: the presentation waits for the next time the card is filled while shown.
    SetActive(prevWorldIcon, false);
  }

  // Without the label the hard-battle marker, the reward and the streak badge also stay as they
  // were.
  if (!level) return;
  const std::vector<const LevelDataScriptable*>& levels = data->levels;
  const int battles = static_cast<int>(levels.size());
  int first = 0;
  while (first < battles && levels[first] && levels[first]->Completed()) ++first;
  // Keeps a finished world on its last battle. With 10 battles and 3 done, n is 3 and the label
  // reads 4/10; with all 10 done, n is 9 and it reads 10/10. An empty world gives n = 0 but no
  // battle, hence 0/0.
  const int n = std::clamp(first, 0, std::max(battles - 1, 0));
  const LevelDataScriptable* battle = battles > 0 ? levels[n] : nullptr;
  level->SetText("Battle: (" + std::to_string(battle ? n + 1 : 0) + "/" + std::to_string(battles) + ")");
  if (!battle) {
    Debug::LogError("WorldUIUpdater: world \"" + data->worldName + "\" has no battle " + std::to_string(n + 1));
    SetActive(hardBattleMarker, false);
    SetActive(rewardIndicator, false);
    if (winstreakText) SetActive(winstreakText->transform()->parent()->gameObject(), false);
    return;
  }

  const bool hard = battle->difficultBattle;
  SetActive(hardBattleMarker, hard);
  if (const std::shared_ptr<Font>& font = hard ? fontMaterialHardBattle : fontMaterialNormalBattle) level->font = font;
  level->SetColor(hard ? kHardBattleColor : Color::white());

  // Either sign is enough: the world's own state, or every battle in the list done. A completed
  // world shows neither reward nor streak.
  const bool completed = data->WorldCompleted() || first >= battles;
  if (completed) {
    SetActive(rewardIndicator, false);
  } else {
    UpdateReward(*data);
  }

  if (winstreakText) {
    LevelManager* manager = LevelManager::Instance();
    const int wins = manager ? manager->PastFirstTimeWins(battle->levelID) : 0;
    const int losses = LevelManager::GetLossesInARow(battle->levelID);
    // One win is not yet a streak, and a loss in the current run of losses hides the badge
    // whatever the number of wins.
    const bool streak = !completed && wins > 1 && losses == 0;
    Transform* badge = winstreakText->transform()->parent();
    SetActive(badge ? badge->gameObject() : winstreakText->gameObject(), streak);
    if (streak) winstreakText->SetText(WinStreakText(wins));
  }
}

void WorldUIUpdater::UpdateReward(const WorldDataScriptable&) {
  if (!rewardIndicator) return;
  LevelManager* manager = LevelManager::Instance();
  const Sprite* picture = nullptr;
  // Counts the battles looked at, so it ends as the place of the first one with a picture. A
  // picture on the next battle gives k = 1 and the "beat to get" text; one on the third gives "in
  // 3 more battles".
  int k = 0;
  if (manager) {
    // Each battle's picture is asked of its own world: the battles ahead run on into later worlds.
    for (const LevelDataScriptable* battle : manager->GetNextBattles(kRewardLookAhead)) {
      ++k;
      picture = manager->GetBestRewardSprite(battle->WorldIndex(), battle->LevelIndex(), true);
      if (picture) break;
    }
  }
  if (!picture) {
    Debug::Log("No reward found");
    SetActive(rewardIndicator, false);
    return;
  }
  SetActive(rewardIndicator, true);
  if (rewardImage) rewardImage->sprite = Shared(picture);
  if (rewardInSoManyText) {
    rewardInSoManyText->SetText("in " + std::to_string(k) + " more battles");
    SetActive(rewardInSoManyText, k > 1);
  }
  SetActive(beatToRewardText, k == 1);
}

void WorldUIUpdater::OnDisable() { StopPresentation(); }

// Puts the card back as it is outside the presentation (the world's flag is left unset, so an
// interrupted presentation plays again the next time).
void WorldUIUpdater::StopPresentation() {
  // An ordinary refill must not switch the rest of the page on or reset scales, so nothing is done
  // unless a routine is running.
  if (!_presentation && !_typing) return;
  StopRoutine(_presentation);
  StopRoutine(_typing);
  _presentation = {};
  _typing = {};
  if (Transform* pivot = HeaderPivot(header)) {
    // The tween goes first, or a pop still running would overwrite the restored scale.
    DOKill(pivot);
    pivot->SetLocalScale({1, 1, 1});
  }
  if (level) {
    DOKill(level->transform());
    level->transform()->SetLocalScale({1, 1, 1});
  }
  if (worldComplete) worldComplete->SetText("");
  SetActive(prevWorldIcon, false);
  SetOtherGameplayStuffActive(true);
}

Routine WorldUIUpdater::_NewWorldPresentation(const WorldDataScriptable* data) {
  SetActive(prevWorldIcon, true);
  SetOtherGameplayStuffActive(false);
  Transform* pivot = HeaderPivot(header);
  if (pivot) pivot->SetLocalScale({0, 0, 0});
  if (level) level->transform()->SetLocalScale({0, 0, 0});
  if (battleTab) {
    // Ends an earlier punch and resets the scale, so that the new punch starts from 1 and not from
    // a scale caught halfway.
    DOKill(battleTab);
    battleTab->SetLocalScale({1, 1, 1});
    DOPunchScale(battleTab, {0.06f, 0.06f, 0}, 0.5f, 8, 0.6f);
  }
  if (actionLinesParticles) actionLinesParticles->Play();
  _typing = StartRoutine(_TypeWorldFinished());

  // Typing takes 15 waits of 0.25 s, 3.75 s in all, so at normal speed the full words stand for
  // about 1.25 s. That is real time while this wait is game time, so a faster game can end the
  // typing early.
  co_await Seconds{5};
  // Stopped before the text is cleared, or a late letter would bring the words back.
  StopRoutine(_typing);
  _typing = {};
  if (worldComplete) worldComplete->SetText("");
  co_await Seconds{1};
  SetActive(prevWorldIcon, false);
  if (pivot) DOScale(pivot, 1.0f, kPopDuration).SetEase(Ease::OutBack);
  co_await Seconds{1};
  if (level) DOScale(level->transform(), 1.0f, kPopDuration).SetEase(Ease::OutBack);
  co_await Seconds{1};
  SetOtherGameplayStuffActive(true);
  data->SetCompletedPresentation(true);
  // From here PresentationRunning is false and StopPresentation has nothing to undo.
  _presentation = {};
}

Routine WorldUIUpdater::_TypeWorldFinished() {
  const int total = static_cast<int>(std::string(kWorldFinished).size());
  // The pass with 0 lays out the whole text unseen, and the last pass shows it complete without a
  // further wait.
  for (int shown = 0; shown <= total; ++shown) {
    if (worldComplete) worldComplete->SetText(TypedText(shown));
    if (shown < total) co_await RealSeconds{kLetterInterval};
  }
  _typing = {};
}
