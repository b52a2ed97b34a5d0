#!/usr/bin/env bash
# Records an xdotool path with a drag in it through the real Record & Playback window, then
# plays it back: the receiver window (bench_click_cadence_receiver.exe, logging moves) gets the
# recorded points again in order and the drag as a left-button press and release, and the
# "Playback Complete" notice appears.
source "$(dirname "$0")/program_driver.sh"

receiver_exe="$(dirname "$E2E_EXE")/bench_click_cadence_receiver.exe"
if [[ ! -f "$receiver_exe" ]]; then
  e2e_log "skipped: no $receiver_exe (built with the benchmarks)"
  exit 77
fi

e2e_start
e2e_wait_window "Motrelle v1.0.0"
xdotool mousemove 20 780
e2e_main_window "$E2E_WINDOW"
e2e_press "$E2E_MAIN_TITLE" "Record & Playback"
e2e_wait_window "Motrelle"
e2e_wait_control "Motrelle" Record

read -r record_x record_y <<<"$(e2e_centre Motrelle Record)"
read -r playback_x playback_y <<<"$(e2e_centre Motrelle Playback)"
e2e_log "Record at ($record_x, $record_y), Playback at ($playback_x, $playback_y)"

# The receiver in the bottom right corner, clear of both windows' buttons.
rx=940 ry=460
receiver_log="$E2E_OUT/$E2E_NAME-receiver.log"
(cd "$(dirname "$receiver_exe")" && exec "$(_e2e_loader)" "$receiver_exe" $rx $ry 320 320 90 moves) \
  >"$receiver_log" 2>&1 &
e2e_wait_line "$receiver_log" '^ready' 10 || e2e_fail "the receiver did not start"

path=("$((rx + 40)) $((ry + 40))" "$((rx + 80)) $((ry + 60))" "$((rx + 120)) $((ry + 100))"
  "$((rx + 160)) $((ry + 140))" "$((rx + 200)) $((ry + 180))" "$((rx + 240)) $((ry + 220))")
# Each step of the hand once the receiver has it: by then the recorder has seen it too (the
# hooks come before the window), and the steps are apart in time as a hand's are.
received() { tail -n +$(($1 + 1)) "$receiver_log" | grep -qE "$2"; } # received FROM PATTERN
step() { # step PATTERN XDOTOOL-ARGS...: the step, then its line in the receiver's log
  local pattern="$1" before
  shift
  before="$(wc -l <"$receiver_log")"
  xdotool "$@"
  poll_until 5 received "$before" "$pattern" || e2e_fail "the receiver did not get: $*"
}
xdotool mousemove "$record_x" "$record_y" click 1
e2e_wait_control Motrelle 'Recording\.\.\..*' 10
for i in "${!path[@]}"; do
  # shellcheck disable=SC2086 # "X Y"
  step "^move ${path[$i]} " mousemove ${path[$i]}
  ((i == 1)) && step '^left ' mousedown 1
  ((i == 4)) && step '^up ' mouseup 1
done
xdotool mousemove "$record_x" "$record_y" click 1 # ends the recording
e2e_wait_control Motrelle 'Recording stopped' 10

recorded_lines="$(wc -l <"$receiver_log")"
xdotool mousemove "$playback_x" "$playback_y" click 1
e2e_wait_window "Playback Complete" 30
played() { tail -n +$((recorded_lines + 1)) "$receiver_log"; }
# How many of the recorded points the playback brought to the receiver once more, in order (the
# display may add moves of its own between them).
replayed_in_order() {
  awk -v want="${path[*]}" '
    BEGIN { n = split(want, p, " "); k = 1 }
    $1 == "move" && k < n && $2 == p[k] && $3 == p[k + 1] { k += 2 }
    END { print (k - 1) / 2 }' < <(played)
}
# The notice comes once the last event is sent; the receiver may log it a little later.
poll_until 5 eval '[[ "$(replayed_in_order)" -eq 6 ]]'
e2e_screenshot notice >/dev/null
played="$(played)"
e2e_log "during the playback: $(tr '\n' ' ' <<<"$played" | cut -c1-600)"
in_order="$(replayed_in_order)"
e2e_expect "the six recorded points replayed in order (got $in_order)" test "$in_order" -eq 6
# The drag: a press after the second point, a release after the fifth, both of the left button.
drag="$(awk -v p2="${path[1]}" -v p5="${path[4]}" '
  $1 == "move" { at = $2 " " $3; if (at == p2) seen2 = 1; if (at == p5 && down) seen5 = 1 }
  $1 == "left" && seen2 && !down { down = 1 }
  $1 == "up" && seen5 && !up { up = 1 }
  END { print (down && up) ? "yes" : "no" }' <<<"$played")"
e2e_expect "the drag replayed as a left press and release" test "$drag" = yes
e2e_expect "no other button" test "$(grep -c -e '^right' -e '^middle' <<<"$played")" -eq 0
