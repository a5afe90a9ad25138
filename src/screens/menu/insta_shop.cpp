#include "screens/menu/insta_shop.h"

#include <string>

#include "platform/core/debug.h"
#include "platform/core/scene.h"
#include "progression/player_data.h"

using platform::Debug;

InstaShop* InstaShop::GetShop(CurrencyType currencyType) {
  auto it = shops.find(currencyType);
  InstaShop* shop = it == shops.end() ? nullptr : it->second.Get();
  if (!shop || shop->IsDestroyPending()) {
    Debug::LogError("No shop found for currency type " + PlayerData::CurrencyName(currencyType));
    return nullptr;
  }
  return shop;
}

bool InstaShop::HasShop(CurrencyType costCurrency) { return GetShop(costCurrency) != nullptr; }

void InstaShop::OpenShop(CurrencyType currencyType) {
  if (InstaShop* shop = GetShop(currencyType)) shop->OpenPanel();
}

void InstaShop::OpenPanel() {
  ++openCount;
  isOpen = true;
  Debug::Log("Quick shop opened for " + PlayerData::CurrencyName(currencyType));
  if (panelObject) panelObject->SetActive(true);
}

void InstaShop::ClosePanel() {
  isOpen = false;
  if (panelObject) panelObject->SetActive(false);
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
