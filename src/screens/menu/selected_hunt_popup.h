#pragma once
// SelectedHuntPopup: the hunt pop-up's record, held by value by HuntsTab. It shows one hunt (the
// boss, its description, the stars won with the next one blinking, and the admission it would
// charge now) and starts that hunt from its start button.
//
// Admission: the hunt's ticket fee in its admission currency when the wallet holds it, else the
// gem fee. The price charged is always the one on the button: the owner refreshes the text on
// every wallet change, and a press that finds the price changed since it was shown only shows the
// new price. A started hunt pays once: later presses do nothing while the scene is leaving.
#include <string>
#include <vector>

#include "content/currency_type.h"

namespace platform {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace platform
namespace com::Velmo::Tools {
class CachedReferences;
}
struct Hunt;
class WorldDataScriptable;

struct SelectedHuntPopup {
  static constexpr float kStartDelay = 0.2f;  // real time between the closing circle and the load
  static constexpr float kBlinkDuration = 0.5f;

  platform::GameObject* popupParent = nullptr;
  platform::GameObject* popupObject = nullptr;
  platform::Transform* popupTransform = nullptr;
  const WorldDataScriptable* worldData = nullptr;
  int huntIndex = -1;
  platform::Image* bossImage = nullptr;
  platform::Text* bossName = nullptr;
  platform::Text* description = nullptr;
  platform::Button* startButton = nullptr;
  platform::Text* admissionFee = nullptr;
  std::vector<platform::Image*> starFills;

  // The pop-up is shown.
  bool Active() const;
  void SetData(const Hunt& data);
  // Rewrites the admission text for the wallet as it is now (nothing once a hunt is starting).
  void RefreshAdmission();
  void TryStartHunt();

  // The hunt shown; null before SetData.
  const Hunt* hunt() const { return hunt_; }
  bool starting() const { return starting_; }

  // What starting the hunt would charge now: the ticket fee, else the gem fee, else nothing
  // payable (amount of the gem fee, `payable` false).
  struct Admission {
    bool ticket = false;  // the hunt's own fee (else the gem fee)
    CurrencyType currency = CurrencyType::Gems;
    int amount = 0;
    bool payable = false;
  };
  static Admission AdmissionFor(const Hunt& hunt);
  static std::string AdmissionText(const Admission& admission);

 private:
  const Hunt* hunt_ = nullptr;
  Admission shown_;
  bool starting_ = false;
};
