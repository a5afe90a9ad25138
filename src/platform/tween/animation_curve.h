#pragma once
// AnimationCurve: an authored curve of keys with tangents, evaluated by cubic Hermite
// interpolation between neighbouring keys and held flat (first or last value) outside them.
// Between key a and key b the curve leaves a with slope a.outTangent and enters b with slope
// b.inTangent; an infinite tangent on either side makes the segment a step holding a's value.
//
// JSON form: {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 2}, ...]}; "time"
// and "value" are required, the tangents default to 0, and times must strictly increase.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace platform {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
  bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys are sorted by time.
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // 0 for a curve without keys.
  float Evaluate(float time) const;

  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }
  void SetKeys(std::vector<Keyframe> keys);
  // Inserts in time order (after keys of the same time); returns the key's index.
  int AddKey(Keyframe key);

  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // From (t0, v0) to (t1, v1) with flat tangents at both ends (smoothstep-shaped).
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  // On a mistake returns an empty curve and writes "<json path>: <what was expected>" to *error
  // (e.g. "keys[2].value: expected a number"); with a null `error` the message goes to the log.
  static AnimationCurve FromJson(const nlohmann::json& json, std::string* error);

  bool operator==(const AnimationCurve&) const = default;

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace platform
