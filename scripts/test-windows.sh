#!/usr/bin/env bash
# Cross-compiles the tool and its tests for Windows with MinGW-w64 and runs every test under
# Wine. Installs what is missing first. Needs no display and reads no input.
# Usage: scripts/test-windows.sh [build-dir] [extra cmake arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-windows}
shift || true
scripts/install-deps.sh g++-mingw-w64-x86-64-posix wine wine64 googletest

cmake -S . -B "$build" --no-warn-unused-cli -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake "$@" >/dev/null
cmake --build "$build" -j "$(nproc)"

# Wine keeps its whole state in a prefix inside the build dir. No window, no desktop menu
# entries, and no offer to install Mono or Gecko, which the tests never need.
export WINEPREFIX="$(cd "$build" && pwd)/wineprefix"
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$WINEPREFIX"
# Start the server and Wine's background services before ctest does: a service started by a
# test would inherit that test's output pipe and keep ctest waiting on it. The server outlives
# its last program by 60 s at most; normally it is stopped as soon as the tests are done.
wineserver -p60 </dev/null >/dev/null 2>&1 || true
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
[ -f "$WINEPREFIX/system.reg" ] || echo "Creating the Wine prefix $WINEPREFIX"
wine wineboot </dev/null >"$build/wineboot.log" 2>&1 || { cat "$build/wineboot.log"; exit 1; }

# Now and then a test process dies under Wine before its test starts (no output at all, in a
# hundredth of a second); such a test gets up to two more runs. A test that fails for real
# fails every run.
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --repeat until-pass:3 </dev/null
