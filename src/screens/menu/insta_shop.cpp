/*
 * Keeps one quick shop per currency in a static map and plays its opening and closing. OpenShop
 * goes through GetShop, which trusts a live map entry and otherwise searches the scenes, then
 * calls OpenPanel. Activating a shop for the first time runs Awake, which registers it and hides
 * it unless OpenPanel caused the activation. Both ways of closing end in Hide, which deactivates
 * the whole shop object.
 */
#include "screens/menu/insta_shop.h"

#include <string>

#include "platform/core/debug.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/tween/transform_tweens.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_tweens.h"
#include "progression/player_data.h"

using platform::Debug;

InstaShop* InstaShop::GetShop(CurrencyType currencyType) {
  auto it = shops.find(currencyType);
  InstaShop* shop = it == shops.end() ? nullptr : it->second.Get();
  // An entry that is null or about to be destroyed is passed over, and the search below replaces
  // it.
  if (shop && !shop->IsDestroyPending()) return shop;
  // A shop whose object has never been active has not registered itself yet.
  for (InstaShop* found : platform::SceneManager::FindObjectsOfType<InstaShop>(true)) {
    if (found->currencyType == currencyType && !found->IsDestroyPending()) {
      shops[currencyType] = found;
      return found;
    }
  }
  Debug::LogError("No shop found for currency type " + PlayerData::CurrencyName(currencyType));
  return nullptr;
}

bool InstaShop::HasShop(CurrencyType costCurrency) { return GetShop(costCurrency) != nullptr; }

void InstaShop::OpenShop(CurrencyType currencyType) {
  if (InstaShop* shop = GetShop(currencyType)) shop->OpenPanel();
}

platform::Transform* InstaShop::Popped() const {
  if (panelTransform) return panelTransform;
  return panelObject ? panelObject->transform() : nullptr;
}

void InstaShop::OpenPanel() {
  ++openCount;
  isOpen = true;
  // The first activation runs Awake, which must not hide the shop being opened.
  opening_ = true;
  gameObject()->SetActive(true);
  opening_ = false;
  // Over any other quick shop (the ticket shop can open the gem shop over itself).
  transform()->SetAsLastSibling();
  PlaySFX(openSFX, false);
  if (dim) {
    // Ends a fade-out still running from ClosePanel, which would otherwise pull against the new
    // fade. The alpha restarts at 0 and reaches kDimAlpha in 0.3 × 0.7 = 0.21 seconds, before the
    // panel has finished popping.
    platform::DOKill(dim);
    platform::Color c = dim->color();
    c.a = 0;
    dim->SetColor(c);
    platform::DOFade(dim, kDimAlpha, kPopSeconds * 0.7f).SetUpdate(true);
  }
  if (!panelObject) return;
  panelObject->SetActive(true);
  platform::Transform* popped = Popped();
  // A pop-out still running would shrink the reopened panel and then hide it through its
  // OnComplete.
  platform::DOKill(popped);
  popped->SetLocalScale({0, 0, 1});
  platform::DOScale(popped, 1.0f, kPopSeconds).SetEase(platform::Ease::OutBack).SetUpdate(true);
}

void InstaShop::ClosePanel() {
  // Cleared at once, so IsOpen is already false while the panel is still shrinking.
  isOpen = false;
  platform::Transform* popped = Popped();
  if (!panelObject || !popped || !gameObject()->activeInHierarchy() || !panelObject->activeInHierarchy()) {
    Hide();
    return;
  }
  if (dim) {
    platform::DOKill(dim);
    platform::DOFade(dim, 0, kPopSeconds).SetUpdate(true);
  }
  platform::DOKill(popped);
  platform::DOScale(popped, 0.0f, kPopSeconds).SetEase(platform::Ease::InBack).SetUpdate(true).OnComplete([this] {
    Hide();
  });
}

void InstaShop::Hide() {
  if (dim) platform::DOKill(dim);
  if (panelObject) panelObject->SetActive(false);
  gameObject()->SetActive(false);
}

bool InstaShop::Register() {
  auto it = shops.find(currencyType);
  InstaShop* registered = it == shops.end() ? nullptr : it->second.Get();
  // A shop that GetShop found and stored before its Awake meets itself here and passes; only a
  // different live shop makes this one a duplicate.
  if (registered && registered != this && !registered->IsDestroyPending()) {
    Debug::Log("InstaShop for " + PlayerData::CurrencyName(currencyType) + " already exists!");
    platform::Destroy(gameObject());
    return false;
  }
  shops[currencyType] = this;
  initialized = true;
  return true;
}

void InstaShop::Awake() {
  if (!Register()) return;
  platform::SceneManager::DontDestroyOnLoad(gameObject());
  if (!opening_) Hide();
}

void InstaShop::OnDestroy() {
  auto it = shops.find(currencyType);
  // A duplicate that destroyed itself must not remove the entry of the shop that was registered
  // first.
  if (it != shops.end() && it->second.Get() == this) shops.erase(it);
}
