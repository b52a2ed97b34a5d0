#!/usr/bin/env bash
# "Pick location" with X/Y on a small receiver window and the pointer resting elsewhere: every
# click of a "Repeat" run of three lands on the receiver, the first one included. Then X/Y at
# the screen's corner (0, 0): the fail-safe refuses the click with an error box, and nothing is
# clicked.
source "$(dirname "$0")/lib.sh"

receiver_exe="$(dirname "$E2E_EXE")/bench_click_cadence_receiver.exe"
if [[ ! -f "$receiver_exe" ]]; then
  e2e_log "skipped: no $receiver_exe (built with the benchmarks)"
  exit 77
fi

e2e_start
e2e_wait_window "Motrelle v1.0.0"
main_window="$E2E_WINDOW"
xdotool mousemove 20 780
e2e_find_run_buttons "$main_window"
read -r X Y WIDTH HEIGHT <<<"${E2E_MAIN[*]}"

# The X and Y fields: the one line of the window that crosses exactly two entries 50 px wide.
xy_fields() {
  local y runs
  for y in $(seq $((Y + HEIGHT / 3)) 2 $((Y + HEIGHT * 3 / 4))); do
    runs="$(screen_pixels "${WIDTH}x1+${X}+${y}" | awk -v entry="$E2E_ENTRY" '
      $1 == entry { if (!n) start = NR; n++; next }
      { if (n >= 42 && n <= 56) printf "%d ", start + n / 2; n = 0 }')"
    read -r -a runs <<<"$runs"
    if ((${#runs[@]} == 2)); then
      field_x=$((X + runs[0] - 1)) field_y=$((X + runs[1] - 1)) fields_row=$y
      return 0
    fi
  done
  return 1
}
poll_until 10 xy_fields || e2e_fail "no X and Y fields found"
e2e_log "X field at ($field_x, $fields_row), Y field at ($field_y, $fields_row)"

# type_into X Y TEXT: replaces the text of the entry at (X, Y).
type_into() { xdotool mousemove "$1" "$2" click --repeat 3 1 type "$3"; }

xdotool mousemove $((X + 30)) "$fields_row" click 1 # the "Pick location" radio button
e2e_find_entry $((X + WIDTH * 84 / 100)) $((X + WIDTH * 92 / 100)) # the count field
xdotool mousemove $((ENTRY_X - 30)) "$ENTRY_Y" click 1             # "Repeat"
type_into "$ENTRY_X" "$ENTRY_Y" 3

# A 9 x 9 receiver beside the main window: only a click at its centre pixel's neighbourhood
# reaches it.
tx=$((X + WIDTH + 100)) ty=$((Y + 100))
((tx + 10 <= 1280)) || tx=$((X - 100))
receiver_log="$E2E_OUT/$E2E_NAME-receiver.log"
(cd "$(dirname "$receiver_exe")" && exec "$(_e2e_loader)" "$receiver_exe" $((tx - 4)) $((ty - 4)) 9 9 30) \
  >"$receiver_log" 2>&1 &
receiver_pid=$!
e2e_wait_line "$receiver_log" '^ready' 10 || e2e_fail "the receiver did not start"
type_into "$field_x" "$fields_row" "$tx"
type_into "$field_y" "$fields_row" "$ty"
xdotool mousemove 600 780 # the pointer rests far from the target

presses() { grep -c '^left ' "$receiver_log"; }
three_presses() { (($(presses) >= 3)); }
xdotool key F6
poll_until 10 three_presses
e2e_expect_state idle "the run ends by itself after its count"
e2e_expect "all three clicks at X/Y, the first included (got $(presses))" test "$(presses)" -eq 3
e2e_screenshot after-run >/dev/null

# A target in a corner of the (single-monitor) screen: refused, with an error box.
type_into "$field_x" "$fields_row" 0
type_into "$field_y" "$fields_row" 0
type_into "$ENTRY_X" "$ENTRY_Y" 3
xdotool mousemove 600 780
xdotool key F6
if error_box="$(wait_for_window Error 10)"; then
  e2e_log "error box shown for the corner"
  e2e_screenshot corner-refused >/dev/null
  xdotool key Return
  e2e_wait_gone Error 10
else
  e2e_expect "an error box for a target in the corner" false
fi
e2e_expect_state idle "the refused run has ended"
e2e_expect "no click landed anywhere but the receiver (got $(presses))" test "$(presses)" -eq 3
kill "$receiver_pid" 2>/dev/null
wait "$receiver_pid" 2>/dev/null || true
