#include "tutorials/nuke_tutorial.h"

#include "battle/enemy_manager.h"
#include "battle/game_manager.h"
#include "battle/player_castle.h"
#include "battle/player_experience_handler.h"
#include "battle/wave_manager.h"
#include "content/currency_type.h"
#include "content/tutorial_data.h"
#include "platform/core/debug.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "progression/features/unlockable_feature.h"
#include "progression/player_data.h"
#include "skills/nuke_power.h"
#include "toolkit/time_manager.h"
#include "tutorials/tutorials_manager.h"

using com::Velmo::Tools::TimeManager;

namespace {

bool OnLastWave() {
  const GameManager* gm = GameManager::Instance();
  const WaveManager* waves = gm ? gm->waveManager : nullptr;
  return waves && waves->CurrentWaveIndex() + 1 == waves->AmountOfWaves();
}

int EnemiesOnField() {
  const GameManager* gm = GameManager::Instance();
  return gm && gm->enemyManager ? static_cast<int>(gm->enemyManager->enemies.size()) : 0;
}

}  // namespace

const std::vector<std::string>& NukeTutorial::FeaturesUnlocked() const { return TutorialKindFeatures("NukeTutorial"); }

bool NukeTutorial::CanStartTutorial() {
  if (!SceneIs(kTutorialGameScene)) return false;
  const TutorialsManager* manager = TutorialsManager::Instance();
  if (manager && manager->IsATutorialActive()) return false;
  // Offered only once the battle is past its first wait: waiting from the battle's start it would
  // hold the only tutorial place through the early levels, where the tower-moving and soldiers
  // tutorials come.
  return BattleLevel() > kLevelAbove;
}

void NukeTutorial::StartTutorial() {
  nukePower = platform::SceneManager::FindObjectOfType<NukePower>(true);
  if (!nukePower || !nukePower->button) {
    // Without the power there is nothing to show; offered again in a battle that has it.
    platform::Debug::LogError("NukeTutorial: the battle has no nuke power with a button");
    platform::Object::Destroy(gameObject());
    return;
  }
  powerRef_ = nukePower;
  StartRoutine(_Tutorial());
  PulsePointer(true);
}

void NukeTutorial::EnsureTicket() {
  PlayerData* wallet = PlayerData::Instance();
  if (!wallet) return;
  const int tickets = wallet->GetCurrencyAmount(CurrencyType::NukeTickets);
  if (tickets >= 1) return;
  platform::Debug::Log("NukeTutorial: no nuke ticket; one is given for the tutorial's nuke");
  wallet->AddCurrency(CurrencyType::NukeTickets, 1 - tickets);
}

bool NukeTutorial::Channeling() const {
  // A power gone with its scene has nothing left to wait for.
  const NukePower* power = powerRef_.Get();
  return !power || power->MyState() == NukePower::State::Channeling;
}

platform::Routine NukeTutorial::_Tutorial() {
  const platform::Ref<NukePower> power = powerRef_;
  // 1. Nothing shown until the last wave of a battle past its early levels crowds the field.
  HideScreen();
  auto waitLevel = platform::Until{[] { return BattleLevel() > kLevelAbove; }};
  co_await waitLevel;
  auto waitLastWave = platform::Until{[] { return OnLastWave(); }};
  co_await waitLastWave;
  auto waitCrowd = platform::Until{[] { return EnemiesOnField() > kCrowdAbove; }};
  co_await waitCrowd;
  while (TimeManager::Paused()) co_await platform::NextFrame{};
  co_await platform::Seconds{0.5};
  if (!power) co_return;

  // 2. The nuke unlocked, shown and ready. The press must be able to fire it: a player without a
  // ticket is given the one the nuke costs (the forwarded press would do nothing otherwise, and
  // the tutorial would hold the game paused for good).
  step_ = 2;
  EnsureTicket();
  UnlockableFeature::UnlockFeature(kFeature);
  platform::Button* button = power->button;
  button->gameObject()->SetActive(true);
  power->ForceChangeState(NukePower::State::Idle);
  co_await platform::NextFrame{};
  if (!power) co_return;
  PlaceOn(circle, IconOf(button), {kRingSize, kRingSize});
  SetBackground(kDim);
  PointAt(IconOf(button));
  power->ForceChangeState(NukePower::State::Idle);
  co_await platform::NextFrame{};

  // 3. The game stands still; only the nuke's button can be pressed.
  step_ = 3;
  // Again: a nuke the player fired in the frames before (it was cut by the forced Idle) took it.
  EnsureTicket();
  HoldPause(kPauseReason);
  LayInvisibleButtonOn(button);
  if (background) background->gameObject()->SetActive(true);
  ShowText(0);
  auto waitFired = platform::Until{[this] { return Channeling(); }};
  co_await waitFired;

  // 4. The nuke goes off (on real time, under its own pause); then the battle runs on a moment.
  step_ = 4;
  ReleasePause(kPauseReason);
  HideScreen();
  co_await platform::Seconds{kAfterNukeSeconds};

  // 5. The closing text; a press anywhere ends the tutorial.
  if (invisibleButton) {
    invisibleButton->onClick.RemoveAllListeners();
    invisibleButton->onClick.AddListener([this] { Finish(); });
  }
  co_await platform::NextFrame{};
  step_ = 5;
  if (background) background->gameObject()->SetActive(true);
  ShowText(1);
  LayInvisibleButtonOverScreen({200000, 200000});
  HoldPause(kEndPauseReason);
}

void NukeTutorial::Finish() {
  ReleasePause(kEndPauseReason);
  EndTutorial();
}
