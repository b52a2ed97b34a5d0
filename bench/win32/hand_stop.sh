#!/usr/bin/env bash
# The hand-stop benchmark under Wine: the program's player replaying a drag while xdotool, as
# the hand, moves the pointer away at each "hand X Y" line the benchmark prints.
#
#   bench/win32/hand_stop.sh [BUILD_DIR] [TRIALS]     (default build/windows, 40)
#
# Uses DISPLAY and WINEPREFIX when both are set (a prefix with the shared virtual desktop);
# otherwise starts a virtual display and a fresh prefix of its own.
set -euo pipefail
source "$(dirname "$0")/../../scripts/machine_setup.sh"

trials="${2:-40}"
bench_setup "${1:-$MOTRELLE_ROOT/build/windows}" bench_hand_stop.exe
exe="$BENCH_BUILD/bench_hand_stop.exe"
fifo="$(mktemp -u)"
mkfifo "$fifo"
remove_on_exit "$fifo"

log "hand stop: $trials playbacks stopped by an xdotool move, 3 not"
# The benchmark's own shell opens the pipe, which waits for the reader below.
spawn sh -c 'exec "$@" 2>/dev/null >"$0"' "$fifo" "$(wine_loader)" "$exe" "$trials"
bench_pid=$SPAWNED_PID
# Each "hand" line at once, as it comes: the benchmark times from the line to the move.
while IFS= read -r line; do
  line="${line%$'\r'}"
  if [[ $line == "hand "* ]]; then
    read -r _ x y <<<"$line"
    xdotool mousemove "$x" "$y"
  else
    printf '%s\n' "$line"
  fi
done <"$fifo"
wait "$bench_pid"
