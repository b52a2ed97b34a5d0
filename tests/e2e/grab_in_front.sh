#!/usr/bin/env bash
# With "Minimized when recording" on, a recording started and stopped by CTRL+3 brings the main
# window back behind the Record & Playback window, which holds the grab and takes the input: its
# Record button, clicked where it shows, starts the next recording at once.
source "$(dirname "$0")/program_driver.sh"
source "$(dirname "$0")/tools/controls.sh"

MAIN="Motrelle v1.0.0"
RP="Motrelle"

# True while the main window is on the screen: a minimised one has its controls off it.
read -r SCREEN_W SCREEN_H < <(xdotool getdisplaygeometry)
main_shown() {
  local x y
  read -r x y _ <<<"$(e2e_control_field "$MAIN" "Start (F6)" 1)"
  [[ -n "$x" ]] && ((x >= 0 && x < SCREEN_W && y >= 0 && y < SCREEN_H))
}

e2e_open_record_playback
e2e_tick_view_setting "Minimized when recording"

xdotool mousemove 1200 700 # away from both windows
xdotool key ctrl+3
poll_until 10 e2e_has_control "$RP" "⬛" || e2e_fail "CTRL+3 did not start a recording"
poll_until 10 eval '! main_shown' || e2e_fail "the main window was not minimised"
xdotool key ctrl+3
poll_until 10 e2e_has_control "$RP" "Recording stopped" || e2e_fail "CTRL+3 did not stop it"
poll_until 10 main_shown || e2e_fail "the main window did not come back"
e2e_screenshot stopped >/dev/null

e2e_click_control "$RP" "⬤"
poll_until 5 e2e_has_control "$RP" "⬛"
e2e_expect "the Record button, clicked where it shows, started a recording" \
  e2e_has_control "$RP" "⬛"
xdotool key ctrl+3
poll_until 10 e2e_has_control "$RP" "Recording stopped" || e2e_fail "CTRL+3 did not stop it"
