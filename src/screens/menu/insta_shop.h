#pragma once
// InstaShop: the quick shop, one panel per currency, opened wherever the player lacks that
// currency. Each registers itself for its currency when it is created, hides and survives scene
// loads; a second one for the same currency logs and destroys itself. One on an object that has
// never been active is found (inactive objects included) and registered on first use.
//
// The panel pops in and out on real time, so a quick shop opened over a paused battle animates.
#include <map>

#include "content/currency_type.h"
#include "platform/tween/tween.h"
#include "toolkit/cached_references.h"

namespace platform {
class Image;
struct AudioClip;
}  // namespace platform

class InstaShop : public com::Velmo::Tools::CachedReferences {
 public:
  static constexpr float kPopSeconds = 0.3f;
  static constexpr float kDimAlpha = 0.72f;

  CurrencyType currencyType = CurrencyType::Gold;
  // Shown by OpenPanel, hidden by ClosePanel; may be null (the shop's object is then all there is).
  platform::GameObject* panelObject = nullptr;
  // What scales in and out; null: the panel's own transform.
  platform::Transform* panelTransform = nullptr;
  // The screen dim under the panel, faded in and out with it; may be null.
  platform::Image* dim = nullptr;
  const platform::AudioClip* openSFX = nullptr;
  bool initialized = false;

  // Opens the quick shop of that currency (see GetShop); nothing when there is none.
  static void OpenShop(CurrencyType currencyType);
  // There is a quick shop for it (the lookup logs when there is none).
  static bool HasShop(CurrencyType costCurrency);
  // The registered quick shop, else one of that currency found in the loaded scenes (inactive
  // included), then registered; null with the error "No shop found for currency type <Name>".
  static InstaShop* GetShop(CurrencyType currencyType);

  // Shows the shop above the others and pops its panel in (scale 0 → 1, ease-out-back).
  void OpenPanel();
  // Pops the panel out (scale → 0, ease-in-back), then hides the panel and the shop; at once when
  // there is no panel or the shop is not shown.
  void ClosePanel();
  // Between OpenPanel and ClosePanel (the pop-out may still be playing).
  bool IsOpen() const { return isOpen; }
  // Times this shop was asked to open.
  int openCount = 0;

  void Awake() override;
  void OnDestroy() override;

 private:
  // Registers this shop for its currency; false (after logging and destroying it) when another
  // one already is.
  bool Register();
  platform::Transform* Popped() const;
  void Hide();

  bool isOpen = false;
  bool opening_ = false;
  static inline std::map<CurrencyType, platform::Ref<InstaShop>> shops;
};
