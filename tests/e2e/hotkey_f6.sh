#!/usr/bin/env bash
# F6 from the X side reaches the program's keyboard hook under Wine and starts a run; F6 again
# stops it; F6 held down (auto-repeat) toggles once; a captured F7 takes over from F6.
# A run's state is read from the screen: while it goes the Start button is drawn disabled and
# the Stop button enabled.
source "$(dirname "$0")/program_driver.sh"

e2e_start
e2e_wait_window "Motrelle v1.0.0"
main_window="$E2E_WINDOW"
e2e_find_run_buttons "$main_window"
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

# Capture F7 in the Hotkey Setting window. Its capture button is its first row: centred, 20 px
# below the top of its 200 px high client area, 32 px high.
xdotool mousemove $((main_x + 150)) "${E2E_BUTTON_ROWS[1]}" click 1
e2e_wait_window "Hotkey Setting" 30
hotkey_window="$E2E_WINDOW"
e2e_geometry "$hotkey_window"
# The capture button, found by its face in the window's middle column once it is painted.
capture_y=""
find_capture_button() {
  local colour line=0
  while read -r colour; do
    if [[ "$colour" == "$E2E_ENABLED" ]]; then
      capture_y=$((Y + line + 16))
      return 0
    fi
    line=$((line + 1))
  done < <(screen_pixels "1x${HEIGHT}+$((X + WIDTH / 2))+${Y}")
  return 1
}
poll_until 10 find_capture_button || e2e_fail "no capture button in the Hotkey Setting window"
# The capture waits once the button says so: wait until its text is drawn anew, with the
# pointer off it again so that only the text differs.
button_strip="$((WIDTH / 2))x1+$((X + WIDTH / 4))+${capture_y}"
idle_look="$(screen_pixels "$button_strip" | md5sum)"
xdotool mousemove $((X + WIDTH / 2)) "$capture_y" click 1 mousemove $((X + 10)) $((Y + HEIGHT - 10))
text_changed() { [[ "$(screen_pixels "$button_strip" | md5sum)" != "$idle_look" ]]; }
poll_until 10 text_changed || e2e_fail "the capture button did not change its text"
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
