#!/usr/bin/env bash
# After a playback with "Minimized when playing" on, the "Playback Complete" notice comes to the
# foreground with its OK focused: Return, pressed as from outside, dismisses it, and the main
# window is back. The recording and the playback are started with CTRL+3 and CTRL+1, so that no
# click of ours is in the recording.
source "$(dirname "$0")/program_driver.sh"
source "$(dirname "$0")/tools/controls.sh"

MAIN="Motrelle v1.0.0"
RP="Motrelle"
e2e_start
e2e_wait_window "$MAIN"
e2e_click_control "$MAIN" "Record & Playback"
e2e_wait_window "$RP" 30

# Options > Settings > View, by the keyboard: tick "Minimized when playing", its first control,
# and Return for Ok.
xdotool key F10 Down Down Down Right Down Return
e2e_wait_window "View Settings" 10
poll_until 5 eval '[[ "$(e2e_focused "View Settings")" == "Minimized when playing" ]]' ||
  e2e_fail "View Settings opened without the focus on its first box"
xdotool key space Return
e2e_wait_gone "View Settings" 10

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
  poll_until 5 eval '[[ "$(e2e_focused "Playback Complete")" == OK ]]'
  e2e_expect "round $round: the notice has the focus on OK" \
    eval '[[ "$(e2e_focused "Playback Complete")" == OK ]]'
  e2e_screenshot "notice-$round" >/dev/null
  xdotool key Return
  poll_until 10 no_window "Playback Complete"
  e2e_expect "round $round: Return dismissed the notice" no_window "Playback Complete"
  e2e_expect "round $round: the main window is back" eval 'find_window "$MAIN" >/dev/null'
done
