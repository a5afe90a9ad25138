#include "screens/menu/currency_offer.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"

void CurrencyOffer::ExecuteOffer() {}  // STUB

namespace wardkeep {

CurrencyOffer* BuildCurrencyOffer(platform::Transform* parent, const CurrencyOfferData&, platform::Vector2) {
  platform::GameObject* go = platform::GameObject::Create("CurrencyOffer");
  go->transform()->SetParent(parent, false);
  return go->AddComponent<CurrencyOffer>();
}

}  // namespace wardkeep
