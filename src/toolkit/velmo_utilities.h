#pragma once
// Small helpers of the in-house toolkit: remapping, easing, shuffling, sound shortcuts and
// rich-text colour tags.
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/random.h"

namespace platform {
struct AudioClip;
class Camera;
class Canvas;
}  // namespace platform

namespace com::Velmo::Tools {

class VelmoUtilities {
 public:
  VelmoUtilities() = delete;

  // Linear remap, unclamped. An empty input range (in_min == in_max) logs an error and gives
  // out_min instead of dividing by zero.
  static float Map(float x, float in_min, float in_max, float out_min, float out_max);
  // 0 at 0, 1 at 1, overshooting in between (back easing, overshoot 1.70158).
  static float EaseOutBack(float x);

  // Unbiased Fisher-Yates from the back on the shared platform::Random: one integer draw per
  // element but the first, none for 0 or 1 elements. Same seed, same order.
  template <class T>
  static void Shuffle(std::span<T> items);
  template <class T>
  static void Shuffle(std::vector<T>& list);
  template <class T, std::size_t N>
  static void Shuffle(std::array<T, N>& array) {
    Shuffle(std::span<T>(array));
  }
  template <class T, std::size_t N>
  static void Shuffle(T (&array)[N]) {
    Shuffle(std::span<T>(array));
  }

  // Sound shortcuts on the SFX track of platform::Audio::Player(). A null clip does nothing; a
  // pitch or duration that is not a positive number logs an error and plays nothing.
  // randomPitch: a pitch drawn from 0.9..1.1 on platform::Random, else 1.
  static void PlaySFX(const platform::AudioClip* clip, bool randomPitch);
  static void PlaySFX(const platform::AudioClip* clip, float pitch);
  static void PlaySFX(const platform::AudioClip* clip, double pitch) { PlaySFX(clip, static_cast<float>(pitch)); }
  // An integer would silently mean either a flag or a pitch: write true/false or 1.0f.
  static void PlaySFX(const platform::AudioClip* clip, int) = delete;
  static void PlaySFXLoop(const platform::AudioClip* clip, float pitch, float howLong);

  // Every opening tag "<color=#...>" becomes "<color=" + newColorHex + ">" ("#" added if
  // missing); closing tags, named colours and other tags are left alone.
  static std::string ReplaceColorTag(std::string originalText, std::string_view newColorHex);

  // A world position as a position on a screen-space overlay canvas: the camera's viewport point
  // times the canvas's pixel size, z = 0 (screen pixels, which is where a UI object placed with
  // Transform::SetPosition appears over that world point). Another kind of canvas, or a missing
  // camera or canvas, logs "not implemented for <kind>" (or names what is missing) and gives
  // Vector3 zero.
  static platform::Vector3 WorldToCanvasSpace(platform::Vector3 worldPosition, platform::Camera* camera,
                                              platform::Canvas* canvas);
  // The inverse for a UI object's world position (screen pixels): divided by the camera's pixel
  // size into viewport coordinates and projected back at the depth -camera z, so a camera at a
  // negative z looking along +z gives a point on the plane z = 0. Same failures as above.
  static platform::Vector3 CanvasToWorldSpace(platform::Vector3 worldPositionOfCanvasObject, platform::Camera* camera,
                                              platform::Canvas* canvas);

  // Built-in player nicknames.
  static const std::array<std::string_view, 84> randomNames;
  // One of randomNames, drawn uniformly on platform::Random.
  static std::string GenerateRandomName();
  // One of the texts in the JSON object's "Names" array, drawn uniformly. Unreadable JSON or no
  // usable name logs an error and falls back to GenerateRandomName().
  static std::string GenerateRandomNameJson(const std::string& jsonText);
};

template <class T>
void VelmoUtilities::Shuffle(std::span<T> items) {
  int i = static_cast<int>(items.size());
  while (i > 1) {
    int j = platform::Random::Range(0, i);  // 0 .. i-1
    --i;
    using std::swap;
    swap(items[i], items[j]);
  }
}

template <class T>
void VelmoUtilities::Shuffle(std::vector<T>& list) {
  // Indexes the vector itself so that std::vector<bool> works too.
  int i = static_cast<int>(list.size());
  while (i > 1) {
    int j = platform::Random::Range(0, i);
    --i;
    using std::swap;
    swap(list[i], list[j]);
  }
}

}  // namespace com::Velmo::Tools
