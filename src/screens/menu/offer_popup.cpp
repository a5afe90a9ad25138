/*
 * Opens and closes sales pop-ups by scaling their panel in real time. Open and Close each end the
 * panel's running tween before starting their own, so one can interrupt the other. The nuke
 * variant adds a delayed tutorial start to its first closing, and the starter pack wraps a pop-up
 * and turns a picture while it is open.
 */
#include "screens/menu/offer_popup.h"

#include "platform/core/debug.h"
#include "platform/core/transform.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"

using platform::Debug;

void OfferPopup::Open() {
  if (popupParent) popupParent->SetActive(true);
  if (popup) {
    popup->SetActive(true);
    platform::Transform* t = popup->transform();
    // A closing tween left running would still hide the parent at its end.
    platform::DOKill(t);
    t->SetLocalScale({0, 0, 0});
    platform::DOScale(t, 1, kTweenDuration).SetEase(platform::Ease::OutBack).SetUpdate(true);
  }
  if (closeButton) {
    // Clearing first keeps one handler per button however often the pop-up opens.
    closeButton->onClick.RemoveAllListeners();
    closeButton->onClick.AddListener([this] { Close(); });
  }
  if (purchaseButton) {
    purchaseButton->onClick.RemoveAllListeners();
    purchaseButton->onClick.AddListener([this] { ProcessPurchase(); });
  }
}

void OfferPopup::Close() {
  platform::GameObject* parent = popupParent;
  if (!popup) {
    if (parent) parent->SetActive(false);
    return;
  }
  platform::Transform* t = popup->transform();
  platform::DOKill(t);
  platform::DOScale(t, 0, kTweenDuration).SetEase(platform::Ease::InBack).SetUpdate(true).OnComplete([parent] {
    if (parent) parent->SetActive(false);
  });
}

void OfferPopup::ProcessPurchase() { Debug::Log("Processing Purchase"); }

void NukeOfferPopup::Close() {
  // Cleared at once, so later closings start no timer.
  if (firstShow) {
    firstShow = false;
    // A real-time timer that outlives the closing tween; tied to the parent, so it dies with it.
    platform::Tween& timer = platform::Tweens::To(0.0f, 1.0f, kTutorialDelay, [](float) {}).SetUpdate(true);
    if (popupParent) timer.SetTarget(popupParent);
    timer.OnComplete([] {
      Debug::Log("Nuke Offer Popup Closed, starting next tutorial");
      if (startNextTutorial)
        startNextTutorial();
      else
        Debug::LogWarning("NukeOfferPopup: no tutorial framework to start the next tutorial yet");
    });
  }
  OfferPopup::Close();
}

void StarterPackPopup::Open() {
  popup.Open();
  if (!rotationObject) return;
  platform::DOKill(rotationObject);
  rotationObject->SetLocalEulerAngles({0, 0, 0});
  // An angle of 360 looks the same as 0, so each restart is seamless; the speed is 18 degrees a
  // second.
  platform::DOLocalRotate(rotationObject, {0, 0, 360}, kTurnSeconds, platform::RotateMode::Beyond360)
      .SetEase(platform::Ease::Linear)
      .SetLoops(-1, platform::LoopType::Restart)
      .SetUpdate(true);
}

void StarterPackPopup::Close() {
  if (rotationObject) platform::DOKill(rotationObject);
  popup.Close();
}
