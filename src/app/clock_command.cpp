/*
 * Asks the configured servers for the date and turns their answers into printed lines and an exit
 * code. RunClockCheck starts its requests together, waits for them, then has the answers
 * delivered, which runs the callbacks that fill one slot per address. The slots are read in the
 * order of the address list, not of arrival, so a slow server early in the list is preferred to a
 * quick one further down. AddClockCommand ties this to the command line.
 */
#include "app/clock_command.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <optional>

#include "content/content_database.h"
#include "platform/app/application.h"
#include "platform/net/http.h"
#include "progression/world_time_api.h"

namespace wardkeep {

int RunClockCheck(std::ostream& out, std::ostream& err, const std::vector<std::string>& addresses,
                  double timeoutSeconds) {
  if (addresses.empty()) {
    err << "clock: no time server is configured (timeServers in content/settings.json)\n";
    return 1;
  }
  // The client hands answers over on the main thread only inside an application's lifetime.
  platform::Application::isHeadless = true;
  platform::Application::Initialize("Empty");
  // The limit is shared by the whole client, so the old value is kept and put back at the end.
  const double previousTimeout = platform::Http::timeoutSeconds;
  platform::Http::timeoutSeconds = timeoutSeconds;
  struct Answer {
    std::string address;
    std::string problem;  // empty when a time was read
    std::optional<WorldTimeAPI::TimePoint> time;
    // Tells a server that answered badly from one that stayed silent.
    bool done = false;
  };
  // Sized before the first request: the callbacks hold a reference to this vector and an index
  // into it.
  std::vector<Answer> answers(addresses.size());
  for (size_t i = 0; i < addresses.size(); ++i) {
    answers[i].address = addresses[i];
    platform::Http::Get(addresses[i], [&answers, i](const platform::HttpResponse& r) {
      Answer& a = answers[i];
      a.done = true;
      if (!r.succeeded()) {
        a.problem = r.error;
        return;
      }
      const std::string* date = r.Header("date");
      if (!date) {
        a.problem = "the answer has no \"date\" header";
        return;
      }
      a.time = WorldTimeAPI::ParseDateTime(*date);
      if (!a.time) a.problem = "unreadable \"date\" header '" + *date + "'";
    });
  }
  // Every request ends by its own time limit; a little slack for the last handover.
  platform::Http::WaitForTransfers(timeoutSeconds + 2);
  platform::Http::DeliverAnswers();
  int code = 1;
  for (const Answer& a : answers) {
    if (!a.time) continue;
    out << "Time from " << a.address << ": " << WorldTimeAPI::FormatDateTime(*a.time) << " UTC" << '\n';
    code = 0;
    break;
  }
  if (code != 0) {
    for (const Answer& a : answers)
      err << "clock: " << a.address << ": " << (a.done ? a.problem : std::string("no answer in time")) << '\n';
    err << "clock: no time server answered within " << timeoutSeconds << " s\n";
  }
  platform::Http::timeoutSeconds = previousTimeout;
  platform::Application::Shutdown();
  return code;
}

void AddClockCommand(CLI::App& app, int& exitCode) {
  CLI::App* clock = app.add_subcommand(
      "clock", "Ask the time servers for the date as the game's clock does; exit 0 when one answered, 1 when none did");
  // Parsing happens after this function has returned, and the option writes through a reference;
  // the callback's copy of the pointer keeps the number alive until then.
  auto timeout = std::make_shared<double>(3.0);
  clock->add_option("--timeout", *timeout, "Seconds each server may take (default 3)")->check(CLI::Range(0.1, 120.0));
  clock->callback([&exitCode, timeout] {
    exitCode = RunClockCheck(std::cout, std::cerr, ContentDatabase::Instance().settings.timeServers, *timeout);
  });
}

}  // namespace wardkeep
