#!/usr/bin/env bash
# Builds the fuzz targets (preset `fuzz`) in BUILD_DIRECTORY and runs each for SECONDS from
# its seed corpus and dictionary. A finding fails the run and leaves its input under
# BUILD_DIRECTORY/findings/; new inputs that the run finds go to a temporary folder. Nothing
# is written into the repository.
# Usage: run.sh BUILD_DIRECTORY SECONDS
set -euo pipefail
build=$(realpath -m "$1")
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
cmake --preset fuzz -S "$here/../.." -B "$build"
cmake --build "$build"
mkdir -p "$build/findings"
for target in number_readers unsigned_image heap_allowance; do
  echo "--- ${target} for ${seconds} s"
  dictionary=()
  [ -f "$here/$target.dict" ] && dictionary=("-dict=$here/$target.dict")
  found=$(mktemp -d)
  "$build/tests/fuzz/${target}_fuzz" "${dictionary[@]}" -max_total_time="$seconds" \
    -artifact_prefix="$build/findings/${target}-" -print_final_stats=1 "$found" \
    "$here/corpus/$target"
  rm -rf "$found"
done
