#!/usr/bin/env bash
# The program's keys act only as hotkeys, whatever program is in front. A second program that
# logs the keys it gets (e2e_key_receiver.exe) has the focus while F6 starts and stops runs (held
# down, it toggles once) and CTRL+3 and CTRL+1 record and play: it gets the modifiers and every
# other key, and nothing of the hotkeys. The key the Hotkey Setting window captures reaches no
# program either: F5 captured types no date into Notepad, and Alt+F4 captured closes no window
# and leaves no menu waiting for the next key.
source "$(dirname "$0")/program_driver.sh"

tools="$(dirname "$E2E_EXE")"
KEY_RECEIVER="$tools/e2e_key_receiver.exe"
[[ -f "$KEY_RECEIVER" ]] || e2e_fail "no $KEY_RECEIVER (built with the tests)"
MAIN="Motrelle v1.0.0"
NOTEPAD="Untitled - Notepad"

e2e_start
e2e_wait_window "$MAIN"
e2e_main_window "$E2E_WINDOW"
read -r main_x main_y _ main_h <<<"${E2E_MAIN[*]}"
# A run clicks where the pointer is: on the main window's bare bottom margin, or on the receiver.
park_on_main() { xdotool mousemove $((main_x + 20)) $((main_y + main_h - 8)); }

mkdir -p "$E2E_OUT"
keys_log="$E2E_OUT/$E2E_NAME-keys.log"
(cd "$tools" && exec "$(_e2e_loader)" "$KEY_RECEIVER" 700 420 400 300 900) >"$keys_log" 2>&1 &
RECEIVER_PID=$!
e2e_wait_line "$keys_log" '^ready' 30 || e2e_fail "the key receiver did not start"
e2e_wait_window "Key receiver" 30

# received_since: RECEIVED is the receiver's key lines since the last call, joined by spaces. A tap of Shift (10) closes each
# stretch: once the receiver has its release, everything typed before has reached it. (A key
# missing from the X keymap, as F24, is mapped for the moment by xdotool, and Wine may take its
# release for another key.)
lines_seen=0
markers() { grep -c '^up 10' "$keys_log"; }
received_since() {
  local before total
  before="$(markers)"
  xdotool key shift
  poll_until 10 eval '(($(markers) > before))' || e2e_fail "the receiver did not get Shift"
  total="$(wc -l <"$keys_log")"
  RECEIVED="$(sed -n "$((lines_seen + 1)),${total}p" "$keys_log" | tr -d '\r' |
    grep -v '^ready\| 10$' | paste -sd' ')"
  lines_seen="$total"
}
focus_receiver() {
  local attempt before
  for attempt in 1 2 3 4 5; do
    xdotool mousemove 900 570 click 1
    before="$(markers)"
    xdotool key shift
    poll_until 2 eval '(($(markers) > before))' && break
  done
  received_since
}

focus_receiver
xdotool key F6
e2e_expect_state running "F6 starts a run with another program in front"
xdotool key F6
e2e_expect_state idle "F6 again stops it"
xdotool keydown F6
sleep 1 # a held key: its auto-repeat goes on for this long
xdotool keyup F6
e2e_expect_state running "F6 held down starts one run"
xdotool key F6
e2e_expect_state idle "the next F6 stops it"
xdotool key a
received_since
e2e_expect "the receiver got nothing of F6, and all of a (got: $RECEIVED)" \
  test "$RECEIVED" == "down 41 up 41"

xdotool key ctrl+3 ctrl+3 ctrl+1
received_since
e2e_expect "the receiver got Ctrl of CTRL+3 and CTRL+1, and neither key (got: $RECEIVED)" \
  test "$RECEIVED" == "down 11 up 11 down 11 up 11 down 11 up 11"

# capture KEYS TEXT: captures KEYS in the Hotkey Setting window, which then shows a label
# matching TEXT.
capture() {
  e2e_press "$MAIN" "Hotkey setting"
  e2e_wait_window "Hotkey Setting" 30
  e2e_wait_control "Hotkey Setting" "Start / Stop" 10
  e2e_press "Hotkey Setting" "Start / Stop"
  e2e_wait_control "Hotkey Setting" "Press any key\.\.\." 10
  xdotool key "$1"
  poll_until 10 _e2e_has_control "Hotkey Setting" "$2"
  e2e_expect "$1 captured as $2" _e2e_has_control "Hotkey Setting" "$2"
}

capture F5 F5
xdotool key Escape
poll_until 10 no_window "Hotkey Setting"
e2e_expect "the Escape after the captured key closes the window" no_window "Hotkey Setting"

# Notepad in front: F5, its "insert the date", starts and stops a run and types nothing.
(cd "$E2E_OUT" && exec "$(_e2e_loader)" notepad.exe) >"$E2E_OUT/$E2E_NAME-notepad.log" 2>&1 &
notepad_pid=$!
trap 'status=$?; kill "$notepad_pid" 2>/dev/null; (exit $status); _e2e_exit' EXIT
e2e_wait_window "$NOTEPAD" 30
notepad_window="$E2E_WINDOW"
e2e_geometry "$notepad_window"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
notepad_text() {
  "$(_e2e_loader)" "$tools/e2e_edit_selection.exe" "$NOTEPAD" text 2>/dev/null | tr -d '\r'
}
xdotool type x
poll_until 10 eval '[[ "$(notepad_text)" == x ]]' || e2e_fail "Notepad took no typing"
# The run clicks on Notepad's status bar: in the text, two clicks would select the x.
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 12))
xdotool key F5
e2e_expect_state running "F5 starts a run with Notepad in front"
xdotool key F5
e2e_expect_state idle "F5 stops it"
xdotool type y
poll_until 10 eval '[[ "$(notepad_text)" == *y* ]]'
e2e_expect "Notepad got x and y and no date (text: '$(notepad_text)')" \
  test "$(notepad_text)" == xy
kill "$notepad_pid" 2>/dev/null
poll_until 10 no_window "$NOTEPAD"

# Alt+F4 pressed for a capture is the capture's alone: the window stays, and Escape, the next
# key, closes it.
capture alt+F4 "ALT\+F4"
e2e_stays_window() { poll_until 1 no_window "Hotkey Setting" && return 1 || return 0; }
e2e_expect "Alt+F4 captured leaves the Hotkey Setting window open" e2e_stays_window
xdotool key Escape
poll_until 10 no_window "Hotkey Setting"
e2e_expect "Escape closes it (no menu took the key)" no_window "Hotkey Setting"
park_on_main
xdotool key alt+F4
e2e_expect_state running "Alt+F4, the hotkey now, starts a run"
main_shown() { find_window "$MAIN" >/dev/null; }
e2e_expect "and the main window is still there" main_shown
xdotool key alt+F4
e2e_expect_state idle "Alt+F4 stops it"
e2e_expect "the program still runs" e2e_running
