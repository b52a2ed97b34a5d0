#!/usr/bin/env bash
# CTRL+3 pressed while the "Playback Complete" notice is up (a user who wants to record again):
# the program keeps answering, the notice's OK dismisses it, the recording starts then, F6
# still starts and stops a run, and closing the main window ends the program at once.
source "$(dirname "$0")/program_driver.sh"
source "$(dirname "$0")/tools/controls.sh"

MAIN="$E2E_MAIN_TITLE"
RP="Motrelle"
ANSWERS="$(dirname "$E2E_EXE")/e2e_answers.exe"
[[ -f "$ANSWERS" ]] || e2e_fail "no $ANSWERS (built with the tests)"
answers() { "$(_e2e_loader)" "$ANSWERS" "$MAIN" 2>/dev/null; }

e2e_open_record_playback
xdotool mousemove 900 500
xdotool key ctrl+3
poll_until 10 e2e_has_control "$RP" "⬛" || e2e_fail "CTRL+3 did not start a recording"
xdotool mousemove 920 510 click 1 # on the desktop
sleep 0.1
xdotool key ctrl+3
poll_until 10 e2e_has_control "$RP" "Recording stopped" || e2e_fail "CTRL+3 did not stop it"
xdotool key ctrl+1
e2e_wait_window "Playback Complete" 30

xdotool key ctrl+3
sleep 1
# First: the screen-reader tool that reads the controls waits for ever on a frozen program.
answers || e2e_fail "the program does not answer with the notice up"
e2e_log "ok: the program answers with the notice up"
e2e_expect "the notice is still up, and no recording began under it" \
  eval '! no_window "Playback Complete" && ! e2e_has_control "$RP" "⬛"'
e2e_click_control "Playback Complete" OK
poll_until 10 no_window "Playback Complete"
e2e_expect "OK dismissed the notice" no_window "Playback Complete"
poll_until 10 e2e_has_control "$RP" "⬛"
e2e_expect "the recording began once the notice was gone" e2e_has_control "$RP" "⬛"
xdotool key ctrl+3
poll_until 10 e2e_has_control "$RP" "Recording stopped"
e2e_expect "CTRL+3 stops it" e2e_has_control "$RP" "Recording stopped"

# The run clicks where the pointer is: on the main window's bare bottom margin.
e2e_geometry "$(find_window "$MAIN")"
xdotool mousemove $((X + 20)) $((Y + HEIGHT - 6))
xdotool key F6
e2e_expect_state running "F6 starts a run"
xdotool key F6
e2e_expect_state idle "F6 stops it"
e2e_expect "the program answers" answers

e2e_close_main_and_expect_end 5
