#!/usr/bin/env bash
# Runs a Windows program under wine, for CTest (CMAKE_CROSSCOMPILING_EMULATOR): quietly, in a
# wine prefix of the build's own that is made once and then reused.
set -euo pipefail
# With --32-bit first, a 32-bit program, in a 32-bit prefix of its own (Debian's wine32).
if [ "${1:-}" = "--32-bit" ]; then
  shift
  wine=$(command -v wine || echo /usr/lib/wine/wine)
  prefix_name=probes-wine32
  export WINEARCH=win32
else
  wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
  prefix_name=probes-wine
fi
export WINEDEBUG=${WINEDEBUG:--all}
export WINEPREFIX=${WINEPREFIX:-${PROBES_WINE_PREFIX:-${TMPDIR:-/tmp}/${prefix_name}-$(id -u)}}
if [ ! -f "$WINEPREFIX/.made" ]; then
  # The first start makes the prefix and says so on standard error; tests that CTest starts
  # side by side wait for it under one lock.
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.made" ]; then
      "$wine" cmd /c exit </dev/null >/dev/null 2>&1 || true
      "${wine%64}server" -w 2>/dev/null || wineserver -w 2>/dev/null || true
      touch "$WINEPREFIX/.made"
    fi
  ) 9>"$WINEPREFIX.lock"
fi
exec "$wine" "$@"
