#include "tutorials/active_talents_tutorial.h"

#include <cfloat>

#include "battle/enemy.h"
#include "battle/enemy_manager.h"
#include "battle/game_manager.h"
#include "battle/player_castle.h"
#include "battle/player_experience_handler.h"
#include "content/talent_effect.h"
#include "content/tutorial_data.h"
#include "platform/core/debug.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "progression/features/unlockable_feature.h"
#include "progression/talents_manager.h"
#include "skills/soldiers_power.h"
#include "toolkit/time_manager.h"
#include "tutorials/tutorials_manager.h"

using com::Velmo::Tools::TimeManager;
using platform::Vector3;

namespace {

// The live enemy nearest the castle, else a point above the castle.
Vector3 DropPoint() {
  const PlayerCastle* castle = PlayerCastle::Instance();
  const Vector3 walls = castle ? castle->transform()->position() : Vector3::zero();
  const GameManager* gm = GameManager::Instance();
  Vector3 best = walls + Vector3(0, ActiveTalentsTutorial::kDropAboveCastle, 0);
  float bestDistance = FLT_MAX;
  if (gm && gm->enemyManager)
    for (const Enemy* e : gm->enemyManager->enemies) {
      if (!e || !e->alive) continue;
      const float d = Vector3::Distance(e->transform()->position(), walls);
      if (d < bestDistance) {
        bestDistance = d;
        best = e->transform()->position();
      }
    }
  return best;
}

}  // namespace

const std::vector<std::string>& ActiveTalentsTutorial::FeaturesUnlocked() const {
  return TutorialKindFeatures("ActiveTalentsTutorial");
}

bool ActiveTalentsTutorial::CanStartTutorial() {
  if (!SceneIs(kTutorialGameScene)) return false;
  const TalentsManager* talents = TalentsManager::Instance();
  if (!talents || talents->GetTalentValue(TalentEffect::DeployArmy) == 0) return false;
  const TutorialsManager* manager = TutorialsManager::Instance();
  return !manager || (manager->AllBasicTutorialsComplete() && !manager->IsATutorialActive());
}

void ActiveTalentsTutorial::StartTutorial() {
  soldiersPower = platform::SceneManager::FindObjectOfType<SoldiersPower>(true);
  if (!soldiersPower || !soldiersPower->button) {
    // Without the power there is nothing to show; offered again in a battle that has it.
    platform::Debug::LogError("ActiveTalentsTutorial: the battle has no soldiers power with a button");
    platform::Object::Destroy(gameObject());
    return;
  }
  powerRef_ = soldiersPower;
  PulsePointer(true);
  StartRoutine(_Tutorial());
}

bool ActiveTalentsTutorial::Channeling() const {
  // A power gone with its scene has nothing left to wait for.
  const SoldiersPower* power = powerRef_.Get();
  return !power || power->MyState() == SoldiersPower::State::Channeling;
}

bool ActiveTalentsTutorial::SoldiersOnField() const {
  const SoldiersPower* power = powerRef_.Get();
  return !power || power->SoldiersActive();
}

platform::Routine ActiveTalentsTutorial::_Tutorial() {
  const platform::Ref<SoldiersPower> power = powerRef_;
  // 1. Nothing shown until the battle is past its early levels and running.
  HideScreen();
  co_await _WaitForRunningBattle(kLevelAbove, 1);
  if (!power) co_return;

  // 2. The power unlocked (its button shows) and ready.
  UnlockableFeature::UnlockFeature(kFeature);
  co_await platform::NextFrame{};
  if (!power) co_return;
  platform::Button* button = power->button;
  PlaceOn(circle, IconOf(button), {kRingSize, kRingSize});
  SetBackground(kDim);
  PointAt(IconOf(button));
  power->ForceChangeState(SoldiersPower::State::Idle);
  co_await platform::NextFrame{};

  // 3. The game stands still; only the power's button can be pressed.
  HoldPause(kPauseReason);
  LayInvisibleButtonOn(button);
  if (background) background->gameObject()->SetActive(true);
  ShowText(0);
  auto waitPressed = platform::Until{[this] { return Channeling(); }};
  co_await waitPressed;

  // 4. The field is open for the drop (the dim would take the press).
  waitingForDrop_ = true;
  HideScreen();
  co_await platform::RealSeconds{kDropTextDelay};
  ShowText(1);
  auto waitDropped = platform::Until{[this] { return SoldiersOnField(); }};
  co_await waitDropped;
  waitingForDrop_ = false;

  // 5. The battle runs again.
  ReleasePause(kPauseReason);
  EndTutorial();
}

bool ActiveTalentsTutorial::PerformHighlightedAction() {
  if (waitingForDrop_) {
    if (SoldiersPower* power = powerRef_.Get()) power->DropAt(DropPoint());
    return true;
  }
  return GuidedTutorial::PerformHighlightedAction();
}
