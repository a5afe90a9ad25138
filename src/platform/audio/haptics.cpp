/*
 * Turns haptic calls into HapticRequest entries held in one process-wide State. Both play methods
 * test the switch first, fill in a request and hand it to Record, which counts it and keeps the
 * list bounded. The switch, the list and the total are reached through GetState without a lock, so
 * calls from several threads would race.
 */
#include "platform/audio/haptics.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/debug.h"

namespace platform {
namespace {

struct State {
  bool enabled = true;
  std::vector<HapticRequest> requests;
  uint64_t total = 0;
};

State& GetState() {
  static State state;
  return state;
}

void Record(const HapticRequest& request) {
  State& state = GetState();
  ++state.total;
  // A full list of 4096 loses its oldest 2049 entries, leaving 2048 after the push. Dropping half
  // at once keeps the costly front erase rare. The total is not reduced, so it can exceed the list
  // size.
  if (state.requests.size() >= Haptics::kMaxRequests) {
    state.requests.erase(state.requests.begin(),
                         state.requests.begin() + static_cast<std::ptrdiff_t>(state.requests.size() / 2 + 1));
  }
  state.requests.push_back(request);
}

// NaN is tested first because std::clamp would hand it back unchanged.
float Unit(float x) { return std::isnan(x) ? 0.0f : std::clamp(x, 0.0f, 1.0f); }

}  // namespace

void Haptics::PlayPreset(HapticPreset preset) {
  if (!GetState().enabled) return;
  HapticRequest request;
  request.kind = HapticRequest::Kind::Preset;
  request.preset = preset;
  Record(request);
}

void Haptics::PlayConstant(float intensity, float sharpness, float duration) {
  // The switch comes before the duration check, so a bad duration logs nothing while haptics are
  // off.
  if (!GetState().enabled) return;
  if (!std::isfinite(duration) || duration <= 0) {
    Debug::LogError("Haptics.PlayConstant: duration " + std::to_string(duration) +
                    " is not a positive number; nothing played");
    return;
  }
  HapticRequest request;
  request.kind = HapticRequest::Kind::Constant;
  request.intensity = Unit(intensity);
  request.sharpness = Unit(sharpness);
  request.duration = duration;
  Record(request);
}

void Haptics::SetEnabled(bool enabled) { GetState().enabled = enabled; }

bool Haptics::enabled() { return GetState().enabled; }

// This is the live list, not a copy: a later play or clear can invalidate iterators and element
// references taken from it.
const std::vector<HapticRequest>& Haptics::Requests() { return GetState().requests; }

uint64_t Haptics::TotalRequests() { return GetState().total; }

void Haptics::ClearRequests() {
  GetState().requests.clear();
  GetState().total = 0;
}

const char* Haptics::PresetName(HapticPreset preset) {
  switch (preset) {
    case HapticPreset::Selection:
      return "Selection";
    case HapticPreset::Success:
      return "Success";
    case HapticPreset::Warning:
      return "Warning";
    case HapticPreset::Failure:
      return "Failure";
    case HapticPreset::LightImpact:
      return "LightImpact";
    case HapticPreset::MediumImpact:
      return "MediumImpact";
    case HapticPreset::HeavyImpact:
      return "HeavyImpact";
    case HapticPreset::RigidImpact:
      return "RigidImpact";
    case HapticPreset::SoftImpact:
      return "SoftImpact";
  }
  return "Unknown";
}

}  // namespace platform
