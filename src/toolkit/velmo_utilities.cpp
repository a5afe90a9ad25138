/*
 * Helpers that remap numbers, play sound effects, recolour rich text, pick nicknames and convert
 * between world and canvas positions. Input that cannot be used is mostly logged and answered with
 * a fallback value or by doing nothing, so callers get no error code to test. Nicknames are drawn
 * from platform::Random and so advance the game's shared sequence, while random pitches come from
 * a private generator that leaves it alone.
 */
#include "toolkit/velmo_utilities.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/audio/audio.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"

namespace com::Velmo::Tools {

using platform::Debug;

float VelmoUtilities::Map(float x, float in_min, float in_max, float out_min, float out_max) {
  if (in_max == in_min) {
    Debug::LogError("VelmoUtilities.Map: empty input range [" + std::to_string(in_min) + ", " + std::to_string(in_max) +
                    "]; returning out_min");
    return out_min;
  }
  // Map(5, 0, 10, 0, 100) gives 5 * 100 / 10 + 0 = 50, and an x of 12 gives 120. Either range may
  // run downwards, as the signs carry through.
  return (x - in_min) * (out_max - out_min) / (in_max - in_min) + out_min;
}

float VelmoUtilities::EaseOutBack(float x) {
  constexpr float c1 = 1.70158f;
  constexpr float c3 = c1 + 1.0f;
  // Measured back from the end: at x = 1, u is 0 and the result is 1; at x = 0, u is -1 and the
  // result is 1 - c3 + c1 = 0. At x = 0.5 it is already about 1.088, past the target.
  float u = x - 1.0f;
  return 1.0f + c3 * u * u * u + c1 * u * u;
}

namespace {

// The isfinite test is needed for infinity, which would pass the comparison with zero.
bool UsablePositive(float v) { return std::isfinite(v) && v > 0.0f; }

// The random pitch comes from a generator of its own: whether a sound plays (a clip present or
// not in the content) must not shift the gameplay's draws, so a seeded battle stays the same
// battle whatever its sounds are.
float RandomPitch() {
  // Must start non-zero, because the xor and shift steps turn zero into zero for good. The fixed
  // start gives the same series of pitches in each run.
  static uint32_t state = 0x9E3779B9u;
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  // The top 24 bits fit a float exactly; divided by 2^24 they give a fraction from 0 to just under
  // 1, which is scaled to a pitch between about 0.9 and 1.1.
  return 0.9f + 0.2f * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
}

}  // namespace

void VelmoUtilities::PlaySFX(const platform::AudioClip* clip, bool randomPitch) {
  if (!clip) return;
  float pitch = randomPitch ? RandomPitch() : 1.0f;
  platform::Audio::Player().PlayOneShot(*clip, pitch, platform::AudioTrack::SFX);
}

void VelmoUtilities::PlaySFX(const platform::AudioClip* clip, float pitch) {
  if (!clip) return;
  if (!UsablePositive(pitch)) {
    Debug::LogError("VelmoUtilities.PlaySFX: pitch " + std::to_string(pitch) + " for \"" + clip->name +
                    "\" is not a positive number; not played");
    return;
  }
  platform::Audio::Player().PlayOneShot(*clip, pitch, platform::AudioTrack::SFX);
}

void VelmoUtilities::PlaySFXLoop(const platform::AudioClip* clip, float pitch, float howLong) {
  if (!clip) return;
  // Either bad value stops the sound; the message prints both so the wrong one can be seen.
  if (!UsablePositive(pitch) || !UsablePositive(howLong)) {
    Debug::LogError("VelmoUtilities.PlaySFXLoop: pitch " + std::to_string(pitch) + " and duration " +
                    std::to_string(howLong) + " for \"" + clip->name + "\" must be positive numbers; not played");
    return;
  }
  platform::Audio::Player().PlayLooped(*clip, pitch, howLong, platform::AudioTrack::SFX);
}

std::string VelmoUtilities::ReplaceColorTag(std::string text, std::string_view newColorHex) {
  std::string newTag = "<color=";
  // The empty test must come first, as front() on an empty view is undefined. "0f0" and "#0f0"
  // both lead to "<color=#0f0>".
  if (newColorHex.empty() || newColorHex.front() != '#') newTag += '#';
  newTag.append(newColorHex);
  newTag += '>';

  // One pass that copies the text and writes the new tag over each opening tag it meets. The
  // output is never scanned again: a colour holding '>' or "<color=#" must not turn the tags just
  // written into tags to replace (that grew the text without end).
  static constexpr std::string_view kOpen = "<color=#";
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t open = text.find(kOpen, i);
    if (open == std::string::npos) break;
    const std::size_t close = text.find('>', open);
    if (close == std::string::npos) break;  // an unclosed tag ends the scan; the rest stays as it is
    // For "a<color=#f00>b", open is 1 and close is 12: "a" is copied, the new tag is written and
    // the scan resumes at 13, leaving "b" for the append after the loop.
    out.append(text, i, open - i);
    out += newTag;
    i = close + 1;
  }
  // Copies whatever follows the last replaced tag, or the whole text if there was none. When i
  // equals the length, this appends nothing.
  out.append(text, i, std::string::npos);
  return out;
}

// Keep the array size equal to the number of names: a larger size would leave empty entries that
// could be drawn, and a smaller one does not compile.
const std::array<std::string_view, 84> VelmoUtilities::randomNames = {
    "Ashwarden",    "Brambleknight", "Cinderfox",  "Duskmantle",  "Emberquill",  "Frostwhisk",  "Gloomhollow",
    "Hearthbane",   "Ironbloom",     "Jadefang",   "Kettlebrook", "Lanternjaw",  "Mossbeard",   "Nightpebble",
    "Oakentwig",    "Pinecrown",     "Quillstorm", "Ravenmarsh",  "Saltspire",   "Thornwick",   "Umberhelm",
    "Vexwillow",    "Wispcaller",    "Yarrowmoor", "Zephyrgale",  "Amberclaw",   "Bogrunner",   "Copperwing",
    "Dewlantern",   "Elmstrider",    "Flintheart", "Gravelsong",  "Hollowpike",  "Inkmoth",     "Juniperjinx",
    "Knucklestone", "Larkspurr",     "Mirewalker", "Nettlecap",   "Owlthistle",  "Pebblebrand", "Quartzling",
    "Rustbuckle",   "Sootwhistle",   "Tallowtusk", "Underbough",  "Velvetspur",  "Wolfsbarrow", "Yewhollow",
    "Zinnaroot",    "Ashpetal",      "Briarbolt",  "Cloudmarrow", "Driftcinder", "Elderpip",    "Fernbristle",
    "Gildenhoof",   "Hazelgrim",     "Icicletoe",  "Jinglespear", "Kindlemoss",  "Lichenlord",  "Marbletail",
    "Nimbleroot",   "Oatsbane",      "Plumhelm",   "Quickfrost",  "Reedrattle",  "Smokebriar",  "Tumblethorn",
    "Urchinlight",  "Vaultwarden",   "Wickerhorn", "Yonderpaw",   "Zestbrook",   "Acornblade",  "Bellowgrim",
    "Candlefen",    "Dapplemaw",     "Ebonwren",   "Foxglare",    "Gorsewind",   "Hobnailer",   "Ivyhammer",
};

std::string VelmoUtilities::GenerateRandomName() {
  // Range leaves out its upper bound, so the size itself is never used as an index.
  return std::string(randomNames[platform::Random::Range(0, static_cast<int>(randomNames.size()))]);
}

std::string VelmoUtilities::GenerateRandomNameJson(const std::string& jsonText) {
  // With exceptions off, a syntax error comes back as a discarded value, which is tested before
  // anything is read from it.
  nlohmann::json doc = nlohmann::json::parse(jsonText, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    Debug::LogError("VelmoUtilities.GenerateRandomNameJson: the names text is not valid JSON; using a built-in name");
    return GenerateRandomName();
  }
  // The lookup runs only on an object. The next test checks is_object and end() before it
  // dereferences names, and that order must stay.
  auto names = doc.is_object() ? doc.find("Names") : doc.end();
  if (!doc.is_object() || names == doc.end() || !names->is_array()) {
    Debug::LogError(
        "VelmoUtilities.GenerateRandomNameJson: expected an object with a \"Names\" array; using a built-in name");
    return GenerateRandomName();
  }
  // Points at strings inside doc rather than copying them, so doc must stay unchanged and alive
  // until the chosen one is copied into the return value.
  std::vector<const std::string*> usable;
  for (std::size_t k = 0; k < names->size(); ++k) {
    const nlohmann::json& entry = (*names)[k];
    if (entry.is_string() && !entry.get_ref<const std::string&>().empty()) {
      usable.push_back(&entry.get_ref<const std::string&>());
    } else {
      Debug::LogError("VelmoUtilities.GenerateRandomNameJson: \"Names\"[" + std::to_string(k) +
                      "] is not a non-empty text; skipped");
    }
  }
  // Must come before the draw, which needs at least one entry to index.
  if (usable.empty()) {
    Debug::LogError("VelmoUtilities.GenerateRandomNameJson: \"Names\" holds no usable name; using a built-in name");
    return GenerateRandomName();
  }
  // The draw is over entries, so a name listed twice is twice as likely.
  return *usable[platform::Random::Range(0, static_cast<int>(usable.size()))];
}

namespace {
// The shared checks of the canvas conversions; false (after logging) when the call cannot be done.
bool CanConvert(const char* routine, platform::Camera* camera, platform::Canvas* canvas) {
  // If both are null, only the camera is named in the message.
  if (!camera || !canvas) {
    platform::Debug::LogError(std::string(routine) + ": no " + (camera ? "canvas" : "camera") + " given");
    return false;
  }
  // The conversions treat canvas positions as screen pixels, so the other render modes are
  // refused.
  if (canvas->renderMode != platform::Canvas::RenderMode::ScreenSpaceOverlay) {
    platform::Debug::LogError("not implemented for " +
                              std::string(platform::Canvas::RenderModeName(canvas->renderMode)));
    return false;
  }
  return true;
}
}  // namespace

platform::Vector3 VelmoUtilities::WorldToCanvasSpace(platform::Vector3 worldPosition, platform::Camera* camera,
                                                     platform::Canvas* canvas) {
  if (!CanConvert("WorldToCanvasSpace", camera, canvas)) return platform::Vector3::zero();
  platform::Vector3 viewport = camera->WorldToViewportPoint(worldPosition);
  platform::Rect pixels = canvas->pixelRect();
  // Viewport coordinates run from 0 to 1 across the view, so (0.5, 0.25) on a 1920 by 1080 canvas
  // becomes (960, 270, 0).
  return {viewport.x * pixels.width, viewport.y * pixels.height, 0};
}

platform::Vector3 VelmoUtilities::CanvasToWorldSpace(platform::Vector3 worldPositionOfCanvasObject,
                                                     platform::Camera* camera, platform::Canvas* canvas) {
  if (!CanConvert("CanvasToWorldSpace", camera, canvas)) return platform::Vector3::zero();
  float w = static_cast<float>(camera->pixelWidth()), h = static_cast<float>(camera->pixelHeight());
  // Checked before the divisions below, which a zero size would turn into infinities or NaN.
  if (w <= 0 || h <= 0) {
    platform::Debug::LogError("CanvasToWorldSpace: the camera has no pixel area");
    return platform::Vector3::zero();
  }
  // With a 1920-pixel-wide camera at z = -10, an x of 960 becomes 0.5 and the depth becomes 10.
  platform::Vector3 viewport{worldPositionOfCanvasObject.x / w, worldPositionOfCanvasObject.y / h,
                             -camera->transform()->position().z};
  return camera->ViewportToWorldPoint(viewport);
}

}  // namespace com::Velmo::Tools
