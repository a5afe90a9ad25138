/*
 * Paints a hunt's banner from its content record and turns a press into a delayed call to the
 * hunts tab. AssignData keeps the record and its lock state, shows either the unlocked or the
 * locked view, and points the button at Pressed. Pressed relies on that kept state and does not
 * ask the hunt again, so a hunt unlocked later needs another AssignData before its banner reacts.
 * Initialize runs on demand from Button and AssignData, so either may be called first.
 */
#include "screens/menu/hunt_banner_ui.h"

#include <string>

#include "content/asset_ref.h"
#include "content/hunt.h"
#include "content/world_data_scriptable.h"
#include "platform/audio/audio.h"
#include "platform/render/sprite.h"
#include "platform/tween/transform_tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/level_manager.h"
#include "screens/menu/hunts_tab.h"

using namespace platform;

void HuntBannerUI::Condition::SetActive(bool active) {
  if (obj) obj->SetActive(active);
}

void HuntBannerUI::Condition::SetText(const std::string& value) {
  if (text) text->SetText(value);
}

void HuntBannerUI::Condition::SetCheck(bool checked) {
  if (check) check->SetActive(checked);
}

platform::Button* HuntBannerUI::Button() {
  Initialize();
  return button;
}

namespace {
// The object to hide with a label: its holder (ribbon, pill) when it has one of its own.
GameObject* HolderOf(const Text* text, const GameObject* banner) {
  if (!text) return nullptr;
  Transform* parent = text->transform()->parent();
  // The banner's own object is never returned as a holder, since hiding it would hide the whole
  // banner; a label placed directly on the banner is hidden alone.
  if (parent && parent->gameObject() != banner) return parent->gameObject();
  return text->gameObject();
}
}  // namespace

void HuntBannerUI::Initialize() {
  // The holders are looked up once, so titleText and admissionFeeText must be set before the first
  // call.
  if (initialized) return;
  initialized = true;
  button = GetComponent<platform::Button>();
  titleObject = HolderOf(titleText, gameObject());
  admissionFeeObject = HolderOf(admissionFeeText, gameObject());
}

void HuntBannerUI::AssignData(const Hunt& hunt, HuntsTab* huntsTab) {
  Initialize();
  hunt_ = &hunt;
  huntsTab_ = huntsTab;
  const bool unlocked = hunt.Unlocked();
  locked_ = !unlocked;

  if (titleText) titleText->SetText("Hunt for the\n<size=150%>" + hunt.bossName);
  if (bossIcon) {
    bossIcon->sprite = hunt.bossIcon.LoadForDrawing();
    // A locked boss is drawn as a black silhouette.
    bossIcon->SetColor(unlocked ? Color::white() : Color{0, 0, 0, 1});
    bossIcon->greyscale = !unlocked;
    bossIcon->SetEnabled(bossIcon->sprite != nullptr);  // no picture: no blank square
  }
  for (size_t i = 0; i < enemyIcons.size(); ++i) {
    Image* slot = enemyIcons[i];
    if (!slot) continue;
    // A slot without a picture of its own is hidden rather than left showing a blank square.
    const bool has = i < hunt.enemyIcons.size() && !hunt.enemyIcons[i].empty();
    slot->gameObject()->SetActive(has);
    if (has) slot->sprite = hunt.enemyIcons[i].LoadForDrawing();
    slot->SetEnabled(slot->sprite != nullptr);
  }
  if (background) {
    LevelManager* levels = LevelManager::Instance();
    const SpriteRef* picture = levels ? levels->GetBackgroundRef(hunt.HuntID()) : nullptr;
    background->sprite = picture ? picture->LoadForDrawing() : nullptr;
    background->SetEnabled(background->sprite != nullptr);
  }

  if (lockedObject) lockedObject->SetActive(!unlocked);
  if (starsParent) starsParent->SetActive(unlocked);
  if (titleObject) titleObject->SetActive(unlocked);
  if (admissionFeeObject) admissionFeeObject->SetActive(unlocked);

  if (!unlocked) {
    const WorldDataScriptable* world = hunt.WorldData();
    const bool worldUnlocked = world && world->WorldUnlocked();
    // If either the previous hunt or the world is unlocked, both conditions show, each with its
    // own tick. Only when both are still locked does the single previous-hunt row replace them.
    if (hunt.PreviousHuntUnlocked() || worldUnlocked) {
      prevHuntCondition.SetActive(false);
      conditions[1].SetActive(true);
      conditions[1].SetCheck(hunt.PreviousHuntCompleted());
      conditions[1].SetText("Earn a star in previous Hunt");
      conditions[0].SetActive(true);
      conditions[0].SetCheck(worldUnlocked);
      // The index counts from zero: index 2 reads "World 3".
      conditions[0].SetText("Unlock World " + std::to_string((world ? world->WorldIndex() : 0) + 1) +
                            " in Battle Mode");
    } else {
      prevHuntCondition.SetActive(true);
      prevHuntCondition.SetCheck(false);  // nothing of it is met yet
      prevHuntCondition.SetText("Unlock previous Hunt first");
      conditions[0].SetActive(false);
      conditions[1].SetActive(false);
    }
  }

  const int stars = hunt.StarsCompleted();
  // With 2 stars, fills 0 and 1 are on and fill 2 is off.
  for (size_t i = 0; i < starFills.size(); ++i)
    if (starFills[i]) starFills[i]->SetActive(static_cast<int>(i) < stars);
  if (admissionFeeText)
    admissionFeeText->SetText(CurrencyGlyph(hunt.admissionCurrency) + "x" +
                              std::to_string(hunt.ActualBossAdmissionFee()));

  if (button) {
    // Without this, assigning data again would add a second listener and one press would run
    // Pressed twice.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this] { Pressed(); });
  }
}

void HuntBannerUI::Pressed() {
  if (locked_ || !hunt_) return;
  Transform* self = transform();
  // A press during the punch would otherwise start from a shrunken scale, and the yoyo would
  // return to that instead of full size.
  DOKill(self);
  self->SetLocalScale({1, 1, 1});
  // Two loops of 0.1 s shrink the banner to 0.85 and bring it back, so the pop-up at 0.15 s opens
  // during the way back.
  DOScale(self, kPressScale, kPressDuration).SetEase(Ease::OutQuad).SetLoops(2, LoopType::Yoyo);
  PlaySFX(AudioClip::Load("click"), false);
  // A second press inside the delay restarts it rather than opening the pop-up twice.
  StopRoutine(_selectDelay);
  // The hunt is fixed at the press, so a new AssignData within the delay does not change what
  // opens. The tab is checked when the delay ends.
  const Hunt* selected = hunt_;
  Ref<HuntsTab> tab = huntsTab_;
  _selectDelay = DelayedAction(kSelectDelay, [selected, tab] {
    if (tab) tab->SelectHunt(*selected);
  });
}
