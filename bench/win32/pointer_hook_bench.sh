#!/usr/bin/env bash
# The pointer hook benchmark under Wine: time inside the low-level pointer hook procedure over
# 10,000 pointer moves sent by xdotool, first alone, then while a click run goes at 0.1 s.
#
#   bench/win32/pointer_hook_bench.sh [BUILD_DIR] [MOVES]    (defaults build/windows, 10000)
#
# Uses DISPLAY and WINEPREFIX when both are set (a prefix with the shared virtual desktop);
# otherwise starts a virtual display and a fresh prefix of its own.
set -euo pipefail
source "$(dirname "$0")/../../scripts/machine_setup.sh"

moves="${2:-10000}"
bench_setup "${1:-$MOTRELLE_ROOT/build/windows}" bench_pointer_hook_procedure.exe
build="$BENCH_BUILD"
loader="$(wine_loader)"
out="$(mktemp -d)"
remove_on_exit "$out"

# send_moves COUNT: COUNT pointer moves, each to a new spot over the benchmark's window, in chained
# xdotool commands.
send_moves() {
  local count="$1" i args=()
  for ((i = 0; i < count; ++i)); do
    # 1 ms apart: moves sent back to back reach Wine's hooks merged, about one in seven.
    args+=(mousemove $((200 + i % 400)) $((200 + (i / 400) % 300)) sleep 0.001)
    if ((${#args[@]} >= 1500)); then
      xdotool "${args[@]}"
      args=()
    fi
  done
  ((${#args[@]} == 0)) || xdotool "${args[@]}"
}

# run_bench LABEL CLICK_MS
run_bench() {
  log "pointer hook procedure: $moves moves from xdotool$1"
  spawn "$loader" "$build/bench_pointer_hook_procedure.exe" "$moves" "$2" >"$out/bench.txt" 2>&1
  local pid=$SPAWNED_PID started=$SECONDS
  wait_for_line "$out/bench.txt" "$pid" ready
  send_moves "$moves"
  log "xdotool sent $moves moves in $((SECONDS - started)) s"
  wait "$pid" || true
  grep -v '^ready' "$out/bench.txt"
}

run_bench "" 0
run_bench ", while a click run goes at 0.1 s" 100
