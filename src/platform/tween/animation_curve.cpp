/*
 * Builds keyframe curves from code or JSON and evaluates them at a time. Both SetKeys and AddKey
 * keep the keys sorted by time, which Evaluate relies on for its binary search. JSON input is
 * checked key by key in Parse, and FromJson decides whether a mistake goes to the caller or to the
 * log.
 */
#include "platform/tween/animation_curve.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/debug.h"

namespace platform {

namespace {

bool ByTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

// Reads key field `name`; false with *error set when present but not a number, or missing and
// required.
bool ReadNumber(const nlohmann::json& key, const char* name, const std::string& path, bool required, float* out,
                std::string* error) {
  auto it = key.find(name);
  if (it == key.end()) {
    // Leaves *out alone, so an omitted tangent keeps the Keyframe default.
    if (!required) return true;
    *error = path + "." + name + ": missing (expected a number)";
    return false;
  }
  if (!it->is_number()) {
    *error = path + "." + name + ": expected a number";
    return false;
  }
  double v = it->get<double>();
  // Checked after narrowing: 1e39 is a finite double but becomes infinite as a float. Curves from
  // JSON therefore never hold infinite tangents.
  if (!std::isfinite(static_cast<float>(v))) {
    *error = path + "." + name + ": expected a finite number within float range";
    return false;
  }
  *out = static_cast<float>(v);
  return true;
}

AnimationCurve Parse(const nlohmann::json& json, std::string* error) {
  if (!json.is_object()) {
    *error = "expected an object with \"keys\"";
    return {};
  }
  auto keysIt = json.find("keys");
  if (keysIt == json.end()) {
    *error = "keys: missing (expected an array of keys)";
    return {};
  }
  if (!keysIt->is_array()) {
    *error = "keys: expected an array of keys";
    return {};
  }
  if (keysIt->empty()) {
    *error = "keys: expected at least one key";
    return {};
  }
  std::vector<Keyframe> keys;
  keys.reserve(keysIt->size());
  for (size_t i = 0; i < keysIt->size(); ++i) {
    const nlohmann::json& k = (*keysIt)[i];
    std::string path = "keys[" + std::to_string(i) + "]";
    if (!k.is_object()) {
      *error = path + ": expected an object";
      return {};
    }
    Keyframe key;
    if (!ReadNumber(k, "time", path, true, &key.time, error) ||
        !ReadNumber(k, "value", path, true, &key.value, error) ||
        !ReadNumber(k, "inTangent", path, false, &key.inTangent, error) ||
        !ReadNumber(k, "outTangent", path, false, &key.outTangent, error)) {
      return {};
    }
    // Compares the narrowed floats, so two times that differ only as doubles are refused too.
    // Times 0, 1, 1 fail at keys[2].time.
    if (!keys.empty() && !(key.time > keys.back().time)) {
      *error = path + ".time: expected a time after keys[" + std::to_string(i - 1) + "].time";
      return {};
    }
    keys.push_back(key);
  }
  return AnimationCurve(std::move(keys));
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
  keys_ = std::move(keys);
  // The stable sort keeps keys of equal time in the order given.
  std::stable_sort(keys_.begin(), keys_.end(), ByTime);
}

int AnimationCurve::AddKey(Keyframe key) {
  // Finds the first later key: adding time 1 to times 0, 1, 1, 2 gives index 3.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), key, ByTime);
  auto index = it - keys_.begin();
  keys_.insert(it, key);
  return static_cast<int>(index);
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (!(time > keys_.front().time)) return keys_.front().value;  // NaN holds the first value
  // With this and the check above, the search below always finds a key that has another before it.
  if (time >= keys_.back().time) return keys_.back().value;
  // First key strictly after `time`; the segment is [hi - 1, hi].
  auto hi = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& a = *(hi - 1);
  const Keyframe& b = *hi;
  float dt = b.time - a.time;
  // An infinite tangent must not reach the formula, where multiplying it by a zero weight would
  // give NaN.
  if (!(dt > 0.0f) || !std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
  float s = (time - a.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  float h10 = s3 - 2.0f * s2 + s;
  float h01 = -2.0f * s3 + 3.0f * s2;
  float h11 = s3 - s2;
  // Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor dt. From (0,
  // 0) with outTangent 1 to (2, 4) with inTangent 0, time 1 gives s = 0.5 and 0.125 * 2 * 1 + 0.5
  // * 4 = 2.25.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Equal times get slope 0 instead of a division by zero. Linear(0, 10, 2, 20) gets slope 5 on
  // both inner tangents, which makes the cubic a straight line.
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve({{t0, v0, 0.0f, slope}, {t1, v1, slope, 0.0f}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::FromJson(const nlohmann::json& json, std::string* error) {
  std::string message;
  AnimationCurve curve = Parse(json, &message);
  // Parse writes a message only when it fails, so an empty one means success.
  if (!message.empty()) {
    if (error) {
      *error = message;
    } else {
      Debug::LogError("AnimationCurve: " + message);
    }
  } else if (error) {
    // Removes text left from an earlier call, so the caller can test the string for emptiness.
    error->clear();
  }
  return curve;
}

}  // namespace platform
