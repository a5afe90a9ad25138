/*
 * Turns stored names into platform assets on request, answering an empty name with null before the
 * platform is asked.
 */
#include "content/asset_ref.h"

#include "platform/app/application.h"
#include "platform/audio/audio.h"
#include "platform/render/sprite.h"

std::shared_ptr<platform::Sprite> SpriteRef::Load() const {
  if (name.empty()) return nullptr;
  return platform::Sprite::Load(name);
}

std::shared_ptr<platform::Sprite> SpriteRef::LoadForDrawing() const {
  return platform::Application::isHeadless ? nullptr : Load();
}

// The temporary shared_ptr ends here, so the pointer relies on the cache's share.
const platform::Sprite* SpriteRef::Get() const { return Load().get(); }

const platform::AudioClip* ClipRef::Get() const {
  if (name.empty()) return nullptr;
  return platform::AudioClip::Load(name);
}
