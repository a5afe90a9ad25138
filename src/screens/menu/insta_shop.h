#pragma once
// InstaShop: the quick shop, one panel per currency, opened wherever the player lacks that
// currency. Each panel registers itself for its currency when it is created and survives scene
// loads; a second panel for the same currency logs and destroys itself. A panel on an object
// that has never been active is found (inactive objects included) and registered on first use.
//
// The panel contents (offers, purchase) come later; for now opening shows the panel object if
// one is set and counts the request, so callers that open it behave as they will.
#include <map>

#include "content/currency_type.h"
#include "toolkit/cached_references.h"

class InstaShop : public com::Velmo::Tools::CachedReferences {
 public:
  CurrencyType currencyType = CurrencyType::Gold;
  // Shown by OpenPanel, hidden by ClosePanel; may be null.
  platform::GameObject* panelObject = nullptr;
  bool initialized = false;

  // Opens the quick shop of that currency (its object and its panel); logs an error when there
  // is none.
  static void OpenShop(CurrencyType currencyType);
  // There is a quick shop for it (the lookup logs when there is none).
  static bool HasShop(CurrencyType costCurrency);
  // The registered quick shop, else one of that currency found in the loaded scenes (inactive
  // included), then registered; null with the error "No shop found for currency type <Name>".
  static InstaShop* GetShop(CurrencyType currencyType);

  void OpenPanel();
  void ClosePanel();
  bool IsOpen() const { return isOpen; }
  // Times this panel was asked to open.
  int openCount = 0;

  void Awake() override;
  void OnDestroy() override;

 private:
  bool isOpen = false;
  static inline std::map<CurrencyType, platform::Ref<InstaShop>> shops;
};
