#!/usr/bin/env bash
# Closing the main window while a run waits out a one-hour interval: the program ends at once
# and normally, and no other window (an error box) appears on the way.
source "$(dirname "$0")/program_driver.sh"

e2e_start
e2e_wait_window "Motrelle v1.0.0"
main_window="$E2E_WINDOW"
e2e_main_window "$main_window"

# The hours field is the first entry of the window, at the left of its top row of fields.
e2e_find_entry "${E2E_MAIN[0]}" $((E2E_MAIN[0] + E2E_MAIN[2] / 5))
xdotool mousemove "$ENTRY_X" "$ENTRY_Y" click 1 type 1
xdotool mousemove 1000 700 # over the desktop, away from the window
xdotool key F6
e2e_expect_state running "F6 starts a run with an hour between clicks"
e2e_screenshot running >/dev/null

# The run's click went to the desktop: bring the main window back to the front by a click on
# its bare bottom margin, then close it as from its close box.
xdotool mousemove $((E2E_MAIN[0] + 20)) $((E2E_MAIN[1] + E2E_MAIN[3] - 8)) click 1
xdotool key alt+F4
box_shown() { ! no_window 'Error|Critical Error|Warning'; }
ended_or_box() { ! e2e_running || box_shown; }
poll_until 10 ended_or_box
box_shown && e2e_fail "a message box appeared while the program ended"
e2e_expect "the program ended within 10 s of the close" bash -c "! kill -0 $E2E_PID 2>/dev/null"
e2e_running && e2e_fail "the program still runs"
wait "$E2E_PID"
status=$?
E2E_PID=""
e2e_expect "and ended normally (status $status)" test "$status" -eq 0
