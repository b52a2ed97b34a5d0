#!/usr/bin/env bash
# The playback fidelity benchmark under Wine: our player replaying 2,000 moves at 100 Hz (with
# drags) at 1x and 10x, then xdotool moving along the same path onto the same receiver window,
# all timed inside one process.
#
#   bench/win32/playback_fidelity.sh [BUILD_DIR] [MOVES]     (default build/windows, 2000)
#
# Uses DISPLAY and WINEPREFIX when both are set (a prefix with the shared virtual desktop);
# otherwise starts a virtual display and a fresh prefix of its own.
set -euo pipefail
source "$(dirname "$0")/../../scripts/machine_setup.sh"

moves="${2:-2000}"
bench_setup "${1:-$MOTRELLE_ROOT/build/windows}" bench_playback_fidelity.exe
exe="$BENCH_BUILD/bench_playback_fidelity.exe"
out="$(mktemp)"
remove_on_exit "$out"

log "playback fidelity: $moves moves at 1x and 10x, then the same path by xdotool"
spawn "$(wine_loader)" "$exe" "$moves" --xdotool >"$out" 2>/dev/null
bench_pid=$SPAWNED_PID
wait_for_line "$out" "$bench_pid" 'xdotool ready'
# One xdotool process for the whole path, 10 ms between moves.
# The benchmark writes Windows line ends: the carriage return goes before the numbers are used.
mapfile -t args < <(awk '/^path / { sub(/\r$/, ""); printf "mousemove\n%s\n%s\nsleep\n0.01\n", $2, $3 }' "$out")
xdotool "${args[@]}"
wait "$bench_pid" || true
grep -v -e '^xdotool ready' -e '^path ' "$out"
