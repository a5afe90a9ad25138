/*
 * Lets the player place a squad with one press and keeps the power busy until the squad's blows
 * are spent. BeforeCreation builds the soldiers inactive under soldiersParent. _PowerEffect then
 * waits until DropAt sets dropped_, places and activates them one after another, passes itself to
 * each through Initialize, and polls their healthLeft before it calls StartCooldown.
 */
#include "skills/soldiers_power.h"

#include <algorithm>
#include <string>

#include "content/active_power_data.h"
#include "platform/app/input.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/ui/event_system.h"
#include "progression/talents_manager.h"
#include "skills/soldier.h"

namespace {

constexpr float kSpacingPerTalent = 0.5f * 0.7f;  // half the row's width per talent point
constexpr float kPlacementDelay = 0.1f;
constexpr float kCheckInterval = 0.25f;

}  // namespace

// Filters on each call instead of clearing live_, so a disabled power is found again once it is
// re-enabled, without another Awake.
SoldiersPower* SoldiersPower::Instance() {
  SoldiersPower* live = live_.Get();
  return live && live->isActiveAndEnabled() ? live : nullptr;
}

void SoldiersPower::Awake() {
  live_ = platform::Ref<SoldiersPower>(this);
  ActivePower::Awake();
}

void SoldiersPower::OnDestroy() {
  // A power that woke later may already have replaced the handle, and that one must stay
  // reachable.
  if (live_.Get() == this) live_ = {};
  ActivePower::OnDestroy();
}

// Both tests are needed: dropped_ stays true after the fight until the next _PowerEffect clears
// it.
bool SoldiersPower::SoldiersActive() const { return state == State::Channeling && dropped_; }

std::vector<Soldier*> SoldiersPower::GetSoldiers(const Soldier* exclude) const {
  std::vector<Soldier*> out;
  // Only soldiers on the field: one waiting in the squad's parent keeps its blows from the last
  // deployment (or from being built) but must neither crowd nor block anyone.
  for (Soldier* s : soldiers)
    if (s && s != exclude && s->healthLeft > 0 && s->gameObject()->activeInHierarchy()) out.push_back(s);
  return out;
}

int SoldiersPower::TalentValue() const { return static_cast<int>(talentValue); }

// Null entries count as finished, and so does an empty squad.
bool SoldiersPower::AllSoldiersFinishedAttacking() const {
  return std::all_of(soldiers.begin(), soldiers.end(), [](const Soldier* s) { return !s || s->healthLeft <= 0; });
}

bool SoldiersPower::DropAt(platform::Vector3 worldPoint) {
  if (state != State::Channeling || dropped_) return false;
  // A point at height 0.4 is raised to 1.7; the depth is always set to 0.
  soldiersPosition = {worldPoint.x, std::max(worldPoint.y, kMinDropHeight), 0};
  dropped_ = true;
  return true;
}

void SoldiersPower::BeforeCreation() {
  // The squad's size depends on the talent, so read it here rather than rely on the common
  // creation step having run first (it reads the same value).
  if (data && data->assignTalent) {
    TalentsManager* talents = TalentsManager::Instance();
    talentValue = talents ? talents->GetTalentValue(data->talent) : 0.0f;
  }

  if (!soldiersParent) soldiersParent = platform::GameObject::Create("Soldiers", MyTransform())->transform();
  if (!soldierPrefab) {
    platform::Debug::LogError("SoldiersPower: no soldier template; the power deploys nobody");
    return;
  }
  // A talent of 3 gives five soldiers; zero or less still gives two.
  const int count = std::max(TalentValue(), 0) + 2;
  soldiers.reserve(soldiers.size() + static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    platform::GameObject* go = platform::Instantiate(soldierPrefab, soldiersParent);
    if (!go) continue;
    go->SetActive(false);
    if (Soldier* s = go->GetComponent<Soldier>()) {
      soldiers.push_back(s);
    } else {
      platform::Debug::LogError("SoldiersPower: the template '" + soldierPrefab.name() + "' has no Soldier");
      // Each further copy would come from the same template, so building stops here.
      platform::Object::Destroy(go);
      return;
    }
  }
}

platform::Routine SoldiersPower::_PowerEffect() {
  ChangeState(State::Channeling);
  soldiersPosition = {0, 0, 0};
  // Must be cleared before the wait, because DropAt refuses while it is true.
  dropped_ = false;

  while (!dropped_) {
    if (state == State::Channeling && platform::Input::pointerPressed() && !platform::EventSystem::IsPointerOverUI()) {
      if (platform::Camera* camera = platform::Camera::main()) {
        const platform::Vector2 screen = platform::Input::pointerPosition();
        DropAt(camera->ScreenToWorldPoint({screen.x, screen.y, 0}));
      }
    }
    // Once dropped, placement starts without losing another frame.
    if (!dropped_) co_await platform::NextFrame{};
  }

  const size_t n = soldiers.size();
  // With talent 2 the half width is 0.7, so four soldiers stand at about -0.7, -0.23, 0.23 and 0.7
  // from the drop point.
  const float halfWidth = static_cast<float>(TalentValue()) * kSpacingPerTalent;
  // Treating the row as at least two long keeps the divisor at 1 or more and stops the unsigned
  // subtraction from wrapping on an empty squad.
  const float last = static_cast<float>(std::max<size_t>(n, 2) - 1);
  for (size_t i = 0; i < n; ++i) {
    Soldier* s = soldiers[i];
    if (!s) continue;
    platform::GameObject* go = s->gameObject();
    // A soldier still shrinking from the last deployment starts afresh.
    if (go->activeSelf()) go->SetActive(false);
    const float f = std::clamp(static_cast<float>(i) / last, 0.0f, 1.0f);
    s->transform()->SetPosition(
        {soldiersPosition.x - halfWidth + 2 * halfWidth * f, soldiersPosition.y, soldiersPosition.z});
    go->SetActive(true);
    co_await platform::Seconds{kPlacementDelay};
  }

  // A separate pass, so nobody is initialized before the whole row has been placed.
  for (Soldier* s : soldiers)
    if (s) s->Initialize(this);

  // Waits before the first check, so even an empty squad takes 0.25 seconds to reach the cooldown.
  do {
    co_await platform::Seconds{kCheckInterval};
  } while (!AllSoldiersFinishedAttacking());
  StartCooldown();
}
