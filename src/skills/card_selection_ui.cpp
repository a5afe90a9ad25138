/*
 * Runs one card choice, from the moment the screen is switched on until it switches itself off.
 * OnEnable pauses the battle, fades the dim in and deals cards; a pick goes through SelectCard to
 * Disable, while the rerolls lead to _Mulligan, which deals again and tries to avoid the cards
 * just shown. The flags picked_, mulliganRunning_ and closing_ keep these paths from overlapping,
 * and pauseHeld_ tells whether the screen still holds its pause. As the battle stands still
 * meanwhile, tweens use SetUpdate(true) and the routine waits in RealSeconds.
 */
#include "skills/card_selection_ui.h"

#include <cmath>
#include <cstdio>

#include "battle/player_castle.h"
#include "content/passive_skill_card_data.h"
#include "content/skill_card_data.h"
#include "content/talent_effect.h"
#include "content/tower_skill_card_data.h"
#include "platform/audio/haptics.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/render/sprite.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/layout_rebuilder.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"
#include "progression/player_data.h"
#include "progression/talents_manager.h"
#include "services/ads_manager.h"
#include "toolkit/time_manager.h"
#include "tutorials/pick_card_tutorial.h"
#include "tutorials/tutorials_manager.h"

using namespace platform;
using com::Velmo::Tools::TimeManager;

namespace {

constexpr float kOverlayAlpha = 0.62f;
// Equal to the first card's delay of 0.5 in OnEnable, so the cards begin to grow as ShowPanel
// reveals the panel. Change the two together.
constexpr float kFadeSeconds = 0.5f;
constexpr float kCardInSeconds = 0.35f;
constexpr Color kTowerTitleColor{0.02f, 0.6f, 0.38f, 1};
constexpr Color kPassiveTitleColor{0.69f, 0.33f, 0.84f, 1};

// Gives 0 when there is no TalentsManager, which leaves the paid and video rerolls off the screen.
float CardRerollTalent() {
  const TalentsManager* talents = TalentsManager::Instance();
  return talents ? talents->GetTalentValue(TalentEffect::CardReroll) : 0.0f;
}

// A talent value as the player reads it: "2", or "2.5" for a fractional one.
std::string Number(float value) {
  char text[32];
  // The tolerance absorbs float error: 1.99999 reads "2", while 2.5 keeps its fraction.
  if (std::fabs(value - std::round(value)) < 1e-4f)
    std::snprintf(text, sizeof text, "%d", static_cast<int>(std::lround(value)));
  else
    std::snprintf(text, sizeof text, "%g", value);
  return text;
}

void SetShown(GameObject* go, bool shown) {
  if (go) go->SetActive(shown);
}

// The image is switched on even if no sprite could be loaded, so whether it is shown depends on
// the card's kind and not on the art.
void ShowPicture(Image* image, const SpriteRef& picture) {
  if (!image) return;
  image->gameObject()->SetActive(true);
  image->sprite = picture.LoadForDrawing();  // null in a headless run
}

void SetButtonInteractable(GameObject* go, bool value) {
  if (!go) return;
  if (auto* button = go->GetComponent<Button>()) button->SetInteractable(value);
}

// Fills a row of current-skill icons; the row is hidden when it has nothing to show.
template <class Card, class PictureOf>
void FillRow(GameObject* row, std::vector<SkillIcon>& icons, const std::vector<const Card*>& taken, PictureOf picture) {
  // Icons are matched to taken cards by position. With nine cards and eight icons the first eight
  // are shown and the error below reports the rest.
  SetShown(row, !taken.empty());
  for (size_t k = 0; k < icons.size(); ++k) {
    const bool shown = k < taken.size();
    SetShown(icons[k].iconObject, shown);
    if (shown && icons[k].iconImage) icons[k].iconImage->sprite = picture(*taken[k]).LoadForDrawing();
  }
  if (taken.size() > icons.size())
    Debug::LogError("CardSelectionUI: " + std::to_string(taken.size()) + " cards taken but only " +
                    std::to_string(icons.size()) + " icons to show them");
}

}  // namespace

// The price rises by 15 gems with each paid reroll: 15, then 30, then 45. OnEnable resets
// rerollsThisLevel but not rerollsPaid, so the price carries over from one choice to the next.
int CardSelectionUI::ActualMulliganCost() const { return rerollsPaid * 15 + 15; }

PlayerCastle* CardSelectionUI::Castle() const { return PlayerCastle::Instance(); }

// Prefers the castle's own manager and falls back to the global instance. The result can still be
// null, so callers check it.
SkillsManager* CardSelectionUI::Skills() const {
  if (const PlayerCastle* castle = Castle(); castle && castle->skillsManager) return castle->skillsManager;
  return SkillsManager::Instance();
}

// A missing castle counts as one without towers, which makes the choice a towers-only one.
bool CardSelectionUI::OnlyTowers() const {
  const PlayerCastle* castle = Castle();
  return !castle || castle->towers.empty();
}

// The gate for all three rerolls. It stays false while the dim fades in, because the panel is
// inactive until ShowPanel, and it needs at least one dealt, visible card whose button can be
// pressed.
bool CardSelectionUI::AwaitingPick() const {
  if (!gameObject()->activeInHierarchy() || picked_ || mulliganRunning_ || closing_) return false;
  if (!cardSelectionPanel || !cardSelectionPanel->activeInHierarchy()) return false;
  for (const SkillCard& card : cards)
    if (card.skillData && card.cardObject && card.cardObject->activeSelf() && card.cardButton &&
        card.cardButton->interactable())
      return true;
  return false;
}

void CardSelectionUI::SetCardButtonsInteractable(bool value) {
  for (SkillCard& card : cards)
    if (card.cardButton) card.cardButton->SetInteractable(value);
  if (rvCard.cardButton) rvCard.cardButton->SetInteractable(value);
}

// Starts a fresh choice on each activation: resets the flags, leaves early if there is nothing to
// offer, takes the pause, rewinds the animations and then deals. The objects are reused, so
// whatever the last close left behind must be undone here.
void CardSelectionUI::OnEnable() {
  rerollsThisLevel = 0;
  picked_ = false;
  mulliganRunning_ = false;
  closing_ = false;
  // Nothing to offer: gone before it shows (no sound, no pause, no random draw).
  if (const SkillsManager* skills = Skills();
      !skills ||
      (skills->GetPossibleTowers(nullptr).empty() && (OnlyTowers() || skills->GetPossiblePassives(nullptr).empty()))) {
    CloseAtOnce();
    return;
  }
  PlaySFX(openSFX, true);
  SetCardButtonsInteractable(true);

  // pauseHeld_ pairs one AddReasonForPause with one RemoveReasonForPause, whichever of
  // CloseAtOnce, Disable or OnDisable gets there first.
  if (!pauseHeld_) {
    TimeManager::AddReasonForPause(kPauseReason);
    pauseHeld_ = true;
  }
  if (overlay) {
    DOKill(overlay);
    overlay->alpha = 0;
    overlay->blocksRaycasts = true;
    DOFade(overlay, kOverlayAlpha, kFadeSeconds).SetUpdate(true).OnComplete([this] { ShowPanel(); });
  }
  if (cardSelectionPanel) {
    // A pick shrinks the panel to nothing; that tween is stopped here and ShowPanel restores the
    // scale.
    DOKill(cardSelectionPanel->transform());
    cardSelectionPanel->SetActive(false);
  }

  for (size_t i = 0; i < cards.size(); ++i) {
    SkillCard& card = cards[i];
    SetShown(card.cardObject, true);
    // SelectCard sets the alpha of the cards that were not picked to 0.
    if (card.cardCanvasGroup) card.cardCanvasGroup->alpha = 1;
    if (card.rectTransform) {
      DOKill(card.rectTransform);
      // The cards grow in one after another, with delays of 0.5, 0.75 and 1.0 seconds; the last is
      // full size after 1.35 seconds.
      card.rectTransform->SetLocalScale({0, 0, 1});
      DOScale(card.rectTransform, 1.0f, kCardInSeconds)
          .SetEase(Ease::OutBack)
          .SetDelay(0.5f + 0.25f * static_cast<float>(i))
          .SetUpdate(true);
    }
    if (card.cardButton) card.cardButton->SetInteractable(true);
  }

  const bool onlyTowers = OnlyTowers();
  if (onlyTowers) {
    SetShown(currentSkills, false);
    if (title) title->SetText("Pick a Tower!");
  } else {
    if (title) title->SetText("LEVEL UP!\n<size=60%>Pick a Skill</size>");
    SetShown(currentSkills, true);
    if (const SkillsManager* skills = Skills()) {
      FillRow(currentTowers, currentTowerIcons, skills->CurrentCastleTowers(),
              [](const TowerSkillCardData& c) -> const SpriteRef& { return c.towerIcon; });
      // The lambda returns a reference, so the empty picture must outlive the call.
      static const SpriteRef kNone;
      FillRow(currentPassives, currentPassiveIcons, skills->CurrentPassives(),
              [](const PassiveSkillCardData& c) -> const SpriteRef& {
                return c.levels.empty() ? kNone : c.levels[0].towerLevelImage;
              });
    }
  }

  AssignCardSelectionPanel(onlyTowers, nullptr);
  bool dealt = false;
  for (const SkillCard& card : cards) dealt |= card.skillData != nullptr;
  // The pools looked usable above, but the deal itself can still come back empty. The return
  // matters: CloseAtOnce switches the object off, and subscriptions made afterwards would miss
  // OnDisable's unsubscribe.
  if (!dealt) {
    CloseAtOnce();
    return;
  }
  UpdateMulliganButton(onlyTowers);

  // A video can become available or run out while the player is still choosing, so the button
  // follows both events until OnDisable.
  videoOnToken_ = AdsManager::OnVideoAvailable.Subscribe([this] { RefreshVideoButton(); });
  videoOffToken_ = AdsManager::OnVideoUnavailable.Subscribe([this] { RefreshVideoButton(); });

  // Last, with the screen shown and its cards dealt: the card-picking tutorial looks for both.
  if (TutorialsManager* tutorials = TutorialsManager::Instance()) tutorials->StartNextTutorial();
}

// Also runs after the screen's own close; by then pauseHeld_ is false, so the pause is not
// released twice.
void CardSelectionUI::OnDisable() {
  AdsManager::OnVideoAvailable.Unsubscribe(videoOnToken_);
  AdsManager::OnVideoUnavailable.Unsubscribe(videoOffToken_);
  videoOnToken_ = videoOffToken_ = 0;
  // Switched off by anything else than its own close: the battle must not stay paused.
  if (pauseHeld_) {
    TimeManager::RemoveReasonForPause(kPauseReason);
    pauseHeld_ = false;
  }
  // Stops a fade still under way, so that its completion step does not act on a screen that is
  // already off.
  if (overlay) DOKill(overlay);
}

// Called when the dim has finished fading in; from here on AwaitingPick can be true.
void CardSelectionUI::ShowPanel() {
  if (!cardSelectionPanel) return;
  cardSelectionPanel->transform()->SetLocalScale({1, 1, 1});
  cardSelectionPanel->SetActive(true);
}

// The way out when no card can be offered: no animation, but the same duties as Disable. The
// selection command is removed last, so whatever that call sets off finds the screen already
// inactive.
void CardSelectionUI::CloseAtOnce() {
  Debug::Log("CardSelectionUI: no card to offer, the choice is dropped");
  closing_ = true;
  DisableMulligan();
  if (pauseHeld_) {
    TimeManager::RemoveReasonForPause(kPauseReason);
    pauseHeld_ = false;
  }
  if (overlay) DOKill(overlay);
  gameObject()->SetActive(false);
  if (SkillsManager* skills = Skills()) skills->RemoveSkillSelectionCommand();
}

// Deals the offer into the three slots and redraws them completely, since they still show the
// previous deal. `tryToRemove` holds the cards a reroll would like to avoid and is null for the
// first deal.
void CardSelectionUI::AssignCardSelectionPanel(bool onlyTowers, const SkillsManager::Cards* tryToRemove) {
  SkillsManager* skills = Skills();
  SkillsManager::Cards options;
  if (skills)
    options = skills->GetSkillOptions(onlyTowers, tryToRemove);
  else
    Debug::LogError("CardSelectionUI: no SkillsManager to deal cards from");

  for (size_t i = 0; i < cards.size(); ++i) {
    SkillCard& slot = cards[i];
    // With two options the third slot gets null and is hidden. The null also matters later:
    // AwaitingPick skips such a slot and SelectCard refuses it.
    const SkillCardData* card = i < options.size() ? options[i] : nullptr;
    slot.skillData = card;
    SetShown(slot.cardObject, card != nullptr);
    if (!card) continue;

    // Levels count from zero, with -1 for a card not taken yet, so `next` is the index of the
    // level this pick would give. A new card gives 0; a card at level 1 shows levels[2].
    const int level = skills ? skills->GetCurrentSkillLevel(*card) : -1;
    int next = level + 1;
    // With five levels, a card already at index 4 would give 5; it is reported and shown as index
    // 4, which keeps the lookup below in range.
    if (next >= card->MaxLevel() && card->MaxLevel() > 0) {
      Debug::LogError("CardSelectionUI: " + card->skillName + " is offered past its last level");
      next = card->MaxLevel() - 1;
    }
    const SkillDataLevel* shownLevel = card->levels.empty() ? nullptr : &card->levels[next];

    if (slot.cardNameText) slot.cardNameText->SetText(card->skillName);
    if (slot.cardDescriptionText) slot.cardDescriptionText->SetText(shownLevel ? shownLevel->description : "");
    static const SpriteRef kNone;
    // A tower shows the picture of the level on offer, while a passive keeps that of its first
    // level. The other image is hidden because the slot may have held the other kind before.
    if (card->isTower) {
      ShowPicture(slot.cardTowerImage, shownLevel ? shownLevel->towerLevelImage : kNone);
      if (slot.cardPassiveImage) slot.cardPassiveImage->gameObject()->SetActive(false);
    } else {
      ShowPicture(slot.cardPassiveImage, card->levels.empty() ? kNone : card->levels[0].towerLevelImage);
      if (slot.cardTowerImage) slot.cardTowerImage->gameObject()->SetActive(false);
    }
    if (slot.titleBackground) slot.titleBackground->SetColor(card->isTower ? kTowerTitleColor : kPassiveTitleColor);

    // Stars: one holder per level of the card; the levels reached after this pick are filled and
    // the one this pick adds blinks.
    for (size_t k = 0; k < slot.cardLevelStarObjects.size(); ++k)
      SetShown(slot.cardLevelStarObjects[k], static_cast<int>(k) < card->MaxLevel());
    for (size_t k = 0; k < slot.cardLevelStars.size(); ++k) {
      Image* star = slot.cardLevelStars[k];
      if (!star) continue;
      // The previous deal's blink may have stopped at any transparency, so it is ended and the
      // alpha put back to 1 before the star is reused.
      DOKill(star);
      Color c = star->color();
      c.a = 1;
      star->SetColor(c);
      // With next = 2, stars 0, 1 and 2 are on and star 2 blinks, while later holders keep their
      // empty look. The blink loops without end until the next deal stops it.
      star->gameObject()->SetActive(static_cast<int>(k) <= next);
      if (static_cast<int>(k) == next)
        DOFade(star, 0, 0.5f).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::Yoyo).SetUpdate(true);
    }

    const bool isNew = level < 0;
    SetShown(slot.newCardIndicator, isNew);
    SetShown(slot.newCardGlow, isNew);
    if (slot.frameImg) slot.frameImg->sprite = isNew ? newCardFrame : cardFrame;
  }

  rvCard.skillData = nullptr;
  SetShown(rvCard.cardObject, false);
  if (cardLayoutGroup) cardLayoutGroup->transform()->SetLocalScale({1, 1, 1});
}

// Free rerolls come first; the paid and video ones appear once those are used up, and then only
// with a positive reroll talent.
void CardSelectionUI::UpdateMulliganButton(bool onlyTowers) {
  DisableMulligan();
  const SkillsManager* skills = Skills();
  if (!skills) return;
  size_t pool = skills->GetPossibleTowers(nullptr).size();
  if (!onlyTowers) pool += skills->GetPossiblePassives(nullptr).size();
  // With three possible cards or fewer, they all fit into the three slots already.
  if (pool <= 3) return;  // a reroll could not change the offer

  // Must be set before RefreshVideoButton, which shows nothing while it is false.
  rerollButtonsLive_ = true;
  const float talent = CardRerollTalent();
  if (skills->rerollsLeft > 0) {
    SetShown(mulliganButton, true);
    SetButtonInteractable(mulliganButton, true);
    if (mulliganText)
      mulliganText->SetText("Re-Roll\n<size=80%>(" + std::to_string(skills->rerollsLeft) + "/" + Number(talent) +
                            " left)</size>");
    return;
  }
  if (talent <= 0) return;
  SetShown(mulliganPayButton, true);
  SetButtonInteractable(mulliganPayButton, true);
  if (mulliganPayText)
    mulliganPayText->SetText("Re-Roll\n" + CurrencyGlyph(CurrencyType::Gems) + "<size=80%>x" +
                             std::to_string(ActualMulliganCost()) + "</size>");
  RefreshVideoButton();
}

// The video reroll is offered only while a video can actually be shown: a button that plays
// nothing would only confuse.
void CardSelectionUI::RefreshVideoButton() {
  // Ad events call this at arbitrary moments, such as during a reroll or after a pick, so it tests
  // every condition afresh and does not rely on the button's current state.
  const SkillsManager* skills = Skills();
  const bool offer = rerollButtonsLive_ && !picked_ && !mulliganRunning_ && !closing_ && skills &&
                     skills->rerollsLeft <= 0 && CardRerollTalent() > 0 && AdsManager::RVAvailable();
  SetShown(mulliganAdButton, offer);
  SetButtonInteractable(mulliganAdButton, offer);
}

void CardSelectionUI::DisableMulligan() {
  // Cleared along with the buttons, so a later ad event cannot bring the video button back.
  rerollButtonsLive_ = false;
  SetShown(mulliganButton, false);
  SetShown(mulliganPayButton, false);
  SetShown(mulliganAdButton, false);
}

void CardSelectionUI::Reroll() {
  SkillsManager* skills = Skills();
  if (!skills || skills->rerollsLeft <= 0 || !AwaitingPick()) return;
  // Counted down before the routine starts, because _Mulligan's last steps read the new number for
  // the label. The report goes out here too, while the slots still hold the rejected cards.
  skills->rerollsLeft -= 1;
  skills->SendRerollEvent("Free", {cards[0].skillData, cards[1].skillData, cards[2].skillData});
  StartRoutine(_Mulligan());
}

void CardSelectionUI::PaidReroll() {
  PlayerData* wallet = PlayerData::Instance();
  if (!wallet || !AwaitingPick()) return;
  // Too few gems: SpendGems opens the gem shop and the offer stays as it is.
  wallet->SpendGems(ActualMulliganCost(), [this] {
    // The price goes up inside the callback, so an attempt that is not paid for leaves it as it
    // was.
    rerollsPaid += 1;
    if (SkillsManager* skills = Skills())
      skills->SendRerollEvent("Gems", {cards[0].skillData, cards[1].skillData, cards[2].skillData});
    StartRoutine(_Mulligan());
  });
}

// Carries out the reroll earned by a video. _Mulligan starts 0.35 seconds later, so the flag and
// the buttons are set right away to keep a pick from slipping in between.
void CardSelectionUI::AdReroll() {
  if (!AwaitingPick()) {
    Debug::LogError("CardSelectionUI: a video reroll arrived while no offer waits for a pick");
    return;
  }
  mulliganRunning_ = true;  // the cards are gone from the player's hands from here
  SetCardButtonsInteractable(false);
  DisableMulligan();
  if (SkillsManager* skills = Skills())
    skills->SendRerollEvent("Video", {cards[0].skillData, cards[1].skillData, cards[2].skillData});
  DelayedAction(
      0.35f, [this] { StartRoutine(_Mulligan()); }, true);
}

void CardSelectionUI::SelectRVCard() {
  if (!rvCard.skillData) {
    Debug::LogError("CardSelectionUI: the special card slot holds no card to pick");
    return;
  }
  // Locks the other buttons during the short delay, so no second pick or reroll comes before
  // SelectCard(3).
  SetCardButtonsInteractable(false);
  DisableMulligan();
  DelayedAction(
      0.35f, [this] { SelectCard(3); }, true);
}

Routine CardSelectionUI::_Mulligan() {
  mulliganRunning_ = true;
  DisableMulligan();
  rerollsThisLevel += 1;
  PlaySFX(rerollSFX, true);
  SetCardButtonsInteractable(false);
  // Switched off so that the layout does not pull the cards back while they move.
  if (cardLayoutGroup) cardLayoutGroup->SetEnabled(false);
  // Collected now because the deal below overwrites skillData.
  SkillsManager::Cards tryToRemove;
  for (const SkillCard& card : cards)
    if (card.skillData) tryToRemove.push_back(card.skillData);

  for (size_t i = 0; i < cards.size(); ++i) {
    RectTransform* rt = cards[i].rectTransform;
    if (!rt) continue;
    DOLocalMoveY(rt, rt->localPosition().y + 1000, 0.7f)
        .SetEase(Ease::InBack)
        .SetDelay(0.1f * static_cast<float>(i))
        .SetUpdate(true);
  }
  // The third card would need 0.2 + 0.7 = 0.9 seconds to finish its flight; after 0.8 the DOKill
  // below cuts it short and the zero scale hides it.
  co_await RealSeconds{rvCard.cardObject && rvCard.cardObject->activeSelf() ? 1.0 : 0.8};

  for (SkillCard& card : cards)
    if (card.rectTransform) {
      DOKill(card.rectTransform);
      card.rectTransform->SetLocalScale({0, 0, 1});
    }
  const bool onlyTowers = OnlyTowers();
  AssignCardSelectionPanel(onlyTowers, &tryToRemove);
  co_await RealSeconds{0.5};
  if (cardLayoutGroup) {
    // The cards are still where the flight left them. The forced rebuild puts them back in the row
    // at once, before they grow into view.
    cardLayoutGroup->SetEnabled(true);
    if (auto* rt = dynamic_cast<RectTransform*>(cardLayoutGroup->transform()))
      LayoutRebuilder::ForceRebuildLayoutImmediate(*rt);
  }

  for (size_t i = 0; i < cards.size(); ++i)
    if (RectTransform* rt = cards[i].rectTransform)
      DOScale(rt, 1.0f, kCardInSeconds).SetEase(Ease::OutBack).SetDelay(0.25f * static_cast<float>(i)).SetUpdate(true);
  co_await RealSeconds{0.5};

  UpdateMulliganButton(onlyTowers);
  SetCardButtonsInteractable(true);
  // UpdateMulliganButton ran with the flag still set, which kept the video button hidden; the
  // refresh after clearing it lets the button appear.
  mulliganRunning_ = false;
  RefreshVideoButton();
}

// Takes the pick: slots 0 to 2 are the row and 3 is the special card. The choice is handed to
// SkillsManager at once; the rest is the closing animation.
void CardSelectionUI::SelectCard(int cardIndex) {
  if (picked_ || closing_ || mulliganRunning_) return;
  if (cardIndex < 0 || cardIndex > 3) {
    Debug::LogError("CardSelectionUI: no card slot " + std::to_string(cardIndex));
    return;
  }
  SkillCard& chosen = cardIndex == 3 ? rvCard : cards[cardIndex];
  if (!chosen.skillData) {
    Debug::LogError("CardSelectionUI: card slot " + std::to_string(cardIndex) + " holds no card");
    return;
  }
  // Set before anything else happens, so a second press during the animation returns at the top.
  picked_ = true;
  DisableMulligan();
  // The card-picking tutorial ends with the player's pick.
  if (TutorialsManager* tutorials = TutorialsManager::Instance())
    if (auto* pickCard = dynamic_cast<PickCardTutorial*>(tutorials->GetCurrentTutorial())) pickCard->EndTutorial();
  Haptics::PlayPreset(HapticPreset::Selection);
  PlaySFX(selectedSFX, true);

  SkillsManager* skills = Skills();
  SkillsManager::OfferOptions options;
  auto offer = [&](const SkillCard& slot) {
    if (!slot.skillData || !slot.cardObject || !slot.cardObject->activeSelf()) return;
    // Records the level a card would reach, counted from one: a new card gives -1 + 2 = 1, and one
    // at index 1 gives 3. The list is built before SelectSkill, which may change the levels.
    options.emplace_back(slot.skillData, (skills ? skills->GetCurrentSkillLevel(*slot.skillData) : -1) + 2);
  };
  for (const SkillCard& slot : cards) offer(slot);
  offer(rvCard);
  if (skills)
    skills->SelectSkill(*chosen.skillData, options, rerollsThisLevel);
  else
    Debug::LogError("CardSelectionUI: no SkillsManager to take the pick of " + chosen.skillData->skillName);

  // The other cards are made transparent and not switched off; OnEnable restores their alpha.
  for (SkillCard& slot : cards)
    if (&slot != &chosen && slot.cardCanvasGroup) slot.cardCanvasGroup->alpha = 0;
  if (rvCard.cardCanvasGroup) rvCard.cardCanvasGroup->alpha = &rvCard == &chosen ? 1.0f : 0.0f;
  SetCardButtonsInteractable(false);

  if (chosen.rectTransform) {
    DOKill(chosen.rectTransform);
    // The chosen card grows for 0.25 seconds, then the panel shrinks for 0.25, which matches the
    // 0.5-second delay before Disable below.
    GameObject* panel = cardSelectionPanel;
    DOScale(chosen.rectTransform, 1.1f, 0.25f).SetEase(Ease::OutBack).SetUpdate(true).OnComplete([panel] {
      if (!panel) return;
      DOScale(panel->transform(), 0.0f, 0.25f).SetEase(Ease::InBack).SetUpdate(true).OnComplete([panel] {
        panel->SetActive(false);
      });
    });
  }
  DelayedAction(
      0.5f, [this] { Disable(); }, true);
}

// The animated close after a pick. The pause ends at the start of the fade, so the battle already
// runs under the dim, but the object stays active until the fade is done. closing_ makes a second
// call harmless.
void CardSelectionUI::Disable() {
  if (closing_) return;
  closing_ = true;
  DisableMulligan();
  if (pauseHeld_) {
    TimeManager::RemoveReasonForPause(kPauseReason);
    pauseHeld_ = false;
  }
  // The object goes off before the command is removed, as in CloseAtOnce, so a further choice can
  // switch it on again and reach OnEnable.
  auto finish = [this] {
    gameObject()->SetActive(false);
    if (SkillsManager* skills = Skills()) skills->RemoveSkillSelectionCommand();
  };
  // Without a dim there is no fade to wait for, so the close finishes immediately.
  if (!overlay) {
    finish();
    return;
  }
  DOKill(overlay);
  overlay->blocksRaycasts = false;  // the battle runs again: its touches go through the fading dim
  DOFade(overlay, 0, kFadeSeconds).SetUpdate(true).OnComplete(finish);
}
