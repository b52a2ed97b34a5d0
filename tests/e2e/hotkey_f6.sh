#!/usr/bin/env bash
# F6 from the X side reaches the program's keyboard hook under Wine and starts a run; F6 again
# stops it; F6 held down (auto-repeat) toggles once; a captured F7 takes over from F6.
# A run's state is read from the window: while it goes the Start button takes no input and the
# Stop button does.
source "$(dirname "$0")/program_driver.sh"

e2e_start
e2e_wait_window "Motrelle v1.0.0"
main_window="$E2E_WINDOW"
e2e_main_window "$main_window"
main_x=$X main_y=$Y main_h=$HEIGHT
# The runs click where the pointer is: on the main window's bare bottom margin.
park_pointer() { xdotool mousemove $((main_x + 20)) $((main_y + main_h - 8)); }
park_pointer

e2e_expect_state idle "idle at start"
xdotool key F6
e2e_expect_state running "F6 starts a run"
xdotool key F6
e2e_expect_state idle "F6 again stops it"

xdotool keydown F6
sleep 1.5 # a held key: its auto-repeat goes on for this long
xdotool keyup F6
e2e_expect_state running "F6 held down starts one run"
e2e_stays_state running "and its auto-repeat doesn't stop it"
xdotool key F6
e2e_expect_state idle "the next F6 stops it"
e2e_screenshot idle >/dev/null

# Capture F7 in the Hotkey Setting window: its capture button waits for a key once it says so.
e2e_press "$E2E_MAIN_TITLE" "Hotkey setting"
e2e_wait_window "Hotkey Setting" 30
e2e_wait_control "Hotkey Setting" "Start / Stop" 10
e2e_press "Hotkey Setting" "Start / Stop"
e2e_wait_control "Hotkey Setting" "Press any key\.\.\." 10
xdotool key F7
e2e_log "captured F7"
e2e_screenshot captured >/dev/null
xdotool key alt+F4
e2e_wait_gone "Hotkey Setting" 10
park_pointer
xdotool key F6
e2e_stays_state idle "after capturing F7, F6 starts nothing"
xdotool key F7
e2e_expect_state running "F7 starts a run"
xdotool key F7
e2e_expect_state idle "F7 stops it"
