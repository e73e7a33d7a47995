// The platform layer on Windows: standard streams through the C runtime's descriptors (so
// that its text mode turns a carriage return and line feed into one line feed, and back),
// the C heap, and faults arriving as structured exceptions that nothing handled.
//
// Conditions of the Linux layer that have no counterpart here, so nothing is done for them:
// a signal mask inherited from the parent, a standard stream left non-blocking (anonymous
// pipes and consoles block), a file-size limit and the signals of a broken pipe or a size
// limit (the write itself fails).
//
// Fault safety: `On_Fault_First` and `On_Unhandled_Exception` run inside the exception
// dispatch and only redirect the thread to the fault stack. What runs there (the fault
// callback, the fault table, the failure record, `Leave_To_Guard`) touches only static data,
// never allocates, locks or throws, and leaves by a register-only jump to the guarded frame.
// The redirection writes the stack and instruction pointers of the context, of x86-64 or of
// i386: this layer is for those two processors.
#include <float.h>
#include <io.h>
#include <malloc.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fault_stack_entry.h"
#include "guard_chain.h"
#include "platform/platform.h"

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

// Room that Windows keeps on the stack for the handlers after a stack overflow. Wine records
// the guarantee but does not honour it: the vectored handler below needs almost none.
constexpr ULONG Fault_Stack_Guarantee = 64 * 1024;

// The fault callback runs here, never on the stack that faulted: after a stack overflow that
// stack has a page or so left, not enough for the translation and the jump out. Static, so
// that it never comes from the heap.
alignas(16) unsigned char Fault_Stack[64 * 1024];
static_assert(sizeof Fault_Stack % 16 == 0, "the top of the fault stack is a multiple of 16");
Fault_Report Pending_Fault{0, 0, false};
// Set from the redirection to the fault stack until the callback has left it. A fault in
// between is a fault of the handling itself: resuming at the top of the fault stack would
// run over the frames still live there, and the handling would only fault again.
volatile bool Fault_Stack_In_Use = false;

Fault_Report Fault_Report_Of(const EXCEPTION_RECORD& Record) {
  Fault_Report Fault{static_cast<std::uint32_t>(Record.ExceptionCode), 0, Guard_Active()};
  if (Record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION && Record.NumberParameters >= 2) {
    Fault.Data_Address = static_cast<std::uintptr_t>(Record.ExceptionInformation[1]);
  }
  return Fault;
}

[[noreturn]] void Run_Callback_On_Fault_Stack() {
  Fault_Callback_Installed(Pending_Fault);
  std::abort();  // not reached: the callback leaves through Leave_To_Guard or ends the process
}

// Ends the dispatch of the exception by resuming the thread on the fault stack, in
// `Run_Callback_On_Fault_Stack`, as if that had been called there. Returning
// EXCEPTION_CONTINUE_EXECUTION with a changed context is the documented way for a vectored
// handler or an unhandled-exception filter to choose where the thread goes on: Windows then
// finishes the dispatch itself (NtContinue), so no dispatcher frame is abandoned half-way,
// and the fault stack is the only stack the callback touches. The callback leaves with a
// jump that restores registers only (jump_buffer.h): nothing walks the fault stack back.
LONG Resume_On_Fault_Stack(EXCEPTION_POINTERS* Exception) {
  Fault_Stack_In_Use = true;
  Pending_Fault = Fault_Report_Of(*Exception->ExceptionRecord);
  CONTEXT& Context = *Exception->ContextRecord;
  const auto Top = reinterpret_cast<std::uintptr_t>(Fault_Stack + sizeof Fault_Stack);
#if defined(__x86_64__)
  Context.Rsp = static_cast<DWORD64>(X86_64_Entry_Stack_Pointer(Top));
  Context.Rip = reinterpret_cast<DWORD64>(&Run_Callback_On_Fault_Stack);
#elif defined(__i386__)
  Context.Esp = static_cast<DWORD>(I386_Entry_Stack_Pointer(Top));
  Context.Eip = reinterpret_cast<DWORD>(&Run_Callback_On_Fault_Stack);
#else
#error "the fault stack's entry is written for x86-64 and i386 contexts"
#endif
  return EXCEPTION_CONTINUE_EXECUTION;
}

// Whether the vectored handler below takes a fault first, before any frame handler:
// - a stack overflow: the frame-based search and the unhandled-exception filter would need
//   more stack than the overflow leaves (on Wine, which keeps no guarantee, they overflow
//   again and the process ends without a word);
// - the four codes that the start-up code of the MinGW C runtime catches around `main` and
//   resumes as if nothing had happened (its _gnu_exception_handler), so that they would never
//   reach the unhandled-exception filter.
// Nothing in the programs handles any of these, so taking them first changes no outcome. An
// access violation is left to the frame handlers: system code may probe memory under a
// handler of its own.
bool Taken_First(DWORD Code) {
  switch (Code) {
    case EXCEPTION_STACK_OVERFLOW:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_FLT_STACK_CHECK:
    case EXCEPTION_INT_OVERFLOW:
      return true;
    default:
      return false;
  }
}

LONG WINAPI On_Fault_First(EXCEPTION_POINTERS* Exception) {
  const DWORD Code = Exception->ExceptionRecord->ExceptionCode;
  // A fault on the fault stack finds no frame handler: it is taken here, first for every
  // exception, whatever its code.
  if (Fault_Stack_In_Use) Exit_Immediately(1);
  if (!Taken_First(Code)) return EXCEPTION_CONTINUE_SEARCH;
  return Resume_On_Fault_Stack(Exception);
}

// Every other fault, once nothing else has handled it.
LONG WINAPI On_Unhandled_Exception(EXCEPTION_POINTERS* Exception) {
  return Resume_On_Fault_Stack(Exception);
}

// Where standard input stood before its last read, and how many characters that read
// delivered, for giving back what was not used. Text mode delivers each carriage return
// and line feed pair as one line feed, so the position is found by walking the raw bytes.
__int64 Input_Position_Before_Read = -1;
std::size_t Input_Delivered = 0;

// The most characters one read asks for: as many as the reader's buffer holds, so that the
// raw bytes of what the reader used of one read fit in the buffer of one walk.
constexpr unsigned int Read_Request_Limit = 4096;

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
  // The block starts at the first multiple of the alignment past the header's room, which
  // `Extra` leaves even when the room ends on one. The pointer moves forward from the block,
  // so that it stays derived from it.
  unsigned char* const First = static_cast<unsigned char*>(Original) + sizeof(Aligned_Header);
  const std::size_t Misalignment = reinterpret_cast<std::uintptr_t>(First) & (Alignment - 1);
  unsigned char* const Aligned = First + (Alignment - Misalignment);
  reinterpret_cast<Aligned_Header*>(Aligned)[-1].Original = Original;
  return Aligned;
}

void* Original_Of(void* Block) {
  return static_cast<Aligned_Header*>(Block)[-1].Original;
}

}  // namespace

long Read(Standard_Stream Stream, unsigned char* Buffer, std::size_t Capacity) {
  const int Descriptor = Descriptor_Of(Stream);
  const unsigned int Request =
      Capacity > Read_Request_Limit ? Read_Request_Limit : static_cast<unsigned int>(Capacity);
  if (Stream == Standard_Stream::Input) Input_Position_Before_Read = ::_telli64(Descriptor);
  const int Count = ::_read(Descriptor, Buffer, Request);
  if (Stream == Standard_Stream::Input)
    Input_Delivered = Count > 0 ? static_cast<std::size_t>(Count) : 0;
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
  // The C runtime hands a descriptor's handle out as an integer.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  const HANDLE Handle = reinterpret_cast<HANDLE>(::_get_osfhandle(Descriptor_Of(Stream)));
  return Handle != INVALID_HANDLE_VALUE && ::GetFileType(Handle) == FILE_TYPE_DISK;
}

void Give_Back_Input(std::size_t Unread) {
  if (Unread == 0 || Unread > Input_Delivered || Input_Position_Before_Read < 0) return;
  if (::_lseeki64(0, Input_Position_Before_Read, SEEK_SET) < 0) return;
  // The raw bytes of the last read, walked for as many characters as the reader used: at
  // most one byte fewer than the read asked for, since text mode takes one byte more only for
  // a line end of two at the end, and at least the last character is given back. A failed
  // read counts none (ReadFile sets the count first), and the file is left at the start of
  // the last read. The bounds matter only to a file changed since that read.
  unsigned char Raw[Read_Request_Limit - 1];
  DWORD Raw_Count = 0;
  // NOLINTNEXTLINE(performance-no-int-to-ptr): the C runtime's handle, as an integer
  const HANDLE Handle = reinterpret_cast<HANDLE>(::_get_osfhandle(0));
  (void)::ReadFile(Handle, Raw, sizeof Raw, &Raw_Count, nullptr);
  DWORD Used_Bytes = 0;
  for (std::size_t Used = Input_Delivered - Unread; Used != 0 && Used_Bytes < Raw_Count; --Used) {
    const bool Line_End_Pair =
        Raw[Used_Bytes] == '\r' && Used_Bytes + 1 < Raw_Count && Raw[Used_Bytes + 1] == '\n';
    Used_Bytes += Line_End_Pair ? 2 : 1;
  }
  (void)::_lseeki64(0, Input_Position_Before_Read + Used_Bytes, SEEK_SET);
}

// Windows has no signal for a broken pipe or a size limit: the write itself fails.
bool Keep_Write_Failures_From_Ending_Process() {
  return true;  // a write fails by itself here
}

void Reset_Floating_Point() {
  ::_fpreset();
  unsigned int Control = 0;
  ::_controlfp_s(&Control, _MCW_EM, _MCW_EM);
}

const char* Environment_Value(const char* Name) {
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

bool Install_Fault_Hook(Fault_Callback Callback) {
  Fault_Callback_Installed = Callback;
  // Only a request: the fault stack serves where the guarantee is not honoured (Wine).
  ULONG Guarantee = Fault_Stack_Guarantee;
  (void)::SetThreadStackGuarantee(&Guarantee);
  const bool Installed = ::AddVectoredExceptionHandler(1, &On_Fault_First) != nullptr;
  (void)::SetUnhandledExceptionFilter(&On_Unhandled_Exception);
  return Installed;
}

// Asked, not read: a fault on the fault stack could not be dispatched, since Windows finds
// no frame of the thread's own stack there.
Readability Query_Readability(std::uintptr_t Address) {
  MEMORY_BASIC_INFORMATION Region;
  // The address comes from the fault itself: there is no pointer to derive it from.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  if (::VirtualQuery(reinterpret_cast<const void*>(Address), &Region, sizeof Region) == 0) {
    return Readability::Unreadable;
  }
  constexpr DWORD Readable_Protections = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY |
                                         PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE |
                                         PAGE_EXECUTE_WRITECOPY;
  const bool Readable = Region.State == MEM_COMMIT &&
                        (Region.Protect & Readable_Protections) != 0 &&
                        (Region.Protect & (PAGE_GUARD | PAGE_NOACCESS)) == 0;
  return Readable ? Readability::Readable : Readability::Unreadable;
}

void Recover_From_Fault() {
  Fault_Stack_In_Use = false;
  // The guard page that an overflow used up is put back for the rest of the run: without it,
  // a second overflow would end the process without a word. Only after an overflow, as the
  // C runtime asks: the reset guards the page below where the stack now stands.
  if (Pending_Fault.Code == EXCEPTION_STACK_OVERFLOW) ::_resetstkoflw();
}

void Exit_Process(int Status) {
  std::exit(Status);
}

void Exit_Immediately(int Status) {
  std::_Exit(Status);
}

}  // namespace Console::Platform
