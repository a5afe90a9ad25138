/*
 * Fills the GlobalValues registry with getters for engine timing, application settings and the
 * player's wallet. Registration stores only lambdas and reads nothing; the values are fetched when
 * GlobalValues::Read runs them, so each read reflects the current state.
 */
#include "devtools/console/global_values_setup.h"

#include <sstream>
#include <string>

#include "devtools/debug_members.h"
#include "platform/app/application.h"
#include "platform/app/screen.h"
#include "platform/core/time.h"
#include "progression/player_data.h"

namespace Velmo {
namespace {

// Stream formatting keeps floats short, at six significant digits by default: 1234.567 becomes
// 1234.57.
template <class T>
std::string Text(T value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// A wallet value, or a note when no wallet is loaded (the console runs in any scene).
std::string Wallet(int (PlayerData::*read)()) {
  // Looked up on each read instead of being captured at registration, so the getters can be
  // registered before a wallet exists and follow a later change of instance.
  PlayerData* data = PlayerData::Instance();
  return data ? std::to_string((data->*read)()) : std::string("(no PlayerData)");
}

}  // namespace

// The order within a type is the order in which Read lists its values.
void RegisterGlobalValues() {
  using platform::Time;
  GlobalValues::Register("Time", "timeScale", [] { return Text(Time::timeScale); });
  GlobalValues::Register("Time", "time", [] { return Text(Time::time); });
  GlobalValues::Register("Time", "frameCount", [] { return Text(Time::frameCount); });
  GlobalValues::Register("Time", "realtimeSinceStartup", [] { return Text(Time::realtimeSinceStartup); });

  GlobalValues::Register("Application", "targetFrameRate", [] { return Text(platform::Application::targetFrameRate); });
  GlobalValues::Register("Application", "screenWidth", [] { return Text(platform::Screen::width); });
  GlobalValues::Register("Application", "screenHeight", [] { return Text(platform::Screen::height); });

  GlobalValues::Register("PlayerData", "gold", [] { return Wallet(&PlayerData::Gold); });
  GlobalValues::Register("PlayerData", "gems", [] { return Wallet(&PlayerData::Gems); });
  GlobalValues::Register("PlayerData", "lives", [] { return Wallet(&PlayerData::Lives); });
}

}  // namespace Velmo
