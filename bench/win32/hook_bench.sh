#!/usr/bin/env bash
# The hotkey benchmarks under Wine:
#   1. time inside the low-level hook procedure over EVENTS (10,000) key events sent by xdotool;
#   2. F6 to the first click of the run it starts, over RUNS (50) runs, in the real program;
#   3. TOGGLES (1,000) presses of F6 as fast as the runs start and stop, counting missed toggles;
#   4. 2 and 3 again with the floor in place of the program: bench_hotkey_peer.exe, a keyboard
#      hook handing F6 to one thread that clicks;
#   5. where the program's own time goes, step by step, over RUNS presses in one process
#      (bench/win32/hotkey_stages.cpp);
#   6. what one hand-over between threads costs, by the way the woken thread waits, over 4 x RUNS
#      wakes (bench/win32/hand_over.cpp).
# 2 to 4 press F6 from inside the benchmark process (see bench/win32/hook_latency.cpp), which
# alone can time the press against the click.
#
#   bench/win32/hook_bench.sh [BUILD_DIR [EVENTS RUNS TOGGLES]]     (default build/windows)
#
# Uses DISPLAY and WINEPREFIX when both are set (a prefix with the shared virtual desktop);
# otherwise starts a virtual display and a fresh prefix of its own.
set -euo pipefail
source "$(dirname "$0")/../../scripts/machine_setup.sh"

events="${2:-10000}" runs="${3:-50}" toggles="${4:-1000}"
bench_setup "${1:-$MOTRELLE_ROOT/build/windows}" motrelle.exe bench_hook_procedure.exe \
  bench_hook_latency.exe bench_hotkey_peer.exe bench_hotkey_stages.exe bench_hand_over.exe
build="$BENCH_BUILD"
loader="$(wine_loader)"
out="$(mktemp -d)"
remove_on_exit "$out"

# start_bench NAME ARG...: starts a benchmark and waits until it says it is ready.
start_bench() {
  local name="$1"
  shift
  spawn "$loader" "$build/$name.exe" "$@" >"$out/$name.txt" 2>&1
  bench_pid=$SPAWNED_PID
  wait_for_line "$out/$name.txt" "$bench_pid" ready
}

# send_keys COUNT KEY DELAY_MS: COUNT presses of KEY, DELAY_MS apart, in batches.
send_keys() {
  local count="$1" key="$2" delay="$3" batch
  while ((count > 0)); do
    batch=$((count < 200 ? count : 200))
    xdotool key --delay "$delay" $(printf "$key %.0s" $(seq "$batch"))
    count=$((count - batch))
  done
}

finish_bench() {
  wait "$bench_pid" || true
  grep -v '^ready' "$out/$1.txt"
}

log "hook procedure: $events key events ($((events / 2)) taps of a)"
start_bench bench_hook_procedure "$events"
xdotool mousemove 850 500 click 1
send_keys $((events / 2)) a 1
finish_bench bench_hook_procedure

# measure_latency NAME: key to first click against whichever program holds the hotkey now.
measure_latency() {
  log "key to first click over $runs runs, then $toggles rapid toggles ($1)"
  spawn "$loader" "$build/bench_hook_latency.exe" "$runs" "$toggles" "$1" >"$out/latency.txt" 2>&1
  wait "$SPAWNED_PID" || true
  cat "$out/latency.txt"
}

log "starting motrelle.exe"
cd "$build"
spawn "$loader" "$build/motrelle.exe" >"$out/motrelle.txt" 2>&1
program_pid=$SPAWNED_PID
cd - >/dev/null
wait_for_window "$MOTRELLE_TITLE" 60 >/dev/null || die "the main window did not appear"
sleep 1
measure_latency ours
kill -TERM -- "-$program_pid" 2>/dev/null || true
poll_until 10 no_window "$MOTRELLE_TITLE" || die "motrelle.exe did not end"

start_bench bench_hotkey_peer
measure_latency peer
kill -TERM -- "-$bench_pid" 2>/dev/null || true

log "the program's steps from the press to the first click, over $runs presses"
"$loader" "$build/bench_hotkey_stages.exe" "$runs" 2>&1

log "one thread waking another, by the way it waits, over $((runs * 4)) wakes"
"$loader" "$build/bench_hand_over.exe" $((runs * 4)) 2>&1
