#pragma once
// ActivePower: a battle ability with a recharge (nuke, meteorites, soldiers, shockwave). The base
// owns the button, the Idle → Channeling → Cooldown cycle, the radial cooldown fill and countdown,
// the rewarded-video skip of the recharge and the usage report. Every power starts the battle
// recharging. A concrete power replaces the effect routine (and may add to the creation step).
#include <string>

#include "platform/core/event.h"
#include "platform/routines/routine.h"
#include "toolkit/cached_references.h"

namespace platform {
class Button;
class Image;
class Text;
struct AudioClip;
}  // namespace platform
struct ActivePowerData;

class ActivePower : public com::Velmo::Tools::CachedReferences {
 public:
  enum class State { Idle = 0, Channeling = 1, Cooldown = 2 };

  platform::Button* button = nullptr;
  platform::GameObject* buttonRVIndicator = nullptr;
  platform::Image* cooldownImage = nullptr;
  platform::Text* cooldownText = nullptr;
  State state = State::Cooldown;
  const ActivePowerData* data = nullptr;
  int timesUsed = 0;
  std::string rvPlacement;                        // the video that ends this power's recharge ("RV_ActiveSkill…")
  float talentValue = 1;                          // the talent's value, read on creation; 1 without a talent
  const platform::AudioClip* readySFX = nullptr;  // played when a recharge completes

  State MyState() const { return state; }
  // The button takes a press now.
  virtual bool ButtonActive() const;
  // The player has this power at all (its button is shown).
  virtual bool Available() const;

  void ChangeState(State newState);
  // Stops every routine of the power, then ChangeState (tutorials make a power ready at once).
  void ForceChangeState(State newState);
  // The button's click handler.
  virtual void ButtonPressed();
  // Only in Idle: counts and reports the use and starts the effect.
  virtual void LaunchPower();

  void RVAvail();
  void RVUnavail();
  void RVRewarded(const std::string& placement);

  void Awake() override;
  void OnDestroy() override;

 protected:
  // Creation steps a power adds before / after the common ones.
  virtual void BeforeCreation() {}
  virtual void AfterCreation() {}
  // The power's effect; it ends by starting the cooldown (StartCooldown).
  virtual platform::Routine _PowerEffect();
  platform::Routine _Cooldown();
  void StartCooldown();
  // A hidden, zero-scaled child `name`: the stand-in for a control this power does not show, so
  // that the common code finds every control it drives.
  platform::GameObject* HiddenStandIn(const char* name);
  void ReportUse();

 private:
  // A video skip is on offer: the power has a placement and the service can show a video now.
  bool OffersVideo() const;
  platform::EventToken rewardToken_ = 0;
  platform::EventToken availableToken_ = 0;
  platform::EventToken unavailableToken_ = 0;
  platform::EventToken clickToken_ = 0;
  platform::Ref<platform::Button> buttonRef_;  // the button the click handler was added to
};
