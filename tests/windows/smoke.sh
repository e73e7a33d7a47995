#!/usr/bin/env bash
# Runs the cross-compiled Windows programs under wine: the dialogue through the C runtime's
# text mode (carriage return and line feed in, and out), a report, and the heap limit.
# Usage: smoke.sh BUILD_DIRECTORY
set -euo pipefail
build=$1
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
export WINEDEBUG=-all WINEPREFIX="${WINEPREFIX:-$(mktemp -d)/wine}"
work=$(mktemp -d)
failures=0
passes=0
# The first run makes the wine prefix, and says so on standard error.
"$wine" "$build/bitops/shift_probe.exe" </dev/null >/dev/null 2>&1 || true

# check NAME EXPECTED_STATUS EXPECTED_OUTPUT EXPECTED_ERROR PROGRAM [VAR=VALUE...] < input
# The places in the error's location texts are compared as "PLACE".
check() {
  local name=$1 status=$2 output=$3 error=$4 program=$5
  shift 5
  local actual_status=0
  env "$@" "$wine" "$build/$program" >"$work/out" 2>"$work/raw_err" || actual_status=$?
  sed -E 's/[a-z_]+\.cpp:[0-9]+/PLACE/g' "$work/raw_err" >"$work/err"
  if [ "$actual_status" != "$status" ] || [ "$(od -An -c "$work/out")" != "$(printf '%b' "$output" | od -An -c)" ] \
     || [ "$(od -An -c "$work/err")" != "$(printf '%b' "$error" | od -An -c)" ]; then
    echo "FAILED: $name (status $actual_status)"; od -c "$work/out" | head -20; od -c "$work/err" | head -5
    failures=$((failures + 1))
  else
    echo "passed: $name"
    passes=$((passes + 1))
  fi
}

p1='Enter First Integer Value:  '
p2='Enter Second Integer Value:  '
check "dispatch worked example" 0 \
  "$p1\r\n${p2}Concrete = D1;  Classwide = D2\r\n$p1\r\n${p2}Concrete = D2;  Classwide = D1\r\n$p1\r\n" "" \
  dispatch/dispatch_probe.exe < <(printf '3\r\n6\r\n2\r\n2\r\n9\r\n')

s1='Enter a Positive value (Zero to Quit): '
check "shift results" 0 \
  "$s1\r\nResult after Shift_Left Operation:                     512\r\nResult after Shift_Right Operation:                    128\r\nResult after Rotate_Left Operation:                    512\r\nResult after Rotate_Right Operation:                   128\r\nResult after Shift_Right_Arithmetic Operation:         128\r\n\r\nEnter an unsigned number for logical ops: Result after Number and Logical_Op_Value:            0\r\nResult after Number or Logical_Op_Value:           271\r\nResult after Number xor Logical_Op_Value:          271\r\n\r\n$s1\r\n" "" \
  bitops/shift_probe.exe < <(printf '256\r\n15\r\n0\r\n')

check "end of input" 1 "$p1\r\n" "\r\nraised CORE.IO_EXCEPTIONS.END_ERROR : PLACE\r\n" \
  dispatch/dispatch_probe.exe < /dev/null

check "data error" 1 "$s1\r\n" "\r\nraised CORE.IO_EXCEPTIONS.DATA_ERROR : PLACE instantiated at PLACE\r\n" \
  bitops/shift_probe.exe < <(printf -- '-5\r\n')

check "heap limit 0" 1 "" "\r\nraised STORAGE_ERROR : heap memory limit exceeded\r\n" \
  dispatch/dispatch_probe.exe VORN_MEMORY_LIMIT=0 < /dev/null

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
