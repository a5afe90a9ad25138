#include "skills/active_power.h"

#include "content/active_power_data.h"

// STUB: the powers helper fills this file in.

bool ActivePower::ButtonActive() const { return state == State::Idle; }
bool ActivePower::Available() const { return data && data->Unlocked(); }
void ActivePower::ChangeState(State newState) { state = newState; }
void ActivePower::ForceChangeState(State newState) {
  StopAllRoutines();
  ChangeState(newState);
}
void ActivePower::ButtonPressed() {
  if (state == State::Idle) LaunchPower();
}
void ActivePower::LaunchPower() {
  if (state != State::Idle) return;
  ++timesUsed;
  StartRoutine(_PowerEffect());
}
void ActivePower::RVAvail() {}
void ActivePower::RVUnavail() {}
void ActivePower::RVRewarded(const std::string&) {}
void ActivePower::Awake() {
  BeforeCreation();
  ChangeState(State::Cooldown);
  AfterCreation();
}
void ActivePower::OnDestroy() {}
platform::Routine ActivePower::_PowerEffect() {
  ChangeState(State::Channeling);
  co_await platform::NextFrame{};
}
platform::Routine ActivePower::_Cooldown() {
  ChangeState(State::Cooldown);
  co_return;
}
void ActivePower::StartCooldown() { StartRoutine(_Cooldown()); }
void ActivePower::ReportUse() {}
