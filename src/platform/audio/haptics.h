#pragma once
// Haptic feedback: the system presets and a constant pulse, behind one global switch (the
// player's vibration setting). Desktop has no motor, so every accepted request is recorded for
// tests and tools; with the switch off nothing is recorded or played. Main thread only.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

enum class HapticPreset {
  Selection,
  Success,
  Warning,
  Failure,
  LightImpact,
  MediumImpact,
  HeavyImpact,
  RigidImpact,
  SoftImpact
};

struct HapticRequest {
  enum class Kind { Preset, Constant };
  Kind kind = Kind::Preset;
  HapticPreset preset = HapticPreset::Selection;  // Preset only
  float intensity = 0;                            // Constant only: 0..1
  float sharpness = 0;                            // Constant only: 0..1
  float duration = 0;                             // Constant only: seconds
};

class Haptics {
 public:
  Haptics() = delete;

  static void PlayPreset(HapticPreset preset);
  // Intensity and sharpness are clamped to 0..1 (NaN counts as 0); a duration that is not a
  // positive number logs an error and plays nothing.
  static void PlayConstant(float intensity, float sharpness, float duration);

  // On at start.
  static void SetEnabled(bool enabled);
  static bool enabled();

  // Oldest first, bounded like the audio recorder: past kMaxRequests the older half is dropped.
  static constexpr std::size_t kMaxRequests = 4096;
  static const std::vector<HapticRequest>& Requests();
  static uint64_t TotalRequests();  // every accepted request since start or ClearRequests
  static void ClearRequests();

  static const char* PresetName(HapticPreset preset);
};

}  // namespace platform
