// The tests that are POSIX only by nature, named here on Windows so that CTest shows each as
// skipped, with the reason. Windows counterparts, where one exists, are named in the reason.
#include <gtest/gtest.h>

namespace {

// Each use expands to a whole test whose body does nothing but skip, so a row needs no semicolon
// and no code of its own. The suite and the name are pasted into a class name, so both must be
// plain identifiers and a pair may stand here only once. The reason is streamed after a fixed
// prefix: the row with No_Full_Device skips with "POSIX only: /dev/full; Windows has no full
// device, ...".
#define POSIX_ONLY(Suite, Name, Reason)         \
  TEST(Suite, Name) {                           \
    GTEST_SKIP() << "POSIX only: " << (Reason); \
  }

constexpr const char* No_Terminal =
    "a pseudo-terminal; Windows consoles cannot be driven from a test under wine";
// The constant shares its name with the suite Signals without a clash, because the macro uses the
// suite only as text and the reason as a value. The Windows test is named inside a string here and
// in two reasons below, where the compiler cannot check it: if that test is renamed, all three
// must follow.
constexpr const char* Signals =
    "signals and their codes; Windows raises structured exceptions instead, tested by "
    "Fault_Codes.Each_Code_Raised_Gives_Its_Report";
constexpr const char* No_Mask = "a signal mask inherited through exec; Windows has none";
constexpr const char* No_Non_Blocking =
    "a pipe left non-blocking; the pipes of Windows programs always block";
// Also the reason for rows whose names mention no limit, such as the run whose closing always
// fails. The row about a size-limit signal from outside takes Signals instead, since there the
// signal matters.
constexpr const char* No_Size_Limit = "a file-size limit (ulimit -f); Windows has none";
constexpr const char* No_Full_Device =
    "/dev/full; Windows has no full device, and a full disk is out of reach of a test";
// Kept apart from Signals for the one row of that suite whose fault comes from a tracer.
constexpr const char* No_Debugger_Fault =
    "a fault delivered by a debugger through ptrace; Windows programs get theirs raised by "
    "Fault_Codes.Each_Code_Raised_Gives_Its_Report";

constexpr const char* No_Single_Step =
    "a program single-stepped under ptrace, x86-64 Linux only; Windows programs get their faults "
    "raised by Fault_Codes.Each_Code_Raised_Gives_Its_Report";

// The rows repeat suite and test names by hand: the two Short_Write rows are the tests of
// short_write_test.cpp. Nothing ties the two together when compiling, so a test renamed there
// needs the same change here. A reason that fits one row only, or differs in detail, is written in
// the row as a literal.
POSIX_ONLY(Fault_Sweep, Every_Instruction_Ends_With_Status_1_And_A_Report, No_Single_Step)
POSIX_ONLY(Fault_Sweep, A_Fault_Between_A_Faulted_Step_And_Its_Report_Ends_The_Run_At_Once,
           No_Single_Step)
POSIX_ONLY(Short_Write, The_Rest_Follows_Whatever_Part_The_Stream_Took,
           "a write cut short under ptrace, x86-64 Linux only")
POSIX_ONLY(Short_Write, A_Report_Is_One_Write_Request,
           "system calls counted under ptrace, x86-64 Linux only")
POSIX_ONLY(System_Calls, Input_Is_Given_Back_Once_To_A_File_And_Never_To_A_Pipe,
           "system calls counted under ptrace, x86-64 Linux only")
POSIX_ONLY(Terminal, Dispatch_Probe_Shows_The_Worked_Example, No_Terminal)
POSIX_ONLY(Terminal, Shift_Probe_Shows_The_Worked_Example, No_Terminal)
POSIX_ONLY(Terminal, Each_Manual_Page_Shows_The_Screen_Of_Its_Dialogue, No_Terminal)
POSIX_ONLY(Terminal, A_Typed_Literal_Is_Taken_At_The_Second_End_Of_Input_Key, No_Terminal)
POSIX_ONLY(Signals, Each_Signal_Code_Stands_For_Its_Row, Signals)
POSIX_ONLY(Signals, Signals_From_Other_Processes_Take_The_Default_Action, Signals)
POSIX_ONLY(Signals, A_Fault_Injected_From_Outside_Is_Reported, No_Debugger_Fault)
POSIX_ONLY(Signals, Terminate_Aborts_Without_A_Message, Signals)
POSIX_ONLY(Signals, A_Broken_Pipe_Or_Size_Limit_Signal_From_Outside_Does_Nothing, Signals)
POSIX_ONLY(Inherited_State, Blocked_Fault_Signals_Still_Reach_The_Handler, No_Mask)
POSIX_ONLY(Inherited_State, A_Fault_Reaches_Either_Program_Despite_A_Blocked_Mask, No_Mask)
POSIX_ONLY(Inherited_State, A_Non_Blocking_Input_Waits_For_Each_Answer, No_Non_Blocking)
POSIX_ONLY(Inherited_State, A_Non_Blocking_Output_Waits_For_A_Slow_Reader, No_Non_Blocking)
POSIX_ONLY(Inherited_State, A_Long_Text_Reaches_A_Non_Blocking_Output_Whole_Through_Interruptions,
           No_Non_Blocking)
POSIX_ONLY(Inherited_State, Other_Blocked_Signals_Stay_Blocked, No_Mask)
POSIX_ONLY(Inherited_State, A_Failed_Wait_For_A_Non_Blocking_Output_Is_A_Failed_Write,
           No_Non_Blocking)
POSIX_ONLY(Inherited_State, A_Failed_Wait_For_A_Non_Blocking_Input_Is_A_Failed_Read,
           No_Non_Blocking)
POSIX_ONLY(Inherited_State, A_File_Size_Limit_Is_A_Failed_Write, No_Size_Limit)
POSIX_ONLY(Inherited_State, A_Failed_Write_Is_Reported_By_What_Its_Line_Holds, No_Size_Limit)
POSIX_ONLY(Inherited_State, Programs_Sharing_Standard_Error_Keep_Their_Reports_Whole,
           "programs started side by side on one standard error by a POSIX shell; the report's "
           "single write request is the same code on Windows")
POSIX_ONLY(Inherited_State, A_Run_Whose_Closing_Always_Fails_Still_Gives_Back_Its_Input,
           No_Size_Limit)
POSIX_ONLY(Inherited_State, A_Full_Device_Fails_The_Writes, No_Full_Device)

}  // namespace
