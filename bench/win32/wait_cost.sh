#!/usr/bin/env bash
# What the program costs while it waits, under Wine: the CPU time and the wake-ups per second of
# motrelle.exe (all of its threads, as Linux counts them: CPU from schedstat, wake-ups as the
# times a thread went to sleep), and of the wineserver meanwhile, over SECONDS in each state,
# each beside a bare program doing the same (bench/win32/floor_program.cpp,
# bench/win32/minimal_window.cpp):
#   idle, in front  the main window open and active: the caret blinks in its first entry
#   clicking    a click run at 0.1 s, the window active     a bare click loop at 0.1 s
#   hour wait   a run inside its one-hour wait, over WAIT   one timer wait
#               seconds, the window behind another one
#   idle        the main window open behind another one     the minimal window
#   recording   Record pressed, the pointer at rest on it   a keyboard and a pointer hook
#   playback    a playback of moves recorded at ~100 Hz     a bare move loop at 100 Hz
#   between     a playback repeated until stopped of two    one timer wait
#   passes      moves 2 s apart: each wait ends where a
#               pass begins again
# The clicks go to a receiver window at the bottom right. Each line also goes to
# MOTRELLE_BENCH_SAMPLES/wait_cost.txt as "STATE WHO CPU_PERCENT WAKEUPS SERVER_CPU SERVER_WAKEUPS"
# (WHO: ours or bare), for the report.
#
#   bench/win32/wait_cost.sh [BUILD_DIR [SECONDS [WAIT]]]     (default build/windows, 20, 60)
#
# Uses DISPLAY and WINEPREFIX when both are set (a prefix with the shared virtual desktop);
# otherwise starts a virtual display and a fresh prefix of its own.
set -euo pipefail
source "$(dirname "$0")/../../scripts/machine_setup.sh"

seconds="${2:-20}" hour_wait="${3:-60}"
bench_setup "${1:-$MOTRELLE_ROOT/build/windows}" motrelle.exe bench_floor_program.exe \
  bench_minimal_window.exe bench_click_cadence_receiver.exe e2e_window_texts.exe
build="$BENCH_BUILD"
loader="$(wine_loader)"
work="$(mktemp -d)"
remove_on_exit "$work"
samples=""
[[ -n "${MOTRELLE_BENCH_SAMPLES:-}" ]] && samples="$(winepath -u "$MOTRELLE_BENCH_SAMPLES" 2>/dev/null)"

# The end-to-end helpers find and press the program's controls; their exit trap ends the
# program, then ours ends the rest.
E2E_OUT="$work"
set -- "$build/motrelle.exe"
source "$MOTRELLE_ROOT/tests/e2e/program_driver.sh"
set +e # the helpers look and fail by their status; what must hold dies on its own
trap 'status=$?; e2e_stop; (exit $status); _motrelle_cleanup' EXIT

# task_cost PID: "NS SLEEPS" summed over the threads of the process: the CPU time Linux counted
# for them, and how many times they went to sleep, each followed by a wake-up.
task_cost() {
  local task run sleeps ns=0 total=0
  for task in /proc/"$1"/task/*; do
    read -r run _ <"$task/schedstat" 2>/dev/null || continue
    sleeps="$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$task/status" 2>/dev/null)" || continue
    ns=$((ns + run)) total=$((total + ${sleeps:-0}))
  done
  echo "$ns $total"
}

# This prefix's wineserver: the one whose environment names it.
server_pid() {
  local pid
  for pid in $(pgrep wineserver); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" &&
      echo "$pid" && return 0
  done
  die "no wineserver for $WINEPREFIX"
}
server="$(server_pid)"

# measure STATE WHO PID SECONDS: the process's cost and the wineserver's over SECONDS.
measure() {
  local state="$1" who="$2" pid="$3" span="$4" ns0 s0 sns0 ss0 ns1 s1 sns1 ss1 t0 t1
  read -r ns0 s0 <<<"$(task_cost "$pid")"
  read -r sns0 ss0 <<<"$(task_cost "$server")"
  t0="$EPOCHREALTIME"
  sleep "$span"
  read -r ns1 s1 <<<"$(task_cost "$pid")"
  read -r sns1 ss1 <<<"$(task_cost "$server")"
  t1="$EPOCHREALTIME"
  kill -0 "$pid" 2>/dev/null || die "$who program ended during '$state'"
  awk -v state="$state" -v who="$who" -v t="$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')" \
    -v cpu=$((ns1 - ns0)) -v wakes=$((s1 - s0)) -v scpu=$((sns1 - sns0)) -v swakes=$((ss1 - ss0)) \
    -v file="${samples:+$samples/wait_cost.txt}" 'BEGIN {
      c = cpu / 1e7 / t; w = wakes / t; sc = scpu / 1e7 / t; sw = swakes / t
      printf "  %-10s %-5s CPU %7.3f %%  %7.1f wake-ups/s   wineserver meanwhile: CPU %7.3f %%  %7.1f wake-ups/s\n", state, who, c, w, sc, sw
      if (file != "") printf "%s %s %.4f %.2f %.4f %.2f\n", state, who, c, w, sc, sw >> file
    }'
}

# bare MODE ARG...: starts the floor program; BARE_PID once it is ready. end_bare: its figures.
# Its samples would overwrite the cadence benchmark's.
bare() {
  MOTRELLE_BENCH_SAMPLES="" spawn "$loader" "$build/bench_floor_program.exe" "$@" \
    >"$work/floor.txt" 2>&1
  wait_for_line "$work/floor.txt" "$SPAWNED_PID" ready
  BARE_PID=$SPAWNED_PID
}
end_bare() {
  wait "$BARE_PID" 2>/dev/null || true
  grep -v '^ready' "$work/floor.txt" | sed 's/^/    /'
}

# A receiver for the clicks at the bottom right, clear of the program's windows.
spot_x=1130 spot_y=690
spawn "$loader" "$build/bench_click_cadence_receiver.exe" 1000 600 260 180 100000 \
  >"$work/receiver.txt" 2>&1
wait_for_line "$work/receiver.txt" "$SPAWNED_PID" ready
xdotool mousemove "$spot_x" "$spot_y"

# in_front: a minimal window opens and takes the activation; behind: it goes again.
in_front() {
  spawn "$loader" "$build/bench_minimal_window.exe" >/dev/null 2>&1
  FRONT_PID=$SPAWNED_PID
  wait_for_window "Minimal Window" 60 >/dev/null || die "the minimal window did not appear"
  sleep 2
}
gone_from_front() {
  kill -TERM -- "-$FRONT_PID" 2>/dev/null || true
  poll_until 10 no_window "Minimal Window" || die "the minimal window did not close"
}

log "the bare programs, $seconds s in each state ($hour_wait s of the wait)"
echo "what the bare programs cost:"
in_front
measure idle bare "$FRONT_PID" "$seconds"
gone_from_front
# STATE|SECONDS|the floor program's arguments, for `spare` seconds longer than SECONDS: on a
# loaded machine the start and the readings around the measurement take seconds of their own.
spare=6
for line in "clicking|$seconds|click $(((seconds + spare) * 10))" \
  "recording|$seconds|hooks $((seconds + spare))" \
  "playback|$seconds|move $(((seconds + spare) * 100))" \
  "hour wait|$hour_wait|wait $((hour_wait + spare))" \
  "between passes|$seconds|wait $((seconds + spare))"; do
  IFS='|' read -r state span arguments <<<"$line"
  # shellcheck disable=SC2086 # the arguments are separate words
  bare $arguments
  sleep 1
  measure "$state" bare "$BARE_PID" "$span"
  end_bare
done

log "motrelle.exe, $seconds s in each state ($hour_wait s of the wait)"
echo "what motrelle.exe costs:"
e2e_start
e2e_wait_window "$E2E_MAIN_TITLE"
e2e_main_window "$E2E_WINDOW"
xdotool mousemove "$spot_x" "$spot_y"
sleep 2
measure "idle, in front" ours "$E2E_PID" "$seconds"

xdotool key F6
e2e_expect_state running "F6 starts a run"
measure clicking ours "$E2E_PID" "$seconds"
xdotool key F6
e2e_expect_state idle "F6 stops the run"

# The hours field is the main window's first entry from the left. (Typed while the window is
# active: under Wine's virtual desktop a click does not always activate it again once another
# program's window has closed.)
read -r X Y WIDTH HEIGHT <<<"${E2E_MAIN[*]}"
e2e_find_entry "$X" $((X + WIDTH / 3))
xdotool mousemove "$ENTRY_X" "$ENTRY_Y" click 1 type 1
xdotool mousemove "$spot_x" "$spot_y" key F6
e2e_expect_state running "F6 starts the hour's run"
in_front
measure "hour wait" ours "$E2E_PID" "$hour_wait"
xdotool key F6
e2e_expect_state idle "F6 stops the hour's run"
measure idle ours "$E2E_PID" "$seconds"
gone_from_front

WINDOW="Motrelle"
e2e_press "$E2E_MAIN_TITLE" "Record & Playback"
e2e_wait_window "$WINDOW"
e2e_wait_control "$WINDOW" Record
e2e_press "$WINDOW" Record
e2e_wait_control "$WINDOW" "Recording\.\.\. Press the button again to stop"
sleep 1
measure recording ours "$E2E_PID" "$seconds"
# Then a path for the playback: moves about 10 ms apart, to and fro over the receiver.
path=()
for i in $(seq 0 $(((seconds + 2) * 100))); do
  path+=(mousemove $((spot_x - 100 + (i % 200 < 100 ? i % 100 : 100 - i % 100) * 2)) "$spot_y" sleep 0.01)
done
xdotool "${path[@]}"
e2e_press "$WINDOW" "⬛"
e2e_wait_control "$WINDOW" "Recording stopped"

e2e_press "$WINDOW" Playback
e2e_wait_control "$WINDOW" "Playing recorded actions\.\.\."
measure playback ours "$E2E_PID" "$seconds"
e2e_wait_window "Playback Complete" $((seconds * 3 + 30)) >/dev/null
xdotool key Return
e2e_wait_gone "Playback Complete"
# The recording's last press was on the Record button: if the playback pressed it again, it
# recorded since, and this ends that.
[[ -n "$(e2e_centre "$WINDOW" "⬛")" ]] && e2e_press "$WINDOW" "⬛"

# A recording of two moves 2 s apart (CTRL+3 starts and stops it, so no press is recorded),
# replayed with "Repeat until stopped" chosen in the Repeat Setting window until CTRL+1.
xdotool mousemove $((spot_x - 20)) "$spot_y" key ctrl+3
e2e_wait_control "$WINDOW" "Recording\.\.\..*"
xdotool mousemove $((spot_x - 10)) "$spot_y"
sleep 2
xdotool mousemove "$spot_x" "$spot_y" key ctrl+3
e2e_wait_control "$WINDOW" "Recording stopped"
e2e_press "$WINDOW" "Recording stopped" # the window takes the keyboard
xdotool key F10 Down Right Down Return
e2e_wait_window "Repeat Setting"
e2e_press "Repeat Setting" "Repeat until stopped"
e2e_press "Repeat Setting" Ok
e2e_wait_gone "Repeat Setting"
xdotool key ctrl+1
e2e_wait_control "$WINDOW" "Playing recorded actions\.\.\. \(pass [0-9]+\)"
measure "between passes" ours "$E2E_PID" "$seconds"
xdotool key ctrl+1
e2e_wait_control "$WINDOW" "Playback stopped"

((E2E_FAILED == 0)) || die "the program did not do as asked"
