#include "screens/menu/insta_shop.h"

#include <string>

#include "platform/core/debug.h"
#include "platform/core/scene.h"
#include "progression/player_data.h"

using platform::Debug;

InstaShop* InstaShop::GetShop(CurrencyType currencyType) {
  auto it = shops.find(currencyType);
  InstaShop* shop = it == shops.end() ? nullptr : it->second.Get();
  if (shop && !shop->IsDestroyPending()) return shop;
  // A panel whose object has never been active has not registered itself yet.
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

void InstaShop::OpenPanel() {
  ++openCount;
  isOpen = true;
  Debug::Log("Quick shop opened for " + PlayerData::CurrencyName(currencyType));
  // The shop's own object first: its first activation runs Awake, which hides the panel.
  gameObject()->SetActive(true);
  if (panelObject) panelObject->SetActive(true);
}

void InstaShop::ClosePanel() {
  isOpen = false;
  if (panelObject) panelObject->SetActive(false);
  gameObject()->SetActive(false);
}

void InstaShop::Awake() {
  auto it = shops.find(currencyType);
  InstaShop* registered = it == shops.end() ? nullptr : it->second.Get();
  if (registered && registered != this && !registered->IsDestroyPending()) {
    Debug::Log("InstaShop for " + PlayerData::CurrencyName(currencyType) + " already exists!");
    platform::Destroy(gameObject());
    return;
  }
  shops[currencyType] = this;
  initialized = true;
  if (panelObject) panelObject->SetActive(false);
  platform::SceneManager::DontDestroyOnLoad(gameObject());
}

void InstaShop::OnDestroy() {
  auto it = shops.find(currencyType);
  if (it != shops.end() && it->second.Get() == this) shops.erase(it);
}
