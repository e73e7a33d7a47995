// The platform layer on Windows: standard streams through the C runtime's descriptors (so
// that its text mode turns a carriage return and line feed into one line feed, and back),
// the C heap, and faults arriving as structured exceptions that nothing handled.
//
// Fault safety: `On_Unhandled_Exception` and everything it calls (the fault callback, the
// fault table, the failure record, `Leave_To_Guard`) runs inside an exception filter. It
// touches only static data, never allocates, locks or throws, and leaves by longjmp to the
// guarded frame.
#include <float.h>
#include <io.h>
#include <malloc.h>
#include <windows.h>

#include <csetjmp>
#include <cstdint>
#include <cstdlib>

#include "platform.h"

namespace Console::Platform {
namespace {

int Descriptor_Of(Standard_Stream Stream) {
  switch (Stream) {
    case Standard_Stream::Input:
      return 0;
    case Standard_Stream::Output:
      return 1;
    case Standard_Stream::Error:
      return 2;
  }
  return -1;
}

Fault_Callback Fault_Callback_Installed = nullptr;
std::jmp_buf* Active_Guard = nullptr;
bool Stack_Overflowed = false;

// Room that Windows keeps on the stack for the filter after a stack overflow.
constexpr ULONG Fault_Stack_Guarantee = 64 * 1024;

LONG WINAPI On_Unhandled_Exception(EXCEPTION_POINTERS* Exception) {
  const EXCEPTION_RECORD& Record = *Exception->ExceptionRecord;
  Fault_Report Fault{static_cast<std::uint32_t>(Record.ExceptionCode), 0};
  if (Record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION && Record.NumberParameters >= 2) {
    Fault.Data_Address = static_cast<std::uintptr_t>(Record.ExceptionInformation[1]);
  }
  if (Record.ExceptionCode == EXCEPTION_STACK_OVERFLOW) Stack_Overflowed = true;
  Fault_Callback_Installed(Fault);
  return EXCEPTION_CONTINUE_SEARCH;
}

// Blocks aligned above the heap's own alignment keep the address of the block they were
// cut from just in front of them.
struct Aligned_Header {
  void* Original;
};

void* Take_Aligned(std::size_t Size, std::size_t Alignment) {
  const std::size_t Extra = Alignment + sizeof(Aligned_Header);
  if (Size > SIZE_MAX - Extra) return nullptr;
  void* Original = std::malloc(Size + Extra);
  if (Original == nullptr) return nullptr;
  const std::uintptr_t First = reinterpret_cast<std::uintptr_t>(Original) + sizeof(Aligned_Header);
  const std::uintptr_t Aligned =
      (First + Alignment - 1) & ~(static_cast<std::uintptr_t>(Alignment) - 1);
  reinterpret_cast<Aligned_Header*>(Aligned)[-1].Original = Original;
  return reinterpret_cast<void*>(Aligned);
}

void* Original_Of(void* Block) {
  return static_cast<Aligned_Header*>(Block)[-1].Original;
}

}  // namespace

long Read(Standard_Stream Stream, unsigned char* Buffer, std::size_t Capacity) {
  const unsigned int Request =
      Capacity > 0x7FFF'FFFF ? 0x7FFF'FFFFu : static_cast<unsigned int>(Capacity);
  const int Count = ::_read(Descriptor_Of(Stream), Buffer, Request);
  return Count < 0 ? Read_Failed : static_cast<long>(Count);
}

bool Write(Standard_Stream Stream, const char* Data, std::size_t Length) {
  while (Length != 0) {
    const unsigned int Request =
        Length > 0x7FFF'FFFF ? 0x7FFF'FFFFu : static_cast<unsigned int>(Length);
    const int Count = ::_write(Descriptor_Of(Stream), Data, Request);
    if (Count <= 0) return false;
    Data += Count;
    Length -= static_cast<std::size_t>(Count);
  }
  return true;
}

bool Is_Regular_File(Standard_Stream Stream) {
  const HANDLE Handle = reinterpret_cast<HANDLE>(::_get_osfhandle(Descriptor_Of(Stream)));
  return Handle != INVALID_HANDLE_VALUE && ::GetFileType(Handle) == FILE_TYPE_DISK;
}

// Windows has no signal for a broken pipe: the write itself fails.
void Keep_Broken_Pipes_From_Ending_Process() {}

void Reset_Floating_Point() {
  ::_fpreset();
  unsigned int Control = 0;
  ::_controlfp_s(&Control, _MCW_EM, _MCW_EM);
}

const char* Environment_Value(const char* Name) {
#ifdef _MSC_VER
#pragma warning(suppress : 4996)  // getenv is what atoi-style reading of one variable needs
#endif
  return std::getenv(Name);
}

void* Heap_Take(std::size_t Size, std::size_t Alignment) {
  return Alignment == 0 ? std::malloc(Size) : Take_Aligned(Size, Alignment);
}

std::size_t Heap_Usable_Size(void* Block, std::size_t Alignment) {
  if (Alignment == 0) return ::_msize(Block);
  void* Original = Original_Of(Block);
  const std::size_t Offset =
      static_cast<std::size_t>(static_cast<char*>(Block) - static_cast<char*>(Original));
  return ::_msize(Original) - Offset;
}

void Heap_Release(void* Block, std::size_t Alignment) {
  std::free(Alignment == 0 ? Block : Original_Of(Block));
}

void Install_Fault_Hook(Fault_Callback Callback) {
  Fault_Callback_Installed = Callback;
  ULONG Guarantee = Fault_Stack_Guarantee;
  ::SetThreadStackGuarantee(&Guarantee);
  ::SetUnhandledExceptionFilter(&On_Unhandled_Exception);
}

bool Run_Guarded(void (*Body)()) {
  std::jmp_buf Guard;
  std::jmp_buf* const Enclosing_Guard = Active_Guard;
  if (setjmp(Guard) != 0) {
    Active_Guard = Enclosing_Guard;
    // The guard page that the overflow used up is put back for the rest of the run.
    if (Stack_Overflowed) ::_resetstkoflw();
    Stack_Overflowed = false;
    return false;
  }
  Active_Guard = &Guard;
  try {
    Body();
  } catch (...) {
    Active_Guard = Enclosing_Guard;
    throw;
  }
  Active_Guard = Enclosing_Guard;
  return true;
}

void Leave_To_Guard() {
  std::longjmp(*Active_Guard, 1);
}

void Exit_Process(int Status) {
  std::exit(Status);
}

}  // namespace Console::Platform
