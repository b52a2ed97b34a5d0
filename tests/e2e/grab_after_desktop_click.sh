#!/usr/bin/env bash
# A run that clicks Wine's bare desktop takes the activation from the Record & Playback window,
# which holds the grab: neither of the program's windows is active then, and no key reaches the
# program. A press on the main window, which the grab disables, brings the Record & Playback
# window in front again with its focus, as a press on a disabled window does on Windows.
source "$(dirname "$0")/program_driver.sh"
source "$(dirname "$0")/tools/controls.sh"

RP="Motrelle"
focus_in_rp() { [[ -n "$(e2e_focused "$RP")" ]]; }

e2e_open_record_playback
poll_until 10 focus_in_rp || e2e_fail "the Record & Playback window opened without the focus"
main_window="$(find_window "$E2E_MAIN_TITLE")" || e2e_fail "no main window"
e2e_geometry "$main_window"
main_x=$X main_y=$Y main_w=$WIDTH main_h=$HEIGHT

xdotool mousemove 1200 760 # on the bare desktop, clear of every window
xdotool key F6
e2e_expect_state running "F6 starts a run clicking the desktop"
sleep 0.5
xdotool key F6
e2e_expect_state idle "F6 again stops it"
poll_until 5 eval '! focus_in_rp' ||
  e2e_fail "the clicks on the desktop left the Record & Playback window active: nothing to test"
e2e_screenshot desktop-active >/dev/null

# The main window's bare bottom margin, right of the Record & Playback window.
xdotool mousemove $((main_x + main_w - 20)) $((main_y + main_h - 6)) click 1
poll_until 5 focus_in_rp
e2e_expect "a press on the disabled main window gave the Record & Playback window the focus" \
  focus_in_rp
e2e_screenshot pressed >/dev/null
