#pragma once
// The global values the console's "ggv" command can read: "Time", "Application" and
// "PlayerData". Registering again replaces the getters, so calling it more than once is harmless.
namespace Velmo {

void RegisterGlobalValues();

}  // namespace Velmo
