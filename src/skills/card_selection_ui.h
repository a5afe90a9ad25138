#pragma once
// CardSelectionUI: the overlay that opens for each pending card choice. It pauses the battle
// (pause reason "CardSelectionUI"), deals up to three cards from the draft, shows what the castle
// already holds, lets the player reroll (free rerolls from the CardReroll talent, then for gems or
// a rewarded video) and hands the picked card to SkillsManager::SelectSkill; then it closes and
// removes its pending choice. Everything here runs on real time: the battle is paused meanwhile.
//
// Its object being active means "a card choice is open" (tower dragging waits for it to close).
// An offer with no card closes the screen at once and drops the choice.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/routines/routine.h"
#include "skills/skills_manager.h"
#include "toolkit/cached_references.h"

namespace platform {
class Button;
class CanvasGroup;
class Image;
class LayoutGroup;
class RectTransform;
class Sprite;
class Text;
struct AudioClip;
}  // namespace platform
class SkillCardData;
class PlayerCastle;

// One card slot of the screen.
struct SkillCard {
  const SkillCardData* skillData = nullptr;  // the card dealt; null while the slot is empty
  platform::GameObject* cardObject = nullptr;
  platform::Image* frameImg = nullptr;
  platform::CanvasGroup* cardCanvasGroup = nullptr;
  platform::RectTransform* rectTransform = nullptr;
  platform::Button* cardButton = nullptr;
  platform::Text* cardNameText = nullptr;
  platform::Text* cardDescriptionText = nullptr;
  platform::Image* cardTowerImage = nullptr;
  platform::Image* cardPassiveImage = nullptr;
  platform::GameObject* newCardIndicator = nullptr;
  platform::GameObject* newCardGlow = nullptr;
  std::vector<platform::GameObject*> cardLevelStarObjects;  // one holder per card level
  std::vector<platform::Image*> cardLevelStars;             // the filled star of each holder
  platform::Image* titleBackground = nullptr;
};

class CardSelectionUI : public com::Velmo::Tools::CachedReferences {
 public:
  static constexpr const char* kPauseReason = "CardSelectionUI";

  int rerollsPaid = 0;
  platform::Text* title = nullptr;
  platform::GameObject* cardSelectionPanel = nullptr;
  std::array<SkillCard, 3> cards;
  SkillCard rvCard;  // the special slot; hidden whenever cards are dealt
  platform::GameObject* currentTowers = nullptr;
  std::vector<SkillIcon> currentTowerIcons;
  platform::GameObject* currentPassives = nullptr;
  std::vector<SkillIcon> currentPassiveIcons;
  platform::GameObject* currentSkills = nullptr;
  platform::LayoutGroup* cardLayoutGroup = nullptr;
  platform::GameObject* mulliganButton = nullptr;
  platform::GameObject* mulliganPayButton = nullptr;
  platform::GameObject* mulliganAdButton = nullptr;
  platform::Text* mulliganText = nullptr;
  platform::Text* mulliganPayText = nullptr;
  std::shared_ptr<platform::Sprite> newCardFrame;
  std::shared_ptr<platform::Sprite> cardFrame;
  const platform::AudioClip* openSFX = nullptr;
  const platform::AudioClip* selectedSFX = nullptr;
  const platform::AudioClip* rerollSFX = nullptr;  // as the cards fly out
  int rerollsThisLevel = 0;
  platform::CanvasGroup* overlay = nullptr;   // the screen's own opacity
  std::string rerollPlacement = "RV_Reroll";  // the video reroll button's placement

  // rerollsPaid × 15 + 15.
  int ActualMulliganCost() const;
  // Cards are dealt and their buttons take a pick (the bot waits for this).
  bool AwaitingPick() const;

  void OnEnable() override;

  // Index 0–2 a card slot, 3 the special slot.
  void SelectCard(int cardIndex);
  void Reroll();
  void PaidReroll();
  // The video reroll's reward.
  void AdReroll();
  // The special card's reward: after 0.35 s, SelectCard(3).
  void SelectRVCard();

  void AssignCardSelectionPanel(bool onlyTowers, const SkillsManager::Cards* tryToRemove);
  void UpdateMulliganButton(bool onlyTowers);
  void DisableMulligan();
  // Lifts the pause, fades out, then deactivates and removes the pending choice.
  void Disable();

  platform::Routine _Mulligan();

  PlayerCastle* Castle() const;

 private:
  void OnDisable() override;
  SkillsManager* Skills() const;
  // The castle holds no tower yet: only tower cards are offered.
  bool OnlyTowers() const;
  void SetCardButtonsInteractable(bool value);
  // After the fade-in: the panel at full size, the cards take picks.
  void ShowPanel();
  // The offer had no card: the choice is dropped without a pick.
  void CloseAtOnce();
  void RefreshVideoButton();

  bool picked_ = false;
  bool mulliganRunning_ = false;
  bool pauseHeld_ = false;
  bool closing_ = false;
  bool rerollButtonsLive_ = false;  // UpdateMulliganButton placed them and no pick or reroll hid them
  uint64_t videoOnToken_ = 0;
  uint64_t videoOffToken_ = 0;
};
