/*
 * Holds what tutorials share: ending once with a report to the manager, and the typewriter. The
 * typewriter routine keeps the full string on the text throughout, with the unrevealed part in a
 * transparent colour, and calls TypewriterStep until it returns false.
 */
#include "tutorials/tutorial_object.h"

#include "platform/routines/routine.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "toolkit/velmo_utilities.h"
#include "tutorials/tutorials_manager.h"

using com::Velmo::Tools::VelmoUtilities;

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx: in "é" (C3 A9), A9 & C0 gives 80, so A9 is one
// and C3 is not.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

bool StartsWith(const std::string& s, size_t at, std::string_view prefix) {
  return s.compare(at, prefix.size(), prefix) == 0;
}

}  // namespace

const std::vector<std::string>& TutorialObject::FeaturesUnlocked() const {
  // Static, so the returned reference stays valid after the call.
  static const std::vector<std::string> none;
  return none;
}

void TutorialObject::EndTutorial() {
  if (ended_) return;
  // Set before the report, so a call that comes back here from the manager returns at once.
  ended_ = true;
  if (TutorialsManager* manager = TutorialsManager::Instance()) manager->TutorialEnded(tutorialID);
  platform::Object::Destroy(gameObject());
}

bool TutorialObject::PerformHighlightedAction() {
  platform::Button* button = HighlightedButton();
  if (!button) return false;
  button->Press();
  return true;
}

std::string TutorialObject::HiddenText(const std::string& full) {
  return std::string("<color=") + kHiddenColour + ">" + full + "</color>";
}

bool TutorialObject::TypewriterStep(const std::string& full, size_t& i, std::string& out) {
  // A reveal that would stop inside a character waits for its last byte.
  while (i < full.size() && IsContinuationByte(full[i])) ++i;
  if (i >= full.size()) {
    out = full;
    return false;
  }
  if (full[i] == '<') {
    if (StartsWith(full, i, "<color")) {
      // The whole coloured span at once: up to its "</color>" and past that tag's ">".
      while (i < full.size() && !StartsWith(full, i, "</color>")) ++i;
    }
    // For a coloured span, i now stands on its closing tag. In "a<b>c" with i at 1, the '>' is at
    // 3 and i becomes 4, so "a<b>" is shown. A tag with no '>' reveals the rest.
    const size_t close = full.find('>', i);
    i = close == std::string::npos ? full.size() : close + 1;
  }
  out.assign(full, 0, i);
  out += "<color=";
  out += kHiddenColour;
  out += '>';
  // A colour tag left in the rest would override the transparent colour around it, so those tags
  // get the hidden colour too.
  out += VelmoUtilities::ReplaceColorTag(full.substr(i), kHiddenColour);
  out += "</color>";
  return true;
}

platform::RoutineHandle TutorialObject::AnimateTutorialText(platform::GameObject* tutorialText) {
  if (!tutorialText) return {};
  platform::Text* text = tutorialText->GetComponentInChildren<platform::Text>(true);
  if (!text) return {};
  return StartRoutine(_AnimateText(text, tutorialText));
}

platform::Routine TutorialObject::_AnimateText(platform::Text* text, platform::GameObject* holder) {
  // Read before the text is overwritten, since the frames are built from this copy.
  const std::string full = text->text;
  holder->SetActive(false);
  text->SetText(HiddenText(full));
  co_await platform::NextFrame{};
  holder->SetActive(true);
  size_t i = 0;
  std::string frame;
  while (TypewriterStep(full, i, frame)) {
    text->SetText(frame);
    co_await platform::RealSeconds{kTypewriterStepSeconds};
    // Moves past the character or tag just handled; TypewriterStep then skips any remaining bytes
    // of a multi-byte character.
    ++i;
  }
  text->SetText(full);
}
