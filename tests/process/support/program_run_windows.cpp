// Child processes for the tests of the real programs, on Windows: CreateProcess with the
// standard handles redirected to anonymous pipes, files or nothing. Line ends come back as
// the program's text mode wrote them, carriage return and line feed, and are handed to the
// tests as one line feed each.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>

#include "program_run.h"

namespace Test_Support {

// Leaves -1 behind, so a second call does nothing, and Read_Available and Write_Input take the
// stream as closed.
void Close_If_Open(int& Descriptor) {
  if (Descriptor >= 0) ::_close(Descriptor);
  Descriptor = -1;
}

namespace {

// Has to follow the failed call directly, since a later system call may replace the error number.
[[noreturn]] void Fail(const std::string& What) {
  throw std::runtime_error(What + ": error " + std::to_string(::GetLastError()));
}

// A command line that the C runtime of the child splits back into these arguments.
std::string Quoted(const std::string& Argument) {
  // An empty argument needs its quotes, or it would vanish from the command line. Backslashes
  // alone need none, because they are special only in front of a quote.
  if (!Argument.empty() && Argument.find_first_of(" \t\"") == std::string::npos) return Argument;
  std::string Result = "\"";
  std::size_t Backslashes = 0;
  for (const char Character : Argument) {
    if (Character == '\\') {
      ++Backslashes;
      continue;
    }
    // Backslashes are held back until the next character shows what they mean. Before a quote they
    // are doubled and one more escapes the quote: one backslash and a quote become three
    // backslashes and a quote. Before other characters they stay as they are.
    Result.append(Character == '"' ? 2 * Backslashes + 1 : Backslashes, '\\');
    Backslashes = 0;
    Result.push_back(Character);
  }
  Result.append(2 * Backslashes, '\\');
  Result.push_back('"');
  return Result;
}

// The parent's environment with the invocation's changes, as CreateProcess takes it.
std::string Environment_Block(const Invocation& Call) {
  std::map<std::string, std::string> Variables;
  if (char* Block = ::GetEnvironmentStringsA()) {
    // Each entry ends with a null character and an empty entry ends the block, so the step is the
    // length plus one.
    for (const char* Entry = Block; *Entry != '\0'; Entry += std::strlen(Entry) + 1) {
      const std::string Text = Entry;
      // The search starts at 1 because Windows keeps entries whose names begin with an equals
      // sign. "=C:=C:\work" splits at index 3 into the name "=C:" and the value "C:\work".
      const std::size_t Equals = Text.find('=', 1);
      if (Equals != std::string::npos) Variables[Text.substr(0, Equals)] = Text.substr(Equals + 1);
    }
    ::FreeEnvironmentStringsA(Block);
  }
  // Erased first and set afterwards, so a name in both lists ends up set.
  for (const auto& Name : Call.Unset_Environment) Variables.erase(Name);
  for (const auto& [Name, Value] : Call.Environment) Variables[Name] = Value;
  std::string Result;
  for (const auto& [Name, Value] : Variables) {
    Result.append(Name).append(1, '=').append(Value).append(1, '\0');
  }
  // The extra null character forms the empty entry that ends the block.
  Result.append(1, '\0');
  return Result;
}

// CreateProcess is called with inheritance on and passes on each handle marked this way. Only the
// child's own ends may be marked: a child holding the parent's end of its input pipe would never
// see that input end.
HANDLE Inheritable(HANDLE Handle) {
  if (!::SetHandleInformation(Handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT)) Fail("inherit");
  return Handle;
}

void Make_Pipe(HANDLE& Read_End, HANDLE& Write_End) {
  // FALSE makes both ends private to the parent; Inheritable then marks the one meant for the
  // child. The megabyte asked for as buffer lets a program write a good deal before anyone reads.
  SECURITY_ATTRIBUTES Attributes{sizeof Attributes, nullptr, FALSE};
  if (!::CreatePipe(&Read_End, &Write_End, &Attributes, 1 << 20)) Fail("pipe");
}

std::string Temporary_Name() {
  char Folder[MAX_PATH];
  char Name[MAX_PATH];
  // With 0 as its number, GetTempFileNameA picks an unused name and creates an empty file to hold
  // it.
  if (::GetTempPathA(MAX_PATH, Folder) == 0 || ::GetTempFileNameA(Folder, "prb", 0, Name) == 0) {
    Fail("temporary file");
  }
  return Name;
}

std::string Temporary_File_With(const std::string& Content) {
  std::string Name = Temporary_Name();
  // CREATE_ALWAYS, because Temporary_Name has already created the file. Sharing is 0, so the
  // handle must be closed before the file is opened again.
  HANDLE File = ::CreateFileA(Name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (File == INVALID_HANDLE_VALUE) Fail("create " + Name);
  DWORD Written = 0;
  if (!Content.empty() &&
      !::WriteFile(File, Content.data(), static_cast<DWORD>(Content.size()), &Written, nullptr)) {
    Fail("write " + Name);
  }
  ::CloseHandle(File);
  return Name;
}

// Sharing is wide on purpose: a file can be deleted by name while the child still has it open, as
// the constructor does with the input file.
HANDLE Open_Shared(const std::string& Name, DWORD Access, DWORD Flags = 0) {
  HANDLE File =
      ::CreateFileA(Name.c_str(), Access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | Flags, nullptr);
  if (File == INVALID_HANDLE_VALUE) Fail("open " + Name);
  return File;
}

// The descriptor takes over the handle, so closing it closes both and the caller must not call
// CloseHandle. Binary mode keeps carriage returns, which As_Written_In_Text_Mode has to see.
int Descriptor_Of(HANDLE Handle) {
  const int Descriptor = ::_open_osfhandle(reinterpret_cast<intptr_t>(Handle), _O_BINARY);
  if (Descriptor < 0) Fail("descriptor");
  return Descriptor;
}

HANDLE Handle_Of(int Descriptor) {
  // NOLINTNEXTLINE(performance-no-int-to-ptr): the C runtime's handle, as an integer
  return reinterpret_cast<HANDLE>(::_get_osfhandle(Descriptor));
}

// Reads what the pipe holds now; false once the writer has gone and nothing is left.
bool Read_Available(int& Descriptor, std::string& Into) {
  if (Descriptor < 0) return false;
  DWORD Available = 0;
  // Peeking returns at once where a read would wait for the program. It fails when the writer has
  // gone and the pipe is empty, and that counts as the end of the stream.
  if (!::PeekNamedPipe(Handle_Of(Descriptor), nullptr, 0, nullptr, &Available, nullptr)) {
    Close_If_Open(Descriptor);
    return false;
  }
  while (Available > 0) {
    char Buffer[65536];
    // No more is asked for than the peek reported, so the read does not block. With 100000 bytes
    // there, the reads ask for 65536 and then for up to 34464.
    const int Count =
        ::_read(Descriptor, Buffer, Available < sizeof Buffer ? Available : sizeof Buffer);
    if (Count <= 0) break;
    Into.append(Buffer, static_cast<std::size_t>(Count));
    Available -= static_cast<DWORD>(Count);
  }
  return true;
}

// The text as a test expects it: each carriage return and line feed as one line feed. A
// line feed without its carriage return is a program that wrote past its text mode.
std::string As_Written_In_Text_Mode(const std::string& Raw, const char* Stream) {
  std::string Text;
  for (std::size_t Index = 0; Index < Raw.size(); ++Index) {
    // Only a carriage return directly before a line feed is dropped. One that stands alone or ends
    // the text is kept, so stray ones show up in the comparison.
    if (Raw[Index] == '\r' && Index + 1 < Raw.size() && Raw[Index + 1] == '\n') continue;
    if (Raw[Index] == '\n' && (Index == 0 || Raw[Index - 1] != '\r')) {
      ADD_FAILURE() << Stream << " holds a line feed without its carriage return";
    }
    Text.push_back(Raw[Index]);
  }
  return Text;
}

}  // namespace

Child::Child(const Invocation& Call) {
  HANDLE Input_Read = nullptr, Input_Write = nullptr;
  HANDLE Output_Read = nullptr, Output_Write = nullptr;
  HANDLE Error_Read = nullptr, Error_Write = nullptr;
  Make_Pipe(Output_Read, Output_Write);
  Make_Pipe(Error_Read, Error_Write);

  // This value stays for Input_Kind::Closed and gives the program no usable standard input.
  HANDLE Child_Input = INVALID_HANDLE_VALUE;
  std::string Input_File;
  switch (Call.Input_As) {
    case Input_Kind::Regular_File:
      Input_File = Temporary_File_With(Call.Input);
      Child_Input = Inheritable(Open_Shared(Input_File, GENERIC_READ));
      break;
    case Input_Kind::Pipe:
      Make_Pipe(Input_Read, Input_Write);
      Child_Input = Inheritable(Input_Read);
      break;
    case Input_Kind::Directory: {
      char Folder[MAX_PATH];
      ::GetTempPathA(MAX_PATH, Folder);
      // CreateFileA opens a directory only with FILE_FLAG_BACKUP_SEMANTICS.
      Child_Input = Inheritable(Open_Shared(Folder, GENERIC_READ, FILE_FLAG_BACKUP_SEMANTICS));
      break;
    }
    case Input_Kind::Descriptor:
      // The child gets an inheritable duplicate, which is closed below, while the caller's
      // descriptor stays open and is not itself inherited. Both share one file position, which
      // lets Answers_File::Position see what the program read.
      if (!::DuplicateHandle(::GetCurrentProcess(), Handle_Of(Call.Input_Descriptor),
                             ::GetCurrentProcess(), &Child_Input, 0, TRUE, DUPLICATE_SAME_ACCESS)) {
        Fail("duplicate");
      }
      break;
    case Input_Kind::Closed:
      break;
  }
  const auto Output_Handle = [&](Output_Kind Kind, HANDLE Pipe_Write_End) -> HANDLE {
    switch (Kind) {
      case Output_Kind::Pipe:
      case Output_Kind::Reader_Gone:
        return Inheritable(Pipe_Write_End);
      case Output_Kind::Regular_File:
        Output_File_Name_ = Temporary_File_With("");
        return Inheritable(Open_Shared(Output_File_Name_, GENERIC_WRITE));
      case Output_Kind::Closed:
      case Output_Kind::Full:  // no full device on Windows: the tests that need one skip
        break;
    }
    return INVALID_HANDLE_VALUE;
  };
  HANDLE Child_Output = Output_Handle(Call.Output_As, Output_Write);
  HANDLE Child_Error = Output_Handle(Call.Error_As, Error_Write);
  const auto Close_Reading_End = [](HANDLE& End) {
    ::CloseHandle(End);
    End = nullptr;
  };
  // Closed before the program starts, so that its first write already fails. The null handle then
  // leaves Output_ at -1, which Finish takes as a stream that has ended.
  if (Call.Output_As == Output_Kind::Reader_Gone) Close_Reading_End(Output_Read);
  if (Call.Error_As == Output_Kind::Reader_Gone) Close_Reading_End(Error_Read);

  // The program's path is the first word because the child's runtime takes that word as argv[0].
  std::string Command_Line = Quoted(Call.Program);
  for (const auto& Argument : Call.Arguments) Command_Line.append(1, ' ').append(Quoted(Argument));
  std::string Environment = Environment_Block(Call);
  STARTUPINFOA Startup{};
  Startup.cb = sizeof Startup;
  // Without this flag the three handles below would be ignored.
  Startup.dwFlags = STARTF_USESTDHANDLES;
  Startup.hStdInput = Child_Input;
  Startup.hStdOutput = Child_Output;
  Startup.hStdError = Child_Error;
  PROCESS_INFORMATION Started{};
  if (!::CreateProcessA(Call.Program.c_str(), Command_Line.data(), nullptr, nullptr, TRUE, 0,
                        Environment.data(), nullptr, &Startup, &Started)) {
    Fail("start " + Call.Program);
  }
  ::CloseHandle(Started.hThread);
  Process_ = reinterpret_cast<Process_Handle>(Started.hProcess);

  // The parent's copies of the child's ends must go, or the pipes would not break when the program
  // ends and Finish would wait until its deadline. Child_Output and Child_Error may be these same
  // pipe ends, so they are not listed, which avoids closing one twice.
  for (HANDLE Used : {Child_Input, Output_Write, Error_Write}) {
    if (Used != nullptr && Used != INVALID_HANDLE_VALUE) ::CloseHandle(Used);
  }
  if (Call.Output_As == Output_Kind::Regular_File) ::CloseHandle(Child_Output);
  // The child may still be reading: the file goes when its last handle is closed, which the
  // shared-delete opening allows.
  if (!Input_File.empty()) ::DeleteFileA(Input_File.c_str());
  Input_ = Input_Write != nullptr ? Descriptor_Of(Input_Write) : -1;
  Output_ = Output_Read != nullptr ? Descriptor_Of(Output_Read) : -1;
  Error_ = Error_Read != nullptr ? Descriptor_Of(Error_Read) : -1;
}

Child::~Child() {
  Close_If_Open(Input_);
  Close_If_Open(Output_);
  Close_If_Open(Error_);
  // Finish leaves -1 once it has closed the handle. Otherwise the program is ended here, and the
  // wait is needed because TerminateProcess returns before the process is gone.
  if (Process_ != -1) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the handle kept as the portable number
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the handle kept as the portable number
    HANDLE Process = reinterpret_cast<HANDLE>(Process_);
    ::TerminateProcess(Process, 255);
    ::WaitForSingleObject(Process, INFINITE);
    ::CloseHandle(Process);
  }
  if (!Output_File_Name_.empty()) ::DeleteFileA(Output_File_Name_.c_str());
}

testing::AssertionResult Child::Wait_For_Output(const std::string& Text,
                                                std::chrono::milliseconds Timeout) {
  const auto Deadline = std::chrono::steady_clock::now() + Timeout;
  std::string Raw;
  for (;;) {
    if (!Read_Available(Output_, Raw)) {
      return Wait_Failed("the program's output ended", Text, Collected_.Output);
    }
    if (!Raw.empty()) {
      Raw_Output_ += Raw;
      Raw.clear();
      // All raw output is converted anew each time, since a line end can be split between two
      // reads. After "5\r" and then "\n", converting the pieces singly would keep the carriage
      // return and report a bare line feed.
      Collected_.Output = As_Written_In_Text_Mode(Raw_Output_, "standard output");
    }
    // The text is checked before the clock, so output that is already there counts even with a
    // Timeout of zero.
    if (Collected_.Output.ends_with(Text)) return testing::AssertionSuccess();
    if (std::chrono::steady_clock::now() > Deadline) {
      return Wait_Failed("the time ran out", Text, Collected_.Output);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

bool Child::Wait_Until_Blocked(std::chrono::milliseconds) {
  return false;  // POSIX only: the tests that need it skip on Windows
}

bool Child::Wait_Until_Blocked_Writing(std::chrono::milliseconds) {
  return false;
}

void Child::Write_Input(const std::string& Text) {
  if (Input_ < 0) return;
  std::size_t Written = 0;
  while (Written < Text.size()) {
    // This write waits while the input pipe is full, and no output is read meanwhile. The large
    // pipe buffers are what keeps the two sides from waiting for each other.
    const int Count =
        ::_write(Input_, Text.data() + Written, static_cast<unsigned int>(Text.size() - Written));
    if (Count <= 0) return;  // the program has stopped reading
    Written += static_cast<std::size_t>(Count);
  }
}

Outcome Child::Finish() {
  Close_Input();
  std::string Raw_Error;
  // The 60 seconds cover the whole reading of both streams, however steadily the program writes.
  const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // NOLINTNEXTLINE(performance-no-int-to-ptr): the handle kept as the portable number
  HANDLE Process = reinterpret_cast<HANDLE>(Process_);
  for (;;) {
    // Both results are taken before they are tested, so each round drains both pipes; a joined
    // condition could skip one and leave the program stuck on it.
    const bool Output_Open = Read_Available(Output_, Raw_Output_);
    const bool Error_Open = Read_Available(Error_, Raw_Error);
    if (!Output_Open && !Error_Open) break;
    if (std::chrono::steady_clock::now() > Deadline)
      throw std::runtime_error("program did not finish");
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ::WaitForSingleObject(Process, INFINITE);
  // A program may close its streams before it ends, hence the wait above: for a running process
  // the exit code would read STILL_ACTIVE.
  DWORD Status = 0;
  ::GetExitCodeProcess(Process, &Status);
  ::CloseHandle(Process);
  Process_ = -1;
  // The unsigned code becomes a signed int, so an access violation, 0xC0000005, shows as
  // -1073741819.
  Collected_.Exit_Status = static_cast<int>(Status);
  if (!Output_File_Name_.empty()) {
    int File = Descriptor_Of(Open_Shared(Output_File_Name_, GENERIC_READ));
    char Buffer[65536];
    for (int Count; (Count = ::_read(File, Buffer, sizeof Buffer)) > 0;) {
      Raw_Output_.append(Buffer, static_cast<std::size_t>(Count));
    }
    Close_If_Open(File);
  }
  // Converted from the complete raw bytes, including those Wait_For_Output gathered earlier and
  // those of an output file.
  Collected_.Output = As_Written_In_Text_Mode(Raw_Output_, "standard output");
  Collected_.Error = As_Written_In_Text_Mode(Raw_Error, "standard error");
  return Collected_;
}

Outcome Run_To_End(const Invocation& Call) {
  Child Running(Call);
  if (Call.Input_As == Input_Kind::Pipe) Running.Write_Input(Call.Input);
  return Running.Finish();
}

Answers_File::Answers_File(const std::string& Content, Input_Kind As) {
  if (As == Input_Kind::Pipe) {
    HANDLE Read_End = nullptr;
    HANDLE Write_End = nullptr;
    // Room for all of it, so that the write does not wait for a reader.
    if (!::CreatePipe(&Read_End, &Write_End, nullptr, static_cast<DWORD>(Content.size() + 4096))) {
      Fail("pipe");
    }
    DWORD Written = 0;
    if (!::WriteFile(Write_End, Content.data(), static_cast<DWORD>(Content.size()), &Written,
                     nullptr) ||
        Written != Content.size()) {
      Fail("write");
    }
    ::CloseHandle(Write_End);
    // The writing end is already closed, so a reader finds end of file after the content.
    Descriptor_ = Descriptor_Of(Read_End);
    return;
  }
  const std::string Name = Temporary_File_With(Content);
  // The file deletes itself when the last handle to it closes, duplicates given to a program
  // included, so the destructor only closes the descriptor.
  HANDLE File = ::CreateFileA(Name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (File == INVALID_HANDLE_VALUE) Fail("open " + Name);
  Descriptor_ = Descriptor_Of(File);
}

Answers_File::~Answers_File() {
  Close_If_Open(Descriptor_);
}

long long Answers_File::Position() const {
  return static_cast<long long>(::_lseeki64(Descriptor_, 0, SEEK_CUR));
}

}  // namespace Test_Support
