#!/usr/bin/env bash
# The Windows zip as a user gets it: unpacked, it holds the licence, a README whose every link
# leads to a file inside it, a manual page of each program as text, and programs without
# debugging information; under wine the programs answer a dialogue and report a failure; and
# the library's guide's program, built from the unpacked zip with mingw-w64 through its CMake
# package and through its pkg-config file, runs alone in a folder with no DLL beside it.
# Usage: zip_test.sh ZIP TRIPLET [--32-bit]   (TRIPLET: x86_64-w64-mingw32 or i686-w64-mingw32)
set -euo pipefail
zip=$(realpath "$1")
triplet=$2
wine_options=("${@:3}")
here=$(cd "$(dirname "$0")" && pwd)
sources=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "$(basename "$zip"): $*" >&2
  exit 1
}
under_wine() { "$here/run_under_wine.sh" "${wine_options[@]}" "$@"; }

unzip -q "$zip" -d "$work/unpacked"
top=$(echo "$work"/unpacked/*)
[ -d "$top" ] || fail "no single folder at the top"

[ -s "$top/LICENSE" ] || fail "no licence"
links=$(grep -o -E '\]\([^)#]+' "$top/README.md" | sed 's/^](//')
[ -n "$links" ] || fail "the README links nothing"
for link in $links; do
  [ -f "$top/$link" ] || fail "the README's link $link leads nowhere in the zip"
done
for page in dispatch_probe shift_probe; do
  grep -q -E "^ +${page} +- " "$top/man/${page}.txt" || fail "no rendered manual page of ${page}"
done
for program in dispatch_probe shift_probe; do
  if "${triplet}-objdump" -h "$top/bin/${program}.exe" | grep -q -F ' .debug_'; then
    fail "${program}.exe carries debugging information"
  fi
done

# expect PROGRAM INPUT STATUS OUTPUT ERROR: a run under wine, line ends as Windows writes them.
expect() {
  local status=0 output error
  output=$(printf '%b' "$2" | under_wine "$1" 2>"$work/error" | tr -d '\r'; exit "${PIPESTATUS[1]}") ||
    status=$?
  error=$(tr -d '\r' <"$work/error")
  [ "$status" = "$3" ] && [ "$output" = "$4" ] && [ "$error" = "$5" ] ||
    fail "$1: status $status, output [$output], error [$error]"
}
expect "$top/bin/dispatch_probe.exe" '3 6\r\n9\r\n' 0 \
  "Enter First Integer Value:  
Enter Second Integer Value:  Concrete = D1;  Classwide = D2
Enter First Integer Value:  " ""
expect "$top/bin/shift_probe.exe" '4294967296\r\n' 1 "Enter a Positive value (Zero to Quit): " \
  "
raised CORE.IO_EXCEPTIONS.DATA_ERROR : number_get.cpp:57 instantiated at shift_probe.cpp:16"

# The guide's program, built as docs/library.md shows for Windows; each copy is run alone in
# a folder of its own.
program=$sources/tests/consumer/echo_number.cpp
mkdir -p "$work/project" "$work/alone-cmake" "$work/alone-pkg-config"
cp "$program" "$work/project/my_program.cpp"
cat >"$work/project/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(my_program LANGUAGES CXX)
find_package(Console 1.0 CONFIG REQUIRED)
add_executable(my_program my_program.cpp)
target_link_libraries(my_program PRIVATE Console::console Console::heap_hooks)
CMAKE
cmake -S "$work/project" -B "$work/project/build" -G Ninja -D CMAKE_SYSTEM_NAME=Windows \
  -D CMAKE_CXX_COMPILER="${triplet}-g++-posix" -D CMAKE_PREFIX_PATH="$top" >"$work/log" 2>&1 ||
  { cat "$work/log"; fail "the guide's CMake project does not configure"; }
cmake --build "$work/project/build" >"$work/log" 2>&1 ||
  { cat "$work/log"; fail "the guide's CMake project does not build"; }
cp "$work/project/build/my_program.exe" "$work/alone-cmake/"

export PKG_CONFIG_PATH="$top/lib/pkgconfig"
# shellcheck disable=SC2046 # the flags are words of their own
"${triplet}-g++-posix" -std=c++20 $(pkg-config --cflags console) "$program" \
  $(pkg-config --variable=heap_hooks console) $(pkg-config --libs console) \
  -o "$work/alone-pkg-config/my_program.exe"

for alone in "$work/alone-cmake" "$work/alone-pkg-config"; do
  [ "$(ls "$alone")" = my_program.exe ] || fail "more than the program in $alone"
  expect "$alone/my_program.exe" '-42\r\n' 0 "Number: 
You typed -42" ""
done
echo "$(basename "$zip"): licence, links, manual pages, stripped programs, dialogues, the guide's program"
