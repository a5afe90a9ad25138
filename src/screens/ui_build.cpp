/*
 * Builds screen-space UI in two steps that a screen chains together. The rect builders create an
 * object under a parent and set its anchors, pivot and size; the component builders then put text,
 * a picture or a button on a rect the caller passes in. AddArtButton goes through AddArtImage, and
 * that through AddImage, which leaves raycasts off, so code that needs the pointer switches them
 * on afterwards. Nothing is remembered between calls: the returned pointers are the caller's to
 * wire.
 */
#include "screens/ui_build.h"

#include "content/asset_ref.h"
#include "platform/core/game_object.h"
#include "platform/render/font.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/vertical_layout_group.h"

namespace wardkeep {

using namespace platform;

// Dividing by the reference size gives fractions, and the subtraction flips y: {540, 920} becomes
// {0.5, 0.52}, just above the parent's middle.
Vector2 ReferenceAnchor(Vector2 referenceCentre) {
  return {referenceCentre.x / 1080.0f, 1.0f - referenceCentre.y / 1920.0f};
}

RectTransform* AddRect(const char* name, Transform* parent, Vector2 referenceCentre, Vector2 size) {
  GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
  auto* rt = static_cast<RectTransform*>(go->transform());
  const Vector2 anchor = ReferenceAnchor(referenceCentre);
  // Both anchors on one point make the size delta the full size; with the centre pivot and a zero
  // position the rect is centred there.
  rt->SetAnchors(anchor, anchor);
  rt->SetPivot({0.5f, 0.5f});
  rt->SetAnchoredPosition({0, 0});
  rt->SetSizeDelta(size);
  return rt;
}

RectTransform* AddChildRect(const char* name, Transform* parent, Vector2 offset, Vector2 size) {
  GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
  auto* rt = static_cast<RectTransform*>(go->transform());
  rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt->SetPivot({0.5f, 0.5f});
  rt->SetAnchoredPosition(offset);
  rt->SetSizeDelta(size);
  return rt;
}

RectTransform* AddStretchedRect(const char* name, Transform* parent) {
  GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
  auto* rt = static_cast<RectTransform*>(go->transform());
  rt->Stretch();
  return rt;
}

Text* AddText(RectTransform* rt, const std::string& value, float size, Color color, bool bold) {
  auto* text = rt->gameObject()->AddComponent<Text>();
  text->text = value;
  text->fontSize = size;
  text->alignment = TextAnchor::MiddleCenter;
  text->raycastTarget = false;
  if (bold) text->font = Font::DefaultBold();
  text->SetColor(color);
  return text;
}

Text* AddLabel(const char* name, Transform* parent, Vector2 offset, Vector2 size, const std::string& value,
               float fontSize, Color color, TextAnchor alignment) {
  Text* text = AddText(AddChildRect(name, parent, offset, size), value, fontSize, color, true);
  // AddText has just centred the text, so the caller's alignment must be set after it.
  text->alignment = alignment;
  return text;
}

Image* AddImage(RectTransform* rt, std::shared_ptr<Sprite> sprite, Color color) {
  auto* image = rt->gameObject()->AddComponent<Image>();
  image->sprite = std::move(sprite);
  image->SetColor(color);
  image->raycastTarget = false;
  return image;
}

Image* AddArtImage(RectTransform* rt, const std::string& spriteName, Color fallback, Color artTint) {
  // Art and fallback take separate tints, so a caller who wants one hue either way passes it
  // twice.
  if (std::shared_ptr<Sprite> sprite = SpriteRef{spriteName}.LoadForDrawing()) return AddImage(rt, sprite, artTint);
  return AddImage(rt, Sprite::White(), fallback);
}

Button* AddArtButton(RectTransform* rt, const std::string& spriteName, Color fallback, Color artTint, Image** face) {
  Image* image = AddArtImage(rt, spriteName, fallback, artTint);
  // AddImage switched this off; without it the face would not catch the press.
  image->raycastTarget = true;
  auto* button = rt->gameObject()->AddComponent<Button>();
  button->targetGraphic = Ref<Graphic>(image);
  if (face) *face = image;
  return button;
}

RectTransform* AddVerticalList(RectTransform* view, float top, float bottom, float spacing, ScrollRect** scroll) {
  AddImage(view, Sprite::White(), {0, 0, 0, 0})->raycastTarget = true;
  auto* scrollRect = view->gameObject()->AddComponent<ScrollRect>();
  scrollRect->vertical = true;
  scrollRect->horizontal = false;
  GameObject* contentObject = GameObject::CreateWith<RectTransform>("Content", view);
  auto* content = static_cast<RectTransform*>(contentObject->transform());
  // Anchored across the view's top edge with zero width delta, the content is as wide as the view;
  // its top pivot makes added height extend downwards.
  content->SetAnchors({0, 1}, {1, 1});
  content->SetPivot({0.5f, 1});
  content->SetAnchoredPosition({0, 0});
  content->SetSizeDelta({0, 0});
  auto* layout = contentObject->AddComponent<VerticalLayoutGroup>();
  layout->padding = {0, 0, top, bottom};
  layout->spacing = spacing;
  layout->childAlignment = TextAnchor::UpperCenter;
  layout->childControlWidth = false;
  layout->childForceExpandWidth = false;
  layout->childControlHeight = true;
  layout->childForceExpandHeight = false;
  // The fitter replaces the zero height set above: three children 100 high, spacing 10 and padding
  // 20 at both ends give 300 + 20 + 40 = 360.
  contentObject->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  scrollRect->content = content;
  if (scroll) *scroll = scrollRect;
  return content;
}

}  // namespace wardkeep
