/*
 * Fills the menu's tower and passive cards from TowersManager and runs the pop-up that upgrades a
 * tower for gold. Manager lists pass through FillTowers and FillPassives, or the change events,
 * into a Collection, which spreads them over cards it gathered once in Awake. A chosen card goes
 * to SelectTowerUpgradeCard, which loads and opens the pop-up; UpgradeTower then checks and pays,
 * and PerformUpgrade raises the level and redraws. Manager and wallet subscriptions last from
 * Awake to OnDestroy, while the bottom bar is heard only between OnEnable and OnDisable.
 */
#include "screens/menu/towers_tab.h"

#include <string>

#include "content/passive_skill_card_data.h"
#include "content/tower_skill_card_data.h"
#include "platform/audio/haptics.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/render/sprite.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_rebuilder.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "progression/player_data.h"
#include "progression/towers_manager.h"
#include "screens/menu/bottom_bar_button.h"
#include "screens/menu/tower_upgrade_burst.h"
#include "screens/menu/tower_upgrade_card.h"

using namespace platform;

// ---- Collection ----

void Collection::CollectCards() {
  // Inactive cards must be gathered as well, because FillCards hides the surplus ones and a longer
  // list later needs them back. A missing parent gives an empty list, so its entries are reported
  // as a shortfall.
  unlockedCards = unlockedParent ? unlockedParent->gameObject()->GetComponentsInChildren<TowerUpgradeCard>(true)
                                 : std::vector<TowerUpgradeCard*>{};
  lockedCards = lockedParent ? lockedParent->gameObject()->GetComponentsInChildren<TowerUpgradeCard>(true)
                             : std::vector<TowerUpgradeCard*>{};
}

namespace {

void ShowGroup(GameObject* header, Transform* parent, bool show) {
  if (header) header->SetActive(show);
  if (parent) parent->gameObject()->SetActive(show);
}

void ReportShortfall(const char* what, size_t entries, size_t cards) {
  // Too few entries is normal and only hides cards. With 12 entries and 10 cards the message is
  // logged and the last two entries stay out.
  if (entries > cards)
    Debug::LogError("TowersTab: " + std::to_string(entries) + " " + what + " but only " + std::to_string(cards) +
                    " cards; the rest are not shown");
}

// Card i shows entry i (through `fill`), the surplus cards are hidden.
template <class T, class Fill>
void FillCards(const std::vector<TowerUpgradeCard*>& cards, const std::vector<const T*>& entries, Fill fill) {
  // The loop runs over the cards, not the entries, so leftovers from an earlier, longer list are
  // hidden too: with 5 cards and 3 entries, cards 0 to 2 are filled and 3 and 4 switched off. A
  // null entry hides its own card without shifting the ones after it.
  for (size_t i = 0; i < cards.size(); ++i) {
    TowerUpgradeCard* card = cards[i];
    if (!card) continue;
    const bool used = i < entries.size() && entries[i];
    // A hidden card keeps no badge: the bar's badge counts inactive cards too.
    if (!used) card->SetNotification(false);
    // Active first: a card's first activation wires its button.
    card->gameObject()->SetActive(used);
    if (used) fill(*card, *entries[i]);
  }
}

}  // namespace

void Collection::SetTowersData(const std::vector<const TowerSkillCardData*>& unlockedTowers,
                               const std::vector<const TowerSkillCardData*>& lockedTowers) {
  ReportShortfall("unlocked towers", unlockedTowers.size(), unlockedCards.size());
  ReportShortfall("locked towers", lockedTowers.size(), lockedCards.size());
  TowersTab* tab = towersTab;
  auto fill = [tab](TowerUpgradeCard& card, const TowerSkillCardData& t) { card.SetTowerData(t, tab); };
  FillCards(unlockedCards, unlockedTowers, fill);
  FillCards(lockedCards, lockedTowers, fill);
  // Visibility follows the entries, not the cards, so a group with nothing to list loses its
  // header as well.
  ShowGroup(unlockedHeader, unlockedParent, !unlockedTowers.empty());
  ShowGroup(lockedHeader, lockedParent, !lockedTowers.empty());
}

void Collection::SetPassivesData(const std::vector<const PassiveSkillCardData*>& unlockedSkills,
                                 const std::vector<const PassiveSkillCardData*>& lockedSkills) {
  ReportShortfall("unlocked passives", unlockedSkills.size(), unlockedCards.size());
  ReportShortfall("locked passives", lockedSkills.size(), lockedCards.size());
  TowersTab* tab = towersTab;
  // The last argument is the locked flag: false for this group, true for the one below. Tower
  // cards are given no such flag.
  FillCards(unlockedCards, unlockedSkills,
            [tab](TowerUpgradeCard& card, const PassiveSkillCardData& p) { card.SetSkillData(p, tab, false); });
  FillCards(lockedCards, lockedSkills,
            [tab](TowerUpgradeCard& card, const PassiveSkillCardData& p) { card.SetSkillData(p, tab, true); });
  ShowGroup(unlockedHeader, unlockedParent, !unlockedSkills.empty());
  ShowGroup(lockedHeader, lockedParent, !lockedSkills.empty());
}

void Collection::RebuildLayout() {
  if (!scrollRect || !scrollRect->content) return;
  if (RectTransform* content = scrollRect->content.Get()) LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
}

void Collection::ScrollToTop() {
  if (!scrollRect) return;
  // Movement left over from a fling would carry the list away from the top again, so it is stopped
  // before the position is set. Position 1 is the top, 0 the bottom.
  scrollRect->StopMovement();
  scrollRect->SetVerticalNormalizedPosition(1);
}

// ---- TowersTab ----

void TowersTab::Awake() {
  // The back pointers and the card lists must be in place before the first fill, since the fills
  // hand the tab to each card and walk those lists.
  towers.towersTab = this;
  passives.towersTab = this;
  // This reference is what OnDisable uses to find out whether the pop-up's parent still exists.
  popupParentRef_ = selectedTowerUpgradePopup.popupParent;
  towers.CollectCards();
  passives.CollectCards();
  if (towers.tabButton)
    towers.tabButton->onClick.AddListener([this] {
      SelectTab(towers);
      towers.ScrollToTop();
    });
  if (passives.tabButton)
    passives.tabButton->onClick.AddListener([this] {
      SelectTab(passives);
      passives.ScrollToTop();
    });
  SelectTab(towers);
  // These subscriptions stay while the page is disabled, so the cards keep up with changes made
  // elsewhere; the handlers then skip only the layout rebuild.
  towersToken_ = TowersManager::TowersModified.Subscribe([this](TowersManager& m) { SetTowersData(m); });
  passivesToken_ = TowersManager::PassivesModified.Subscribe([this](TowersManager& m) { SetPassivesData(m); });
  walletToken_ = PlayerData::OnCurrencyUpdated.Subscribe([this](CurrencyType type, int) {
    if (type != CurrencyType::Gold) return;
    // The badges and the pop-up's button depend on the gold held.
    FillTowers();
    RefreshOpenTowerPopup();
  });
  // Tells OnDestroy that there are subscriptions to undo.
  subscribed_ = true;
  if (selectedTowerUpgradePopup.upgradeButton)
    selectedTowerUpgradePopup.upgradeButton->onClick.AddListener([this] { UpgradeTower(); });
  if (selectedTowerUpgradePopup.closeButton)
    selectedTowerUpgradePopup.closeButton->onClick.AddListener([this] { ClosePopup(); });
}

void TowersTab::OnEnable() {
  ListenToBottomBar();
  // The first enable fills the cards without going through Selected, because Awake has already
  // chosen the towers sub-tab. The layout is rebuilt later rather than in this call, after the
  // cards have been switched on or off.
  if (!firstEnabled_) {
    firstEnabled_ = true;
    if (selectedTowerUpgradePopup.popupParent) selectedTowerUpgradePopup.popupParent->SetActive(false);
    FillTowers();
    FillPassives();
    DelayedAction(2, [this] {
      towers.RebuildLayout();
      passives.RebuildLayout();
    });
    return;
  }
  // The bottom bar announces its selection before it shows the page, while this tab is still
  // disabled and deaf to it: a visit refreshes the tab here too (a repeat costs nothing).
  Selected();
}

void TowersTab::Update() {
  // The menu may set the button while the tab is enabled.
  if (bottomBarButton != listenedRaw_) ListenToBottomBar();
}

void TowersTab::OnDisable() {
  StopListeningToBottomBar();
  // The pop-up lies on the overlays, outside the page: it goes with the page. (Through a Ref: on
  // a scene unload the overlays may already be gone.)
  if (GameObject* parent = popupParentRef_.Get()) {
    // A tween still running would go on scaling a hidden pop-up. The transform is touched only
    // once its parent is known to be alive.
    if (selectedTowerUpgradePopup.popupTransform) DOKill(selectedTowerUpgradePopup.popupTransform);
    parent->SetActive(false);
  }
}

void TowersTab::OnDestroy() {
  StopListeningToBottomBar();
  // Without a completed Awake there is nothing to unsubscribe. The bottom bar call above may
  // repeat the one in OnDisable, which is harmless because the first call clears the reference.
  if (!subscribed_) return;
  subscribed_ = false;
  TowersManager::TowersModified.Unsubscribe(towersToken_);
  TowersManager::PassivesModified.Unsubscribe(passivesToken_);
  PlayerData::OnCurrencyUpdated.Unsubscribe(walletToken_);
}

void TowersTab::SetBottomBarButton(BottomBarButton* button) {
  bottomBarButton = button;
  // On a disabled tab only the pointer is stored, and the next OnEnable subscribes to it.
  if (gameObject()->activeInHierarchy() && enabled()) ListenToBottomBar();
}

void TowersTab::ListenToBottomBar() {
  // Compared by address: a button destroyed under a live tab is not subscribed to again.
  if (bottomBarButton == listenedRaw_) return;
  // The old button is released first, so one selection never reaches the tab through two buttons.
  // A null button ends here with listenedRaw_ null as well, which keeps Update from calling again
  // each frame.
  StopListeningToBottomBar();
  if (!bottomBarButton) return;
  // The raw address serves only for comparison; the reference beside it tells whether the button
  // is still alive when it is time to unsubscribe.
  listenedRaw_ = bottomBarButton;
  listenedButton_ = bottomBarButton;
  bottomBarToken_ = bottomBarButton->OnSelected.Subscribe([this] { Selected(); });
}

void TowersTab::StopListeningToBottomBar() {
  // A destroyed button gives null here and is skipped, but the fields are cleared either way so
  // that another button can be taken up.
  if (BottomBarButton* button = listenedButton_.Get()) button->OnSelected.Unsubscribe(bottomBarToken_);
  listenedButton_.Reset();
  listenedRaw_ = nullptr;
  bottomBarToken_ = 0;
}

void TowersTab::FillTowers() {
  TowersManager* manager = TowersManager::Instance();
  if (!manager) return;
  towers.SetTowersData(manager->GetUnlockedTowers(), manager->GetLockedTowers());
}

void TowersTab::FillPassives() {
  TowersManager* manager = TowersManager::Instance();
  if (!manager) return;
  passives.SetPassivesData(manager->GetUnlockedPassives(), manager->GetLockedPassives());
}

void TowersTab::Selected() {
  if (!TowersManager::Instance()) {
    Debug::LogError("TowersTab: no TowersManager; the collection is not shown");
    return;
  }
  FillTowers();
  FillPassives();
  // An inactive page needs no rebuild now, as its next OnEnable comes back through Selected.
  if (gameObject()->activeInHierarchy())
    DelayedAction(1, [this] {
      towers.RebuildLayout();
      passives.RebuildLayout();
    });
  // Each return to the page therefore starts on the towers, whichever sub-tab was open before.
  SelectTab(towers);
}

void TowersTab::SelectTab(Collection& tab) {
  selectedTab_ = &tab;
  // The two collections are told apart by address, so `tab` must be this object's own `towers` or
  // `passives`, not a copy.
  Collection* other = &tab == &towers ? &passives : &towers;
  if (tab.tab) tab.tab->SetActive(true);
  if (other->tab) other->tab->SetActive(false);
  auto face = [](Collection& c, const std::shared_ptr<Sprite>& sprite, bool selected) {
    if (!c.tabButton) return;
    // The face is the button's target graphic when that is an Image, otherwise the Image on the
    // button's own object.
    auto* image = dynamic_cast<Image*>(c.tabButton->targetGraphic.Get());
    if (!image) image = c.tabButton->GetComponent<Image>();
    if (image && sprite) image->sprite = sprite;
    // The label reads dark on the bright selected face, light on the dim one.
    if (Text* label = c.tabButton->gameObject()->GetComponentInChildren<Text>(true))
      label->SetColor(selected ? Color{0.14f, 0.10f, 0.17f, 1} : Color{0.96f, 0.90f, 0.77f, 1});
  };
  face(tab, tabButtonSelected, true);
  face(*other, tabButtonNormal, false);
  // The passives page has only just been activated, so its list is laid out again afterwards.
  if (&tab == &passives && gameObject()->activeInHierarchy()) DelayedAction(1, [this] { passives.RebuildLayout(); });
}

// Works on the sender's lists and leaves the chosen sub-tab alone, so a change of data does not
// move the player. An open tower pop-up is redrawn with the cards.
void TowersTab::SetTowersData(TowersManager& sender) {
  towers.SetTowersData(sender.GetUnlockedTowers(), sender.GetLockedTowers());
  RefreshOpenTowerPopup();
  if (gameObject()->activeInHierarchy()) DelayedAction(1, [this] { towers.RebuildLayout(); });
}

void TowersTab::SetPassivesData(TowersManager& sender) {
  passives.SetPassivesData(sender.GetUnlockedPassives(), sender.GetLockedPassives());
  if (gameObject()->activeInHierarchy()) DelayedAction(1, [this] { passives.RebuildLayout(); });
}

bool TowersTab::PopupOpen() const {
  // This stays true during the closing tween, because the parent is switched off only when that
  // tween completes.
  return selectedTowerUpgradePopup.popupParent && selectedTowerUpgradePopup.popupParent->activeSelf();
}

void TowersTab::RefreshOpenTowerPopup() {
  if (PopupOpen() && selectedTowerUpgradePopup.tower)
    selectedTowerUpgradePopup.SetData(*selectedTowerUpgradePopup.tower);
}

void TowersTab::SelectTowerUpgradeCard(TowerUpgradeCard* towerUpgradeCard) {
  if (!towerUpgradeCard) return;
  SelectedTowerUpgradePopup& popup = selectedTowerUpgradePopup;
  popup.towerUpgradeCard = towerUpgradeCard;
  // Tower data wins over skill data, and a card with neither gives no haptic and opens nothing.
  if (towerUpgradeCard->towerData)
    popup.SetData(*towerUpgradeCard->towerData);
  else if (towerUpgradeCard->skillData)
    popup.SetData(*towerUpgradeCard->skillData);
  else
    return;
  Haptics::PlayPreset(HapticPreset::Selection);
  OpenPopup();
}

void TowersTab::OpenPopup() {
  SelectedTowerUpgradePopup& popup = selectedTowerUpgradePopup;
  if (popup.popupParent) popup.popupParent->SetActive(true);
  if (popup.popupTransform) {
    // A closing tween still under way would shrink the pop-up and then switch it off, so it is
    // dropped before the opening one starts from zero.
    DOKill(popup.popupTransform);
    popup.popupTransform->SetLocalScale({0, 0, 1});
    DOScale(popup.popupTransform, 1.0f, kPopupTweenDuration).SetEase(Ease::OutBack).SetUpdate(true);
  }
  if (popup.towerLevel) {
    // A level pulse cut short could leave the text enlarged, so it is put back to its normal size.
    DOKill(popup.towerLevel->transform());
    popup.towerLevel->transform()->SetLocalScale({1, 1, 1});
  }
}

void TowersTab::ClosePopup() {
  SelectedTowerUpgradePopup& popup = selectedTowerUpgradePopup;
  GameObject* parent = popup.popupParent;
  // With no transform to animate, the pop-up is hidden at once.
  if (!popup.popupTransform) {
    if (parent) parent->SetActive(false);
    return;
  }
  DOKill(popup.popupTransform);
  popup.popupTransform->SetLocalScale({1, 1, 1});
  // The parent stays active for the 0.3 seconds of shrinking, or the animation would not be seen.
  DOScale(popup.popupTransform, 0.0f, kPopupTweenDuration).SetEase(Ease::InBack).SetUpdate(true).OnComplete([parent] {
    if (parent) parent->SetActive(false);
  });
}

void TowersTab::CloseSelectedTowerUpgradePopup() {
  ClosePopup();
  selectedTowerUpgradePopup.towerUpgradeCard = nullptr;
}

void TowersTab::UpgradeTower() {
  const TowerSkillCardData* tower = selectedTowerUpgradePopup.tower;
  TowersManager* manager = TowersManager::Instance();
  if (!tower || !manager) {
    Debug::LogError("TowersTab: no tower shown, or no TowersManager; nothing to upgrade");
    return;
  }
  // The gold is paid before the experience is spent and is not given back: check first, so a
  // press that cannot upgrade takes nothing.
  if (!manager->IsTowerUnlocked(*tower) || manager->GetLevel(tower->skillID) >= TowersManager::kMaxTowerLevel ||
      manager->GetExp(tower->skillID) < manager->GetExpToNextLevel(tower->skillID)) {
    Debug::LogWarning("TowersTab: " + tower->skillName + " cannot be upgraded now");
    // Redraws the pop-up from current data, in case it still offered the upgrade.
    selectedTowerUpgradePopup.SetData(*tower);
    return;
  }
  const int price = manager->GetUpgradeGoldCost(tower->skillID);
  // A free upgrade skips the wallet, so it works even where no PlayerData exists.
  if (price <= 0) {
    PerformUpgrade(*tower);
    return;
  }
  PlayerData* wallet = PlayerData::Instance();
  if (!wallet) {
    Debug::LogError("TowersTab: no wallet to pay the upgrade of " + tower->skillName);
    return;
  }
  // The upgrade runs only from this callback. It holds the tower that was priced, so a different
  // selection in the pop-up meanwhile cannot change which one is raised.
  wallet->SpendGold(price, [this, tower] { PerformUpgrade(*tower); });
}

void TowersTab::PerformUpgrade(const TowerSkillCardData& tower) {
  TowersManager* manager = TowersManager::Instance();
  if (!manager) return;
  manager->UpgradeTower(tower.skillID);
  SelectedTowerUpgradePopup& popup = selectedTowerUpgradePopup;
  // Comes after the manager's upgrade, so that the new level is what gets drawn.
  popup.SetData(tower);
  if (popup.towerLevel) {
    Transform* levelText = popup.towerLevel->transform();
    DOKill(levelText);
    // Quick repeated upgrades would otherwise start the pulse from a half-enlarged text. Two yoyo
    // loops take the scale from 1 to 1.7 and back to 1, 0.15 seconds each way.
    levelText->SetLocalScale({1, 1, 1});
    DOScale(levelText, kLevelPulseScale, kLevelPulseDuration)
        .SetEase(Ease::OutQuad)
        .SetLoops(2, LoopType::Yoyo)
        .SetUpdate(true);
  }
  Haptics::PlayPreset(HapticPreset::Success);
  if (upgradeParticles) upgradeParticles->Play();
  PlaySFX(upgradeTowerSFX.Get(), false);
  if (TowerUpgradeCard* card = GetTowerCard(&tower)) card->SetTowerData(tower, this);
}

TowerUpgradeCard* TowersTab::GetTowerCard(const TowerSkillCardData* t) {
  if (!t) return nullptr;
  // A card hidden by FillCards may still hold the tower of an earlier fill, hence the activeSelf
  // check; it looks at the card's own flag, so cards on a hidden sub-tab are found too. Towers are
  // matched by address, not by skill ID.
  for (TowerUpgradeCard* card : towers.unlockedCards)
    if (card && card->towerData == t && card->gameObject()->activeSelf()) return card;
  return nullptr;
}
