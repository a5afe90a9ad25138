#include "skills/nuke_power.h"

#include <vector>

#include "battle/enemy.h"
#include "battle/enemy_manager.h"
#include "battle/game_manager.h"
#include "content/active_power_data.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"
#include "progression/player_data.h"
#include "screens/effects/camera_shaker.h"
#include "toolkit/time_manager.h"

using com::Velmo::Tools::TimeManager;

namespace {

constexpr float kMaskWidth = 10;  // the band's horizontal scale once it covers the screen

int NukeTickets() {
  PlayerData* player = PlayerData::Instance();
  return player ? player->GetCurrencyAmount(CurrencyType::NukeTickets) : 0;
}

// Holds the nuke's pause and its flash for as long as the effect runs: an effect stopped or
// destroyed mid-wait (its frame destroyed) never leaves the battle paused or the screen flashed.
class EffectHold {
 public:
  EffectHold(platform::GameObject* mask, platform::GameObject* ray) : mask_(mask), ray_(ray) {
    TimeManager::AddReasonForPause(NukePower::kPauseReason);
  }
  ~EffectHold() { Release(); }
  EffectHold(const EffectHold&) = delete;
  EffectHold& operator=(const EffectHold&) = delete;
  void Release() {
    if (!held_) return;
    held_ = false;
    if (platform::GameObject* m = mask_.Get()) m->SetActive(false);
    if (platform::GameObject* r = ray_.Get()) r->SetActive(false);
    TimeManager::RemoveReasonForPause(NukePower::kPauseReason);
  }

 private:
  platform::Ref<platform::GameObject> mask_, ray_;
  bool held_ = true;
};

void SetHorizontalScale(platform::Transform* t, float x) {
  platform::Vector3 s = t->localScale();
  s.x = x;
  t->SetLocalScale(s);
}

}  // namespace

bool NukePower::ButtonActive() const { return NukeTickets() >= 1 && state == State::Idle; }

bool NukePower::Available() const { return ActivePower::Available() && NukeTickets() >= 1; }

void NukePower::ButtonPressed() {
  // Checked before paying: a ticket is never spent on a nuke that cannot go off.
  if (NukeTickets() < 1 || state != State::Idle || !MyGameObject()->activeInHierarchy()) return;
  PlayerData* player = PlayerData::Instance();
  if (!player || !player->RemoveCurrency(CurrencyType::NukeTickets, 1)) return;
  LaunchPower();
}

void NukePower::BeforeCreation() {
  nukeMaskObject = nukeMask;
  nukeRayObject = nukeRaySprite ? nukeRaySprite->gameObject() : nullptr;
  // Neither a video marker nor a countdown on the nuke: hidden stand-ins take their places.
  buttonRVIndicator = HiddenStandIn("ButtonRVIndicator");
  cooldownText = HiddenStandIn("CooldownText")->AddComponent<platform::Text>();
}

platform::Routine NukePower::_PowerEffect() {
  ChangeState(State::Channeling);
  EffectHold hold(nukeMaskObject, nukeRayObject);
  co_await platform::RealSeconds{0.25f};

  platform::Transform* mask = nukeMaskObject ? nukeMaskObject->transform() : nullptr;
  PlaySFX(blastSFX, false);
  if (mask) {
    platform::DOKill(nukeMaskObject);
    nukeMaskObject->SetActive(true);
    SetHorizontalScale(mask, 0);
    platform::Tweens::To([mask] { return mask->localScale().x; }, [mask](float x) { SetHorizontalScale(mask, x); },
                         kMaskWidth, 0.5f)
        .SetTarget(mask)
        .SetUpdate(true);
  }
  if (nukeRayObject) {
    platform::DOKill(nukeRayObject);
    nukeRayObject->SetActive(true);
  }
  if (nukeRaySprite) nukeRaySprite->SetColor(platform::Color::white());
  std::vector<platform::Ref<Enemy>> targets;
  if (GameManager* gm = GameManager::Instance(); gm && gm->enemyManager)
    for (Enemy* e : gm->enemyManager->enemies) targets.emplace_back(e);
  co_await platform::RealSeconds{0.5f};

  // Each enemy reacts after its own short delay, so the field clears one by one.
  for (const platform::Ref<Enemy>& target : targets) {
    DelayedAction(
        platform::Random::Range(0.0f, 0.2f),
        [target] {
          Enemy* e = target.Get();
          if (e && e->alive) e->NukeAnimation();
        },
        true);
  }
  co_await platform::RealSeconds{0.15f};

  if (CameraShaker* shaker = CameraShaker::Instance()) shaker->Shake(1, 0.7f, true);
  co_await platform::RealSeconds{0.6f};

  if (nukeRaySprite) platform::DOFade(nukeRaySprite, 0, 0.5f).SetUpdate(true);
  if (mask) {
    platform::DOKill(mask);
    SetHorizontalScale(mask, 0);
  }
  co_await platform::RealSeconds{0.5f};

  hold.Release();
  StartCooldown();
  if (button) button->gameObject()->SetActive(Available());
}
