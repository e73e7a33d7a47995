// The C++ terminate handler of a program on the runtime.
#pragma once

namespace Console {

/// What `std::terminate` calls. Nothing in the runtime lets a C++ exception reach
/// `std::terminate`, so this only ever ends a broken program: it aborts, as the default
/// handler does, without the default's message.
[[noreturn]] void Terminate_Program() noexcept;

}  // namespace Console
