#!/usr/bin/env bash
# After a playback with "Minimized when playing" on, the "Playback Complete" notice comes to the
# foreground with its OK focused: Return, pressed as from outside, dismisses it, and the main
# window is back. The recording and the playback are started with CTRL+3 and CTRL+1, so that no
# click of ours is in the recording.
source "$(dirname "$0")/program_driver.sh"
source "$(dirname "$0")/tools/controls.sh"

MAIN="Motrelle v1.0.0"
RP="Motrelle"
e2e_open_record_playback
e2e_tick_view_setting "Minimized when playing"

for round in 1 2; do
  xdotool mousemove 900 500
  xdotool key ctrl+3
  poll_until 10 e2e_has_control "$RP" "⬛" || e2e_fail "CTRL+3 did not start a recording"
  for step in 1 2 3 4 5; do
    xdotool mousemove $((900 + step * 20)) $((500 + step * 10))
    sleep 0.05
  done
  xdotool click 1  # on the desktop: the playback's click takes the foreground there
  sleep 0.1
  xdotool key ctrl+3
  poll_until 10 e2e_has_control "$RP" "Recording stopped" || e2e_fail "CTRL+3 did not stop it"
  xdotool key ctrl+1
  e2e_wait_window "Playback Complete" 30
  poll_until 5 e2e_focus_is "Playback Complete" OK
  e2e_expect "round $round: the notice has the focus on OK" e2e_focus_is "Playback Complete" OK
  e2e_screenshot "notice-$round" >/dev/null
  xdotool key Return
  poll_until 10 no_window "Playback Complete"
  e2e_expect "round $round: Return dismissed the notice" no_window "Playback Complete"
  e2e_expect "round $round: the main window is back" eval 'find_window "$MAIN" >/dev/null'
done
