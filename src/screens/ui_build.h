#pragma once
// Small builders of screen-space UI shared by the scene builders. Places are given in the 1080 ×
// 1920 reference, measured from the top left with y down (as an input script or a screenshot
// measures them); each rect is anchored at that fraction of its parent, so a layout authored for
// the reference holds at any window size along the anchors.
#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/ui/text_anchor.h"

namespace platform {
class Transform;
class RectTransform;
class Text;
class Image;
class Sprite;
class Button;
class ScrollRect;
}  // namespace platform

namespace wardkeep {

// The reference place (y down) → the anchor fractions of a full-screen parent (y up).
platform::Vector2 ReferenceAnchor(platform::Vector2 referenceCentre);

// An object under `parent` centred on a reference place by its anchors, `size` canvas units large.
platform::RectTransform* AddRect(const char* name, platform::Transform* parent, platform::Vector2 referenceCentre,
                                 platform::Vector2 size);

// An object under `parent` centred `offset` canvas units (y up) from the parent's centre.
platform::RectTransform* AddChildRect(const char* name, platform::Transform* parent, platform::Vector2 offset,
                                      platform::Vector2 size);
// An object under `parent` that covers it.
platform::RectTransform* AddStretchedRect(const char* name, platform::Transform* parent);

// A centred, non-raycast label on `rt`.
platform::Text* AddText(platform::RectTransform* rt, const std::string& value, float size,
                        platform::Color color = platform::Color::white(), bool bold = false);

// A bold label in a new rect under `parent`, centred `offset` (y up) from its centre.
platform::Text* AddLabel(const char* name, platform::Transform* parent, platform::Vector2 offset,
                         platform::Vector2 size, const std::string& value, float fontSize, platform::Color color,
                         platform::TextAnchor alignment = platform::TextAnchor::MiddleCenter);

// A non-raycast image on `rt`: `sprite` (a plain rectangle when null) tinted `color`.
platform::Image* AddImage(platform::RectTransform* rt, std::shared_ptr<platform::Sprite> sprite,
                          platform::Color color = platform::Color::white());

// A picture on `rt`: the sprite `spriteName` (under assets/sprites/, no extension) tinted `artTint`,
// or, where it cannot be drawn (a headless run never loads art; a missing file is logged), the
// plain white square tinted `fallback`, so the screen stays readable either way.
platform::Image* AddArtImage(platform::RectTransform* rt, const std::string& spriteName, platform::Color fallback,
                             platform::Color artTint = platform::Color::white());

// A button on `rt` whose face, and what it is pressed on, is the picture AddArtImage makes; the
// face goes to `face` when asked for. The caller adds the label, placed as its art wants it.
platform::Button* AddArtButton(platform::RectTransform* rt, const std::string& spriteName, platform::Color fallback,
                               platform::Color artTint = platform::Color::white(), platform::Image** face = nullptr);

// A vertically scrolling list over `view`: a clear backing that takes the drag on empty places, the
// ScrollRect, and the returned content, a top-anchored column that grows with its children
// (centred, each at its own width and preferred height), with `top` / `bottom` padding and
// `spacing` between children. The scroll view goes to `scroll` when asked for.
platform::RectTransform* AddVerticalList(platform::RectTransform* view, float top, float bottom, float spacing,
                                         platform::ScrollRect** scroll = nullptr);

}  // namespace wardkeep
