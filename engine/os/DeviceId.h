#pragma once

#include <string>

namespace engine {

class Preferences;

// Identifies this installation (machine and user) to the game server without exposing the machine id: a
// random 128-bit value made on first use and kept in the preferences under "device_id".
class DeviceId {
public:
    // 32 lowercase hex characters; the same on every call and after a restart with the same preferences.
    static std::string Get(Preferences& preferences);
};

}  // namespace engine
