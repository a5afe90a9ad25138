// STUB: Now() works (test source, else device clock); the synced clock replaces the rest.
#include "progression/world_time_api.h"

#include <utility>

namespace {
WorldTimeAPI::Source& TestSource() {
  static WorldTimeAPI::Source source;
  return source;
}
}  // namespace

WorldTimeAPI* WorldTimeAPI::Instance() { return nullptr; }
WorldTimeAPI::TimePoint WorldTimeAPI::Now() {
  if (TestSource()) return TestSource()();
  return Clock::now();
}
WorldTimeAPI::TimePoint WorldTimeAPI::GetCurrentDateTime() const { return Now(); }
double WorldTimeAPI::SecondsSinceLastSync() const { return 0; }
void WorldTimeAPI::TryGetTime() {
  IsTimeLoaded = true;
  IsTryFinished = true;
}
std::optional<WorldTimeAPI::TimePoint> WorldTimeAPI::ParseDateTime(std::string_view) { return std::nullopt; }
int64_t WorldTimeAPI::ToTicks(TimePoint) { return 0; }
WorldTimeAPI::TimePoint WorldTimeAPI::FromTicks(int64_t) { return {}; }
void WorldTimeAPI::SetSource(Source source) { TestSource() = std::move(source); }
void WorldTimeAPI::SetFixedNow(TimePoint fixed) {
  SetSource([fixed] { return fixed; });
}
void WorldTimeAPI::Awake() {}
void WorldTimeAPI::OnEnable() {}
void WorldTimeAPI::OnDestroy() {}
