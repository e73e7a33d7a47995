#!/usr/bin/env bash
# Builds the fuzz targets (preset `fuzz`) and runs each for SECONDS from its seed corpus and
# dictionary; any finding fails the run and leaves its input as crash-* in the current folder.
# New inputs that the run finds go to a temporary folder, not into the repository.
# Usage: run.sh BUILD_DIRECTORY SECONDS
set -euo pipefail
build=$1
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
cmake --preset fuzz
cmake --build --preset fuzz
for target in number_readers unsigned_image heap_allowance; do
  echo "--- ${target} for ${seconds} s"
  dictionary=()
  [ -f "$here/$target.dict" ] && dictionary=("-dict=$here/$target.dict")
  found=$(mktemp -d)
  "$build/tests/fuzz/${target}_fuzz" "${dictionary[@]}" -max_total_time="$seconds" \
    -print_final_stats=1 "$found" "$here/corpus/$target"
  rm -rf "$found"
done
