// Throughput of the console's hot paths: reading literals from a buffered stream, and
// building images. Run by hand; nothing here is a pass-or-fail test.
#include <benchmark/benchmark.h>
#include <console/number_io.h>

#include <string>

#include "input/number_get.h"
#include "output/unsigned_image.h"
#include "support/string_source.h"

namespace {

constinit const Console::Number_IO<Console::Unsigned_32> Unsigned_IO;

void Read_Literals(benchmark::State& State, const std::string& Literal) {
  std::string Input;
  constexpr int Literals_Per_Pass = 10'000;
  for (int Count = 0; Count < Literals_Per_Pass; ++Count) Input += Literal + "\n";
  for (auto _ : State) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop's own idiom
    Test_Support::String_Input Pass(Input);
    Console::Unsigned_32 Item = 0;
    for (int Count = 0; Count < Literals_Per_Pass; ++Count) {
      Console::Get_Number(Pass.File, Item, Unsigned_IO.Declared_At());
      benchmark::DoNotOptimize(Item);
    }
  }
  State.SetItemsProcessed(State.iterations() * Literals_Per_Pass);
  State.SetBytesProcessed(State.iterations() * static_cast<std::int64_t>(Input.size()));
}
BENCHMARK_CAPTURE(Read_Literals, decimal, std::string("4294967295"));
BENCHMARK_CAPTURE(Read_Literals, based_with_exponent, std::string("16#F_F#E2"));

void Build_Images(benchmark::State& State) {
  char Image[Console::Max_Image_Length];
  Console::Unsigned_32 Item = 0;
  for (auto _ : State) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop's own idiom
    benchmark::DoNotOptimize(
        Console::Build_Unsigned_Image(Item, 11, static_cast<int>(State.range(0)), Image));
    Item += 2654435761u;
  }
  State.SetItemsProcessed(State.iterations());
}
BENCHMARK(Build_Images)->Arg(10)->Arg(2)->Arg(16);

}  // namespace

BENCHMARK_MAIN();
