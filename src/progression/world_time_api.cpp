#include "progression/world_time_api.h"

#include <utility>

WorldTimeAPI* WorldTimeAPI::Instance() {
  static WorldTimeAPI clock;
  return &clock;
}

WorldTimeAPI::TimePoint WorldTimeAPI::Now() { return Instance()->GetCurrentDateTime(); }

WorldTimeAPI::TimePoint WorldTimeAPI::GetCurrentDateTime() const { return source ? source() : Clock::now(); }

void WorldTimeAPI::SetSource(Source source) { Instance()->source = std::move(source); }

void WorldTimeAPI::SetFixedNow(TimePoint fixed) {
  SetSource([fixed] { return fixed; });
}
