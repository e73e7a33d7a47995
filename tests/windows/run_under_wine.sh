#!/usr/bin/env bash
# Runs a Windows program under wine, for CTest (CMAKE_CROSSCOMPILING_EMULATOR): quietly, in a
# wine prefix of the build's own that is made once and then reused.
set -euo pipefail
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
export WINEDEBUG=${WINEDEBUG:--all}
export WINEPREFIX=${WINEPREFIX:-${PROBES_WINE_PREFIX:-${TMPDIR:-/tmp}/probes-wine-$(id -u)}}
if [ ! -d "$WINEPREFIX" ]; then
  # The first start makes the prefix and says so on standard error.
  "$wine" cmd /c exit </dev/null >/dev/null 2>&1 || true
fi
exec "$wine" "$@"
