#include "screens/chest/chest.h"

#include "content/chest_data.h"
#include "platform/core/game_object.h"

// STUB: the presentation is built by the chest work; for now the chest pays and closes at once.
void Chest::Clicked() {}
void Chest::LoadItems() {}

namespace wardkeep {

Chest* CreateChest(const ChestData& data) {
  auto* chest = platform::GameObject::Create("Chest")->AddComponent<Chest>();
  chest->chestData = &data;
  chest->payout = ChestPayout::Pay(data);
  chest->completedAnimation = true;
  return chest;
}

}  // namespace wardkeep
