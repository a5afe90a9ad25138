#pragma once
// WorldUIUpdater: the battle tab's card of the selected world. UpdateWorld fills the world's name
// and picture, the next battle's number "Battle: (n/m)" (red with its marker for a hard battle),
// the reward ahead ("Beat to get" it, or "in k more battles") and the win-streak badge.
//
// A world reached for the first time (a previous world's picture given and its presentation not
// yet shown) gets the new-world presentation: the previous world's picture over the card with
// "WORLD\nFINISHED!" typed one letter every 0.25 s of real time, a punch of the tab and a burst of
// lines; at 5 s (game time) the words clear, at 6 s the old picture goes and the header pops in,
// at 7 s the battle text pops in, at 8 s the rest of the page comes back and the world's
// CompletedPresentation is set, so it runs once per world.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/routines/routine.h"
#include "toolkit/cached_references.h"

namespace platform {
class Font;
class Image;
class Sprite;
class Text;
}  // namespace platform
class ActionLines;
class WorldDataScriptable;

class WorldUIUpdater : public com::Velmo::Tools::CachedReferences {
 public:
  static constexpr const char* kWorldFinished = "WORLD\nFINISHED!";
  static constexpr float kLetterInterval = 0.25f;  // real seconds per typed letter
  static constexpr platform::Color kHardBattleColor{1, 0.13f, 0, 1};
  static constexpr int kRewardLookAhead = 99999;

  platform::Text* header = nullptr;  // its parent pops in during the presentation
  platform::Text* worldComplete = nullptr;
  platform::Image* worldIcon = nullptr;
  platform::Image* prevWorldIcon = nullptr;
  platform::Text* level = nullptr;  // optional: without it the card stops after the pictures
  platform::GameObject* hardBattleMarker = nullptr;
  std::vector<platform::GameObject*> otherGameplayStuff;     // hidden during the presentation
  std::shared_ptr<platform::Font> fontMaterialHardBattle;    // null: the text keeps its font
  std::shared_ptr<platform::Font> fontMaterialNormalBattle;  // null: the text keeps its font
  platform::Transform* battleTab = nullptr;                  // punched by the presentation
  ActionLines* actionLinesParticles = nullptr;
  platform::GameObject* rewardIndicator = nullptr;
  platform::Text* beatToRewardText = nullptr;
  platform::Text* rewardInSoManyText = nullptr;
  platform::Image* rewardImage = nullptr;
  platform::Text* winstreakText = nullptr;  // its parent is the badge

  void UpdateWorld(const WorldDataScriptable* data, const platform::Sprite* prevWorldImage);
  void SetOtherGameplayStuffActive(bool val);
  bool PresentationRunning() const { return static_cast<bool>(_presentation); }

  // "WORLD\nFINISHED!" with its first `shown` characters visible and the rest kept in place but
  // transparent.
  static std::string TypedText(int shown);
  // The badge's text for a streak of `wins`.
  static std::string WinStreakText(int wins);

  void OnDisable() override;

 private:
  void UpdateReward(const WorldDataScriptable& data);
  void StopPresentation();
  platform::Routine _NewWorldPresentation(const WorldDataScriptable* data);
  platform::Routine _TypeWorldFinished();

  platform::RoutineHandle _presentation;
  platform::RoutineHandle _typing;
};
