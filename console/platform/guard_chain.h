// The platform layer's own view of the guard chain that `Run_Guarded` keeps.
#pragma once

namespace Console::Platform {

/// Whether a `Run_Guarded` is active, so that a fault has somewhere to go. Signal-safe.
bool Guard_Active();

/// What a platform must repair after a fault left through `Leave_To_Guard`, before the
/// guarded code's caller goes on. Implemented by each platform.
void Recover_From_Fault();

}  // namespace Console::Platform
