#pragma once
// The currency icons of rich text: <sprite=N> shows currency N's picture (CurrencyGlyph makes the
// tag). Registered once at start in a window; a headless run draws nothing and loads no art.

namespace wardkeep {

void RegisterCurrencyGlyphs();

}  // namespace wardkeep
