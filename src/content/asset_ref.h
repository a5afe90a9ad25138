#pragma once
// References from content records to pictures and sounds, by name. Loading happens only when a
// caller asks (headless runs and tools never touch the files); the platform caches both kinds, so
// asking twice costs a map lookup.
#include <memory>
#include <string>

namespace platform {
class Sprite;
struct AudioClip;
}  // namespace platform

// A picture: a path under assets/sprites/ without the extension ("enemies/goblin"); empty = none.
struct SpriteRef {
  std::string name;

  bool empty() const { return name.empty(); }
  explicit operator bool() const { return !name.empty(); }
  bool operator==(const SpriteRef&) const = default;
  // nullptr for an empty name or a missing file (the platform logs the file name).
  std::shared_ptr<platform::Sprite> Load() const;
  // Load() where something draws the picture; nullptr in a headless run, which never reads art.
  std::shared_ptr<platform::Sprite> LoadForDrawing() const;
  // The same picture as a plain pointer owned by the platform's sprite cache (valid until
  // Sprite::ClearCache).
  const platform::Sprite* Get() const;
};

// A sound: a name under assets/sounds/ without ".wav"; empty = none.
struct ClipRef {
  std::string name;

  bool empty() const { return name.empty(); }
  explicit operator bool() const { return !name.empty(); }
  bool operator==(const ClipRef&) const = default;
  // nullptr for an empty name or a missing file; the clip lives for the whole process.
  const platform::AudioClip* Get() const;
};
