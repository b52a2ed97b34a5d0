#!/usr/bin/env bash
# Capturing CTRL+1 or CTRL+3, the Playback/Stop and Record/Stop keys, as the start/stop hotkey is
# refused with a box; the hotkey before it stays in force and F6 still starts and stops a run.
# The run's state is read from the window: while it goes, Start is disabled and Stop enabled.
source "$(dirname "$0")/program_driver.sh"
source "$(dirname "$0")/tools/controls.sh"

MAIN="Motrelle v1.0.0"
e2e_start
e2e_wait_window "$MAIN"
e2e_geometry "$E2E_WINDOW"
main_x=$X main_y=$Y main_h=$HEIGHT

for key in ctrl+1 ctrl+3; do
  e2e_click_control "$MAIN" "Hotkey setting"
  e2e_wait_window "Hotkey Setting" 30
  e2e_click_control "Hotkey Setting" "Start / Stop"
  poll_until 10 e2e_has_control "Hotkey Setting" "Press any key..." ||
    e2e_fail "the capture did not start"
  xdotool key "$key"
  e2e_wait_window "Error" 10
  e2e_screenshot "refused-$key" >/dev/null
  e2e_expect "$key: the box names the key" e2e_has_control "Error" \
    "Could not register the hotkey ${key^^}: it is already the $([[ $key == ctrl+1 ]] && echo Playback || echo Record)/Stop key"
  xdotool key Return
  e2e_wait_gone "Error" 10
  e2e_expect "$key: the window shows F6 again" e2e_has_control "Hotkey Setting" "F6"
  xdotool key Escape
  e2e_wait_gone "Hotkey Setting" 10
  # The run clicks where the pointer is: on the main window's bare bottom margin.
  xdotool mousemove $((main_x + 20)) $((main_y + main_h - 8))
  e2e_expect "$key: the buttons still say F6" e2e_has_control "$MAIN" "Start (F6)"
  e2e_expect_state idle "$key: no run before F6"
  xdotool key F6
  e2e_expect_state running "$key: F6 starts a run"
  xdotool key F6
  e2e_expect_state idle "$key: F6 stops it"
done
