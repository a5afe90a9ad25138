#include "screens/currency_glyphs.h"

#include "content/asset_ref.h"
#include "content/currency_type.h"
#include "platform/app/application.h"
#include "platform/render/sprite.h"
#include "platform/ui/text_sprite_sheet.h"

namespace wardkeep {

void RegisterCurrencyGlyphs() {
  if (platform::Application::isHeadless) return;
  struct Glyph {
    CurrencyType currency;
    const char* sprite;
  };
  // The pictures the rest of the game shows for these currencies, so that a price reads the same.
  static constexpr Glyph kGlyphs[] = {
      {CurrencyType::Gold, "battle/coin"},
      {CurrencyType::Gems, "ui/gems"},
      {CurrencyType::BossModeTicket, "revive/hunt_ticket"},
      {CurrencyType::Experience, "hud/xp"},
      {CurrencyType::Lives, "revive/life"},
      {CurrencyType::NukeTickets, "powers/nuke"},
      {CurrencyType::ReviveTickets, "revive/revive_ticket"},
      {CurrencyType::RewardedVideo, "powers/video_marker"},  // "watch a video" on offers
  };
  for (const Glyph& g : kGlyphs)
    if (auto sprite = SpriteRef{g.sprite}.LoadForDrawing())
      platform::TextSpriteSheet::Register(static_cast<int>(g.currency), std::move(sprite));
}

}  // namespace wardkeep
