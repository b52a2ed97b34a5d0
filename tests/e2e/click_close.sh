#!/usr/bin/env bash
# Closing the main window while a run waits out a one-hour interval: the program ends at once
# and normally, and no other window (an error box) appears on the way.
source "$(dirname "$0")/lib.sh"

e2e_start
e2e_wait_window "Motrelle v1.0.0"
eval "$(xdotool getwindowgeometry --shell "$E2E_WINDOW")" # X Y WIDTH HEIGHT
sleep 1

# The hours field is the first entry of the window, left in its top row of fields.
xdotool mousemove $((X + 57)) $((Y + 67)) click 1
sleep 0.3
xdotool type 1
xdotool mousemove 1000 700 # over the desktop, away from the window
sleep 0.3
xdotool key F6
sleep 1.5 # one click, then the hour's wait
e2e_screenshot running >/dev/null

xdotool mousemove $((X + WIDTH - 14)) $((Y + 11)) click 1 # the close box at the title's end
for _ in $(seq 100); do
  e2e_running || break
  xdotool search --onlyvisible --name '^(Error|Critical Error|Warning)$' >/dev/null 2>&1 &&
    e2e_fail "a message box appeared while the program ended"
  sleep 0.1
done
e2e_expect "the program ended within 10 s of the close" bash -c "! kill -0 $E2E_PID 2>/dev/null"
wait "$E2E_PID"
status=$?
E2E_PID=""
e2e_expect "and ended normally (status $status)" test "$status" -eq 0
