#!/usr/bin/env bash
# The Windows zip as a user gets it: unpacked, it holds the licence, a README whose every link
# leads to a file inside it, a manual page of each program as text, and programs without
# debugging information; under wine the programs answer a dialogue and report a failure; and
# the library's guide's program, built from the unpacked zip with mingw-w64 by the guide's own
# CMakeLists.txt and commands, through its CMake package and through its pkg-config file,
# runs alone in a folder with no DLL beside it; the library's page names the zip's guide.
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
# A text that the programs write, as tests/process/support/program_texts.h holds it.
program_text() {
  tr '\n' ' ' <"$sources/tests/process/support/program_texts.h" |
    sed -n "s/.*inline const std::string $1 = *\"\([^\"]*\)\";.*/\1/p"
}
first_prompt=$(program_text First_Prompt)
expect "$top/bin/dispatch_probe.exe" '3 6\r\n9\r\n' 0 \
  "$first_prompt
$(program_text Second_Prompt)$(program_text D1_Text)
$first_prompt" ""
expect "$top/bin/shift_probe.exe" '4294967296\r\n' 1 "$(program_text Positive_Prompt)" \
  "
$(program_text Shift_Data_Error_Line)"

# The code block of the zip's docs/library.md whose first line begins with PATTERN (an
# extended regular expression), as a reader copies it: for the 32-bit zip, with the words
# that the guide gives for it.
guide_block() {
  awk -v pattern="^    $1" '
    !found && $0 ~ pattern { found = 1 }
    found && /^    / { print substr($0, 5); next }
    found { exit }' "$top/docs/library.md" |
    if [ "$triplet" = i686-w64-mingw32 ]; then
      sed 's/x86_64-w64-mingw32/i686-w64-mingw32/g; s/-win64/-win32/g'
    else
      cat
    fi
}

grep -q -F 'docs\library.md' "$top/man/console.txt" || fail "the console page does not name docs\library.md"
if grep -q -F '/usr/share/doc' "$top/man/console.txt"; then
  fail "the console page names a path of the Debian package"
fi

# The guide's program, built as docs/library.md shows for Windows, in a home folder that holds
# the unpacked zip as the guide has it; each copy is run alone in a folder of its own.
export HOME=$work/home
mkdir -p "$HOME" "$work/alone-cmake" "$work/alone-pkg-config"
cp -r "$top" "$HOME/"
for route in cmake pkg-config; do
  mkdir "$HOME/$route"
  cp "$sources/tests/consumer/echo_number.cpp" "$HOME/$route/my_program.cpp"
done
guide_block 'cmake_minimum_required\(' >"$HOME/cmake/CMakeLists.txt"
guide_block 'cmake -S \. -B build -G Ninja -D CMAKE_SYSTEM_NAME=Windows' >"$work/cmake.sh"
guide_block 'export PKG_CONFIG_PATH=.*-win' >"$work/pkg-config.sh"
[ -s "$HOME/cmake/CMakeLists.txt" ] && [ -s "$work/cmake.sh" ] && [ -s "$work/pkg-config.sh" ] ||
  fail "docs/library.md lacks the guide's CMakeLists.txt or its Windows commands"
(cd "$HOME/cmake" && bash -e "$work/cmake.sh") >"$work/log" 2>&1 ||
  { cat "$work/log"; fail "the guide's CMake commands fail"; }
cp "$HOME/cmake/build/my_program.exe" "$work/alone-cmake/"
(cd "$HOME/pkg-config" && bash -e "$work/pkg-config.sh") >"$work/log" 2>&1 ||
  { cat "$work/log"; fail "the guide's pkg-config commands fail"; }
cp "$HOME/pkg-config/my_program.exe" "$work/alone-pkg-config/"

for alone in "$work/alone-cmake" "$work/alone-pkg-config"; do
  [ "$(ls "$alone")" = my_program.exe ] || fail "more than the program in $alone"
  expect "$alone/my_program.exe" '-42\r\n' 0 "Number: 
You typed -42" ""
done
echo "$(basename "$zip"): licence, links, manual pages, stripped programs, dialogues, the guide's program"
