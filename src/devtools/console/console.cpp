#include "devtools/console/console.h"

namespace Velmo {

// STUB
void Console::Initialize() { instance = this; }
void Console::SendCommand(platform::InputField&) {}
void Console::SendCommand(const std::string&) {}

}  // namespace Velmo
