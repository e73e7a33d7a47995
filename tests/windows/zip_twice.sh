#!/usr/bin/env bash
# Makes the Windows zip of a preset twice, the programs linked afresh for the second one a
# few seconds later, and checks that both zips hold the same programs, byte for byte, with
# no time in their headers: nothing of the time of a build reaches a program.
# Usage: zip_twice.sh PRESET   (windows-cross or windows-i686, configured and built)
set -euo pipefail
preset=$1
cd "$(dirname "$0")/../.."
build=build/$preset
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

make_zip() {
  cpack --preset "$preset" >"$work/log" 2>&1 || { cat "$work/log"; exit 1; }
  mkdir "$work/$1"
  unzip -q "$build"/console-probes-*.zip -d "$work/$1"
}

make_zip first
sleep 2
rm -f "$build/dispatch/dispatch_probe.exe" "$build/bitops/shift_probe.exe"
cmake --build --preset "$preset" --target dispatch_probe shift_probe >"$work/log" 2>&1 ||
  { cat "$work/log"; exit 1; }
make_zip second
triplet=$(sed -n 's/^set(probes_mingw_triplet \(.*\))$/\1/p' \
  "cmake/toolchains/mingw-w64-$([ "$preset" = windows-i686 ] && echo i686 || echo x86_64).cmake")
for program in dispatch_probe shift_probe; do
  first=$(echo "$work"/first/*/bin/$program.exe)
  second=$(echo "$work"/second/*/bin/$program.exe)
  cmp "$first" "$second" || { echo "$preset: $program.exe differs between two zips"; exit 1; }
  # Zero, where SOURCE_DATE_EPOCH does not name a time of its own.
  stamp=$("${triplet}-objdump" -p "$first" | sed -n 's/^Time\/Date[[:space:]]*//p')
  if [ -z "${SOURCE_DATE_EPOCH:-}" ] && [[ $stamp != *1970* ]]; then
    echo "$preset: $program.exe carries the time $stamp"
    exit 1
  fi
done
echo "$preset: two zips, the same programs, no time in them"
