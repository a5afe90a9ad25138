#include "battle/exp_pickup.h"

#include "battle/gold_handler.h"
#include "battle/player_castle.h"
#include "battle/player_experience_handler.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/tween/transform_tweens.h"
#include "progression/player_data.h"

namespace {

constexpr float kHealthPickupHeal = 50;

// The castle's handler, else the scene's.
template <class T>
T* OrInScene(T* fromCastle) {
  return fromCastle ? fromCastle : platform::SceneManager::FindObjectOfType<T>();
}

}  // namespace

void ExpPickup::GotFromPool() { flight_ = StartRoutine(_Fly()); }

void ExpPickup::ReleasedToPool() {
  StopRoutine(flight_);
  platform::DOKill(transform());
}

platform::Routine ExpPickup::_Fly() {
  // Scaled time throughout: a pickup stands still while the game is paused.
  co_await platform::Seconds{0.5f + platform::Random::Range(0.0f, 0.25f)};
  const float r = platform::Random::Range(-2.0f, 2.0f);
  const platform::Vector3 from = transform()->position();
  platform::DOMove(transform(), {r, 0, from.z}, 0.35f).SetEase(platform::Ease::InBack).OnComplete([this] {
    Collect();
  });
}

void ExpPickup::Collect() {
  if (inPool) return;
  const platform::Vector3 position = transform()->position();
  const Type paid = type;
  if (objectPool)
    objectPool->Release(this);
  else
    gameObject()->SetActive(false);

  PlayerCastle* castle = PlayerCastle::Instance();
  switch (paid) {
    case Type::Experience:
      if (auto* handler = OrInScene(castle ? castle->experienceHandler : nullptr))
        handler->AddExperience(1, true, position);
      break;
    case Type::Gold:
      if (auto* handler = OrInScene(castle ? castle->goldHandler : nullptr)) handler->AddGold(1, position);
      if (PlayerData* wallet = PlayerData::Instance()) wallet->AddCurrency(CurrencyType::Gold, 1);
      break;
    case Type::Health:
      if (castle) castle->Heal(kHealthPickupHeal, true);
      break;
  }
}
