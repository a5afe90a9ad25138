#pragma once
// The currencies of the wallet; the numbers are persisted and index the currency glyph sheet.
enum class CurrencyType : int {
  Gold = 0,
  Gems = 1,
  SilverKey = 2,
  GoldenKey = 3,
  BossModeTicket = 4,
  FortuneTicket = 5,
  Energy = 6,
  Experience = 7,
  SkillPoints = 8,
  TalentPoints = 9,
  RewardedVideo = 10,
  RealIAPCurrency = 11,
  Lives = 12,
  NukeTickets = 13,
  ReviveTickets = 14,
};
inline constexpr int kCurrencyTypeCount = 15;
