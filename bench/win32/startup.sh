#!/usr/bin/env bash
# The start-up benchmark under Wine: process start to the main window shown, for motrelle.exe and
# for a minimal Win32 window program, RUNS times each in turn (see bench/win32/startup.cpp); then
# what one child window costs to make, by class (bench/win32/child_windows.cpp), unthemed and
# themed, RUNS rounds each.
#
#   bench/win32/startup.sh [BUILD_DIR [RUNS]]     (default build/windows, 15 runs)
#
# Uses DISPLAY and WINEPREFIX when both are set (a prefix with the shared virtual desktop);
# otherwise starts a virtual display and a fresh prefix of its own.
set -euo pipefail
source "$(dirname "$0")/../../scripts/machine_setup.sh"

runs="${2:-15}"
bench_setup "${1:-$MOTRELLE_ROOT/build/windows}" motrelle.exe bench_minimal_window.exe \
  bench_startup.exe bench_child_windows.exe
build="$BENCH_BUILD"

log "start-up: $runs runs of motrelle.exe and of the minimal window, in turn"
cd "$build"
"$(wine_loader)" "$build/bench_startup.exe" "$runs"
"$(wine_loader)" "$build/bench_child_windows.exe" 24 "$runs"
"$(wine_loader)" "$build/bench_child_windows.exe" 24 "$runs" themed
