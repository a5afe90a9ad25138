// The developer console's command line: the first line of the input is split and dispatched to
// the built-in commands and to a few registered here with typed parameters (whole numbers,
// decimals, a vector), read the way the panel's editors read them; the rest of the input is a log
// row's trace, whose source location the console picks out.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "devtools/console/command.h"
#include "devtools/console/console.h"
#include "devtools/debug_members.h"
#include "devtools/panels/numeric_input.h"
#include "fuzz_support.h"
#include "platform/app/application.h"
#include "platform/storage/prefs.h"

namespace {

using Velmo::Command;
using Velmo::Console;

struct Setup {
  Console console;
  std::vector<std::string> echoed;
  bool echoRan = false;
  int intValue = 0;
  float floatValue = 0;
  platform::Vector3 vector;

  Setup() {
    fuzz::QuietLog();
    platform::Application::Initialize("ConsoleFuzz");
    platform::Prefs::OpenInMemory();
    console.Initialize();
    Console::AddCommand(Command("Echo", 0, 4, [this](const std::vector<std::string>& p) {
      echoRan = true;
      echoed = p;
    }));
    Console::AddCommand(Command("setint", 1, 1, [this](const std::vector<std::string>& p) {
      if (std::optional<int> v = Velmo::ParseIntInput(p[0])) intValue = *v;
    }));
    Console::AddCommand(Command("setfloat", 1, 1, [this](const std::vector<std::string>& p) {
      if (std::optional<float> v = Velmo::ParseFloatInput(p[0])) floatValue = *v;
    }));
    Console::AddCommand(Command("vec", 2, 3, [this](const std::vector<std::string>& p) {
      platform::Vector3 v;
      float* parts[] = {&v.x, &v.y, &v.z};
      for (size_t i = 0; i < p.size(); ++i) {
        std::optional<float> f = Velmo::ParseFloatInput(p[i]);
        if (!f) throw std::invalid_argument("\"" + p[i] + "\" is not a number");
        *parts[i] = *f;
      }
      vector = v;
    }));
  }
};

std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? " " : "") + parts[i];
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setup* s = new Setup;
  const std::string text(fuzz::Text(data, size));
  const size_t newline = text.find('\n');
  const std::string line = text.substr(0, newline);
  const std::string trace = newline == std::string::npos ? std::string() : text.substr(newline + 1);

  // Splitting at single spaces loses nothing.
  const std::vector<std::string> parts = Console::SplitCommand(line);
  FUZZ_CHECK(!parts.empty());
  FUZZ_CHECK(Join(parts) == line);

  s->echoRan = false;
  s->console.SendCommand(line);
  if (s->echoRan) {
    FUZZ_CHECK(parts.size() <= 5);
    FUZZ_CHECK(s->echoed == std::vector<std::string>(parts.begin() + 1, parts.end()));
  }

  const std::string location = Console::LocationOf(trace);
  const std::string row = Console::RowText(line, trace);
  FUZZ_CHECK(row.rfind(line, 0) == 0);
  FUZZ_CHECK(location.empty() == (row == line));
  return 0;
}
