// The guard chain of `Run_Guarded`, shared by every platform. Only the jump itself differs;
// jump_buffer.h of the platform's folder says how it is made.
#include "guard_chain.h"
#include "jump_buffer.h"
#include "platform/platform.h"

namespace Console::Platform {
namespace {

struct Guard {
  Jump_Buffer Jump;
};

// Read by the fault handler: it only ever holds a guard whose frame is live.
Guard* volatile Active_Guard = nullptr;

}  // namespace

bool Run_Guarded(void (*Body)()) {
  Guard Frame;
  Guard* const Enclosing_Guard = Active_Guard;
  if (CONSOLE_SET_JUMP(Frame.Jump) != 0) {
    Active_Guard = Enclosing_Guard;
    Recover_From_Fault();
    return false;
  }
  Active_Guard = &Frame;
  try {
    Body();
  } catch (...) {
    Active_Guard = Enclosing_Guard;
    throw;
  }
  Active_Guard = Enclosing_Guard;
  return true;
}

bool Guard_Active() {
  return Active_Guard != nullptr;
}

void Leave_To_Guard() {
  CONSOLE_LONG_JUMP(Active_Guard->Jump);
}

}  // namespace Console::Platform
