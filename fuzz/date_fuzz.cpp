// The clock's "date" reading. Every input goes through WorldTimeAPI::ParseDateTime, and a date it
// reads must read the same when written back in the header's own form. Inputs whose first byte is
// 1 modulo 4 also go the whole way a time server's answer goes: a local server answers with the rest as
// the "date" header and as the body, and the clock's attempt must end, loaded exactly when the
// header parses.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "content/content_database.h"
#include "fuzz_support.h"
#include "platform/app/application.h"
#include "platform/core/game_object.h"
#include "platform/net/http.h"
#include "platform/storage/prefs.h"
#include "progression/world_time_api.h"
#include "support/test_http_server.h"

namespace {

using TimePoint = WorldTimeAPI::TimePoint;

// "Sun, 20 Dec 2026 03:38:31 GMT" for `t` (the weekday is not checked by the reader).
std::string HeaderFor(TimePoint t) {
  using namespace std::chrono;
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const auto secs = floor<seconds>(t);
  const auto day = floor<days>(secs);
  const year_month_day ymd{day};
  const hh_mm_ss<seconds> hms{secs - day};
  char buf[64];
  std::snprintf(buf, sizeof buf, "Mon, %02u %s %04d %02d:%02d:%02d GMT", static_cast<unsigned>(ymd.day()),
                kMonths[static_cast<unsigned>(ymd.month()) - 1], static_cast<int>(ymd.year()),
                static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                static_cast<int>(hms.seconds().count()));
  return buf;
}

// A header value the wire carries unchanged: no line break, no NUL, no blank at either end.
bool TravelsIntact(const std::string& v) {
  for (char c : v)
    if (c == '\r' || c == '\n' || c == '\0') return false;
  return v.empty() || (v.front() != ' ' && v.front() != '\t' && v.back() != ' ' && v.back() != '\t');
}

struct Served {
  // The test server keeps a thread per connection until it is destroyed, so a fresh one every
  // few hundred requests keeps a long run within its memory.
  std::unique_ptr<wktest::TestHttpServer> server = std::make_unique<wktest::TestHttpServer>();
  int requests = 0;
  WorldTimeAPI* clock = nullptr;

  void NextRequest() {
    if (++requests % 256 != 0) return;
    server = std::make_unique<wktest::TestHttpServer>();
    clock->COMMON_URL = {server->Url("/time")};
  }
};

Served& Server() {
  static Served* served = [] {
    platform::Application::Initialize("DateFuzz");
    platform::Prefs::OpenInMemory();
    ContentDatabase::SetInstance(std::make_unique<ContentDatabase>());  // no shipped time servers
    auto* s = new Served;
    platform::GameObject* go = platform::GameObject::Create("WorldTimeAPI");
    go->SetActive(false);
    s->clock = go->AddComponent<WorldTimeAPI>();
    s->clock->COMMON_URL = {s->server->Url("/time")};
    go->SetActive(true);  // the first attempt: an empty answer
    return s;
  }();
  return *served;
}

bool Finish(WorldTimeAPI* clock) {
  for (int i = 0; i < 600 && !clock->IsTryFinished; ++i) {
    platform::Http::WaitForTransfers(5);
    platform::Application::StepFrames(1, 1.0 / 60);
  }
  return clock->IsTryFinished;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (fuzz::QuietLog(), true);
  (void)quiet;
  if (size == 0) return 0;
  const std::string text(fuzz::Text(data + 1, size - 1));

  const std::optional<TimePoint> parsed = WorldTimeAPI::ParseDateTime(text);
  if (parsed) {
    FUZZ_CHECK(*parsed == std::chrono::floor<std::chrono::seconds>(*parsed));
    FUZZ_CHECK(WorldTimeAPI::ParseDateTime(HeaderFor(*parsed)) == parsed);
  }

  if (data[0] % 4 == 1 && size < 4096) {
    Served& s = Server();
    s.NextRequest();
    wktest::TestHttpServer::Reply reply = wktest::TestHttpServer::DateReply(text);
    reply.body = text;
    s.server->SetReply("/time", reply);
    s.clock->TryGetTime();
    FUZZ_CHECK(Finish(s.clock));
    if (TravelsIntact(text)) {
      FUZZ_CHECK(s.clock->IsTimeLoaded == parsed.has_value());
      if (parsed) FUZZ_CHECK(s.clock->_currentDateTime == *parsed);
    }
  }
  return 0;
}
