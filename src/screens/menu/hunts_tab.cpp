/*
 * Keeps the hunts page in step with the wallet and the hunts' unlock state, and animates its
 * pop-up. Awake subscribes to currency changes; a ticket change reruns UpdateHunts and
 * UpdateFreeTicketTimer, the same pair that the first OnEnable runs. UpdateHunts deals the hunts
 * out to a set of banners collected once, so banner v shows entry v of the sorted list. SelectHunt
 * fills the pop-up before it opens it.
 */
#include "screens/menu/hunts_tab.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "content/hunt.h"
#include "platform/core/debug.h"
#include "platform/tween/transform_tweens.h"
#include "platform/ui/text.h"
#include "progression/level_manager.h"
#include "progression/player_data.h"
#include "screens/menu/hunt_banner_ui.h"
#include "screens/menu/shop_tab.h"

using namespace platform;

void HuntsTab::CollectBanners() {
  if (bannersCollected) return;
  // Set before the parent is checked, so a missing parent is logged once and huntBanners stays
  // empty. Awake, UpdateHunts and GetHuntBanner all come through here, whichever runs first.
  bannersCollected = true;
  if (!huntBannersParent) {
    Debug::LogError("HuntsTab: no banners parent; the page shows no hunt");
    return;
  }
  huntBanners = huntBannersParent->gameObject()->GetComponentsInChildren<HuntBannerUI>(true);
}

void HuntsTab::Awake() {
  CollectBanners();
  walletToken = PlayerData::OnCurrencyUpdated.Subscribe([this](CurrencyType type, int) {
    if (type == CurrencyType::BossModeTicket) {
      UpdateHunts();
      UpdateFreeTicketTimer();
    }
    // The pop-up's price follows the wallet, so that the price pressed is the price charged.
    if (popup.Active()) popup.RefreshAdmission();
  });
  listening = true;
}

void HuntsTab::OnEnable() {
  if (!firstEnabled) {
    firstEnabled = true;
    UpdateHunts();
    UpdateFreeTicketTimer();
  }
  // Deactivating the page stops its routines, so the timer starts again each time it shows.
  StartRoutine(_FreeTicketTimer());
}

void HuntsTab::OnDestroy() {
  // The handler captures `this`, so it must not outlive the tab. `listening` covers a tab
  // destroyed without Awake having run, which holds no token.
  if (listening) PlayerData::OnCurrencyUpdated.Unsubscribe(walletToken);
  listening = false;
}

std::string HuntsTab::FreeTicketText() {
  // Seconds, cut down to whole minutes: 7500 gives 7500 / 3600 = 2 and 300 / 60 = 5, so "2h 5m".
  const long long total = ShopTab::TimeRemaining().count();
  return "+1" + CurrencyGlyph(CurrencyType::BossModeTicket) + " in: " + std::to_string(total / 3600) + "h " +
         std::to_string(total % 3600 / 60) + "m";
}

Routine HuntsTab::_FreeTicketTimer() {
  while (true) {
    // Written before the wait, so the text is current as soon as the page shows. The loop has no
    // end of its own.
    if (freeTicketTimer) freeTicketTimer->SetText(FreeTicketText());
    co_await RealSeconds{kTimerPeriod};
  }
}

void HuntsTab::UpdateHunts() {
  CollectBanners();
  LevelManager* levels = LevelManager::Instance();
  if (!levels) return;
  std::vector<const Hunt*> hunts = levels->GetAllHunts();
  // Unlocking normally runs in world order, but a world reset or a hunt added to the content
  // can leave a locked hunt before an unlocked one: the unlocked ones still read first.
  const auto firstLocked =
      std::stable_partition(hunts.begin(), hunts.end(), [](const Hunt* h) { return h->Unlocked(); });
  // With A unlocked, B locked and C unlocked the list is now A, C, B: unlocked is 2 and
  // huntBanners[2] shows the first locked hunt.
  const int unlocked = static_cast<int>(firstLocked - hunts.begin());
  const int locked = static_cast<int>(hunts.end() - firstLocked);
  if (hunts.size() > huntBanners.size())
    Debug::LogError("HuntsTab: " + std::to_string(hunts.size()) + " hunts but only " +
                    std::to_string(huntBanners.size()) + " banners; the rest are not shown");

  for (size_t i = 0; i < huntBanners.size(); ++i) {
    HuntBannerUI* banner = huntBanners[i];
    if (!banner) continue;
    const bool used = i < hunts.size();
    if (used) banner->AssignData(*hunts[i], this);
    banner->gameObject()->SetActive(used);
  }

  // Unlocked header, unlocked banners, locked header, locked banners.
  if (lockedHuntsHeader) {
    Transform* header = lockedHuntsHeader->transform();
    // Taken out of the way before the banner's index is read. With the header at 2 and the banner
    // at 3, setting the header to 3 would put it after the banner; with the header last, the
    // banner is at 2 and the header then takes 2, pushing it to 3.
    header->SetAsLastSibling();
    lockedHuntsHeader->SetActive(locked > 0);
    // Before the first locked banner (its place among the siblings, the headers being last).
    const int first = unlocked < static_cast<int>(huntBanners.size()) && huntBanners[unlocked]
                          ? huntBanners[unlocked]->transform()->GetSiblingIndex()
                          : header->GetSiblingIndex();
    header->SetSiblingIndex(first);
  }
  if (unlockedHuntsHeader) {
    unlockedHuntsHeader->SetActive(unlocked > 0);
    unlockedHuntsHeader->transform()->SetAsFirstSibling();
  }
}

void HuntsTab::UpdateFreeTicketTimer() {
  if (!freeTicketTimer) return;
  Transform* parent = freeTicketTimer->transform()->parent();
  GameObject* holder = parent ? parent->gameObject() : freeTicketTimer->gameObject();
  PlayerData* wallet = PlayerData::Instance();
  const std::optional<int> cap = PlayerData::GetMaxAmount(CurrencyType::BossModeTicket);
  // Without a wallet or a cap for tickets the timer is hidden, as it is once the cap is reached.
  holder->SetActive(wallet && cap && wallet->GetCurrencyAmount(CurrencyType::BossModeTicket) < *cap);
}

void HuntsTab::SelectHunt(const Hunt& hunt) {
  popup.SetData(hunt);
  OpenPopup();
}

void HuntsTab::OpenPopup() {
  if (popup.popupParent) popup.popupParent->SetActive(true);
  if (!popup.popupTransform) return;
  // Starts from nothing on every opening; z stays 1 because the pop-up is flat.
  popup.popupTransform->SetLocalScale({0, 0, 1});
  if (popup.popupObject) DOKill(popup.popupObject);
  DOScale(popup.popupTransform, 1.0f, kPopupTweenDuration).SetEase(Ease::OutBack).SetUpdate(true);
}

void HuntsTab::ClosePopup() {
  if (!popup.popupTransform) {
    if (popup.popupParent) popup.popupParent->SetActive(false);
    return;
  }
  popup.popupTransform->SetLocalScale({1, 1, 1});
  if (popup.popupObject) DOKill(popup.popupObject);
  // Copied for the callback, which needs only the parent. It stays active until the pop-out ends,
  // or the animation would not be seen.
  GameObject* parent = popup.popupParent;
  DOScale(popup.popupTransform, 0.0f, kPopupTweenDuration).SetEase(Ease::InBack).SetUpdate(true).OnComplete([parent] {
    if (parent) parent->SetActive(false);
  });
}

HuntBannerUI* HuntsTab::GetHuntBanner(int v) {
  CollectBanners();
  if (v < 0 || v >= static_cast<int>(huntBanners.size())) return nullptr;
  return huntBanners[v];
}
