#!/usr/bin/env bash
# "Pick location" with X/Y on a small receiver window and the pointer resting elsewhere: every
# click of a "Repeat" run of three lands on the receiver, the first one included. Then X/Y at
# the screen's corner (0, 0): the fail-safe refuses the click with an error box, and nothing is
# clicked.
source "$(dirname "$0")/program_driver.sh"

e2e_need_receiver

e2e_start
e2e_wait_window "Motrelle v1.0.0"
main_window="$E2E_WINDOW"
xdotool mousemove 20 780
e2e_main_window "$main_window"
read -r X Y WIDTH HEIGHT <<<"${E2E_MAIN[*]}"

# The X and Y fields: the first line of the window that crosses exactly two entries 50 px wide,
# read from one capture of the window's middle half.
xy_fields() {
  local top=$((Y + HEIGHT / 3)) found
  found="$(import -window root -crop "${WIDTH}x$((HEIGHT / 2))+${X}+${top}" -depth 8 txt:- \
    2>/dev/null | awk -v entry="$E2E_ENTRY" -F'[,: ]+' '
    function end_run() { if (n >= 42 && n <= 56) centres[count++] = start + n / 2; n = 0 }
    function end_row() {
      end_run()
      if (count == 2) { printf "%d %d %d\n", centres[0], centres[1], row; exit }
      count = 0
    }
    NR == 1 { next }
    { x = $1; y = $2 }
    y != row { end_row(); row = y }
    { if (index($0, entry)) { if (!n) start = x; n++ } else end_run() }')"
  [[ -n "$found" ]] || return 1
  read -r field_x field_y fields_row <<<"$found"
  # Screen coordinates, a little below the fields' top edge.
  field_x=$((X + field_x)) field_y=$((X + field_y)) fields_row=$((top + fields_row + 12))
}
poll_until 10 xy_fields || e2e_fail "no X and Y fields found"
e2e_log "X field at ($field_x, $fields_row), Y field at ($field_y, $fields_row)"

# type_into X Y TEXT: replaces the text of the entry at (X, Y).
type_into() { xdotool mousemove "$1" "$2" click 1 key End key --repeat 12 BackSpace type "$3"; }

xdotool mousemove $((X + 30)) "$fields_row" click 1 # the "Pick location" radio button
e2e_find_entry $((X + WIDTH * 84 / 100)) $((X + WIDTH * 92 / 100)) # the count field
xdotool mousemove $((ENTRY_X - 30)) "$ENTRY_Y" click 1             # "Repeat"
type_into "$ENTRY_X" "$ENTRY_Y" 3

# A 9 x 9 receiver beside the main window: only a click at its centre pixel's neighbourhood
# reaches it.
tx=$((X + WIDTH + 100)) ty=$((Y + 100))
((tx + 10 <= 1280)) || tx=$((X - 100))
receiver_log="$E2E_OUT/$E2E_NAME-receiver.log"
e2e_start_receiver $((tx - 4)) $((ty - 4)) 9 9 30 "$receiver_log"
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
  poll_until 3 no_window Error || e2e_screenshot after-return
  e2e_wait_gone Error 10
else
  e2e_expect "an error box for a target in the corner" false
fi
e2e_expect_state idle "the refused run has ended"
e2e_expect "no click landed anywhere but the receiver (got $(presses))" test "$(presses)" -eq 3
kill "$RECEIVER_PID" 2>/dev/null
wait "$RECEIVER_PID" 2>/dev/null || true
