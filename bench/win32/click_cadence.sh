#!/usr/bin/env bash
# The click cadence benchmark under Wine: our runs of CLICKS clicks at 0.1 s, the floor's
# (bench_floor_program.exe, the least a Win32 program can do to click every 0.1 s) and xdotool's
# `click --repeat CLICKS --delay 100`, all timed by the same receiver window in one process, then
# ours and the floor's at the same time (the floor clicking the right button, then the buttons
# swapped), then two floors at the same time (left and right, 50 ms out of step: what chance
# alone does), and the stop latency during a one-hour wait; then where the wait's tail is born
# (bench/win32/wait_tail.cpp), over CLICKS waits for each way of finishing it.
#
#   bench/win32/click_cadence.sh [BUILD_DIR [CLICKS]]     (default build/windows, 300 clicks)
#
# Uses DISPLAY and WINEPREFIX when both are set (a prefix with the shared virtual desktop);
# otherwise starts a virtual display and a fresh prefix of its own.
set -euo pipefail
source "$(dirname "$0")/../../scripts/machine_setup.sh"

clicks="${2:-300}"
bench_setup "${1:-$MOTRELLE_ROOT/build/windows}" bench_click_cadence.exe bench_wait_tail.exe \
  bench_floor_program.exe
exe="$BENCH_BUILD/bench_click_cadence.exe"
out="$(mktemp)"
remove_on_exit "$out"

log "click cadence: $clicks clicks each of ours, the floor's, ours again, xdotool's, then ours"
log "  and the floor's at the same time (twice, the buttons swapped), then two floors at the same"
log "  time; 10 stops"
spawn "$(wine_loader)" "$exe" "$clicks" --peers >"$out" 2>/dev/null
bench_pid=$SPAWNED_PID
wait_for_line "$out" "$bench_pid" 'floor ready'
"$(wine_loader)" "$BENCH_BUILD/bench_floor_program.exe" click "$clicks" | grep -v '^ready'
wait_for_line "$out" "$bench_pid" 'xdotool ready'
xdotool click --repeat "$clicks" --delay 100 1
# The floors that click beside another sender keep their own figures to themselves: the
# receiver's are the ones compared, and the floor's alone are already written.
beside_floor() { MOTRELLE_BENCH_SAMPLES="" "$(wine_loader)" "$BENCH_BUILD/bench_floor_program.exe" \
  click "$clicks" 100 "$@"; }
wait_for_line "$out" "$bench_pid" 'side by side ready'
beside_floor right | grep -v '^ready'
wait_for_line "$out" "$bench_pid" 'side by side, buttons swapped, ready'
beside_floor left | grep -v '^ready'
wait_for_line "$out" "$bench_pid" 'floors side by side ready'
beside_floor left 0 | sed -n 's/^floor/the left floor/p' &
left_floor=$!
beside_floor right 50 | sed -n 's/^floor/the right floor/p'
wait "$left_floor"
status=0
wait "$bench_pid" || status=$?
grep -v ' ready' "$out"
((status == 0)) || exit "$status"

log "the wait's tail: $clicks waits of 0.1 s for each way of finishing it"
"$(wine_loader)" "$BENCH_BUILD/bench_wait_tail.exe" "$clicks"
