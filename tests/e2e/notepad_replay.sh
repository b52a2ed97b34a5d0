#!/usr/bin/env bash
# Replays onto a program no one here wrote: Wine's Notepad with a file of known text. Records,
# each in a recording of its own through the real windows (Record and Playback by their hotkeys,
# CTRL+3 and CTRL+1): a drag that selects "quick brown fox", a double click on "jumps", "Select
# All" chosen from the text's right-click menu, three notches of the wheel, and one notch
# replayed three times over ("Repeat" 3 times in the Repeat Setting window). Each is undone (the
# selection cleared, the text scrolled back), replayed, and read back from Notepad's text field:
# the replay must select, or scroll to, what the live gesture did (three times as far when
# repeated three times). tests/CMakeLists.txt runs it once more at 144 DPI.
source "$(dirname "$0")/program_driver.sh"

tools="$(dirname "$E2E_EXE")"
[[ -f "$tools/e2e_edit_selection.exe" && -f "$tools/e2e_window_texts.exe" ]] ||
  e2e_fail "no e2e_edit_selection.exe or e2e_window_texts.exe beside the exe"
NOTEPAD="fox.txt - Notepad"
wine_run() { "$(_e2e_loader)" "$@" 2>/dev/null | tr -d '\r'; }
field() { wine_run "$tools/e2e_edit_selection.exe" "$NOTEPAD" "$@"; }
texts() { wine_run "$tools/e2e_window_texts.exe" "$1"; }

# The program, and its Record & Playback window (for the status line).
e2e_start
e2e_wait_window "Motrelle v1.0.0"
read -r bx by bw bh _ < <(texts "Motrelle v1.0.0" | grep ' Record & Playback$')
[[ -n "${bx:-}" ]] || e2e_fail "no Record & Playback button"
xdotool mousemove $((bx + bw / 2)) $((by + bh / 2)) click 1
e2e_wait_window "Motrelle"
status_is() { texts "Motrelle" | grep -qF " $1"; }

# Notepad with lines of text (the second gives the line height, the rest room to scroll),
# placed below the program.
mkdir -p "$E2E_OUT"
dir="$(mktemp -d)"
{
  printf 'The quick brown fox jumps over the lazy dog\r\nA second line to measure a line by\r\n'
  for i in $(seq 3 80); do printf 'Line %d\r\n' "$i"; done
} >"$dir/fox.txt"
(cd "$dir" && exec "$(_e2e_loader)" notepad.exe fox.txt) >"$E2E_OUT/$E2E_NAME-notepad.log" 2>&1 &
notepad_pid=$!
cleanup_notepad() {
  kill "$notepad_pid" 2>/dev/null
  rm -rf "$dir"
}
trap 'status=$?; cleanup_notepad; (exit $status); _e2e_exit' EXIT
e2e_wait_window "$NOTEPAD" 30
field place 40 440 900 300 || e2e_fail "cannot place Notepad"
point() { field point "$1"; }

# The gestures go at a hand's pace: their pauses are part of what is recorded and replayed.
drag_fox() { # from before "quick" (4) to after "fox" (19)
  local from to x y
  read -r from y < <(point 4)
  read -r to _ < <(point 19)
  xdotool mousemove "$from" "$y" && sleep 0.1 && xdotool mousedown 1
  for x in $(seq "$from" 12 "$to") "$to"; do
    xdotool mousemove "$x" "$y"
    sleep 0.03
  done
  sleep 0.1
  xdotool mouseup 1
}
double_click_jumps() {
  local x y
  read -r x y < <(point 22)
  xdotool mousemove "$x" "$y" && sleep 0.1 && xdotool click --repeat 2 --delay 80 1
}

# "Select All" from the text's own right-click menu: its last item, near the menu's bottom edge.
select_all_from_menu() {
  local x y left top right bottom
  read -r x y < <(point 10)
  xdotool mousemove "$x" "$y" && sleep 0.1 && xdotool click 3
  poll_until 5 field menu >/dev/null || e2e_fail "menu: no shortcut menu opened"
  read -r left top right bottom < <(field menu)
  xdotool mousemove $(((left + right) / 2)) $((bottom - (bottom - top) / 20 - 4))
  sleep 0.2
  xdotool click 1
}
wheel_down() {
  local x y
  read -r x y < <(point 30)
  xdotool mousemove "$x" "$y" && sleep 0.1 && xdotool click --repeat 3 --delay 100 5
}
wheel_notch() {
  local x y
  read -r x y < <(point 30)
  xdotool mousemove "$x" "$y" && sleep 0.1 && xdotool click 5
}
# repeat_setting TIMES: "Repeat" TIMES times chosen in the Repeat Setting window, opened from
# the Record & Playback window's menu by the keyboard (Options, Playback, Repeat), and stored
# with Return.
repeat_setting() {
  local at
  # The Record & Playback window takes the keyboard: a click on its status line.
  at="$(e2e_centre "Motrelle" "Recording stopped")"
  [[ -n "$at" ]] || e2e_fail "repeat: no status line to click"
  # shellcheck disable=SC2086 # X and Y
  xdotool mousemove $at click 1
  xdotool key F10 Down Right Down Return
  e2e_wait_window "Repeat Setting" 30
  at="$(e2e_centre "Repeat Setting" "Repeat")"
  [[ -n "$at" ]] || e2e_fail "repeat: no radio button Repeat"
  # Tab from the chosen radio button goes to its count field. (An entry's text can't be read
  # from another process: the field is found by the keyboard, not by its "1".)
  # shellcheck disable=SC2086 # X and Y
  xdotool mousemove $at click 1 key Tab End BackSpace BackSpace BackSpace type "$1"
  e2e_screenshot repeat-setting >/dev/null
  xdotool key Return
  e2e_wait_gone "Repeat Setting"
}
# What each gesture changes, read back from the field, and how it is undone.
selection() { field selection; }
selected_something() { test "${1% *}" != "${1#* }"; }
first_line() { field first-line; }
scrolled() { test "$1" -gt 0; }
not() { ! "$@"; }
# settled READ CHANGED: what READ gives once CHANGED holds for it and two reads in a row agree
# (Notepad has handled the gesture's last event); what it gives after 10 s otherwise.
settled() {
  local now last="" deadline=$((SECONDS + 10))
  while :; do
    now="$("$1")"
    "$2" "$now" && [[ "$now" == "$last" ]] && break
    ((SECONDS >= deadline)) && break
    last="$now"
  done
  echo "$now"
}

# record_and_replay NAME GESTURE READ CHANGED UNDO [TIMES]: the gesture live while recording,
# undone, then replayed (TIMES times over, set in the Repeat Setting window); what READ gives
# must be equal after both (TIMES times as much), and CHANGED from the start.
record_and_replay() {
  local live undone replayed ox oy ow oh want
  xdotool mousemove 600 760
  xdotool key ctrl+3
  poll_until 10 status_is "Recording..." || e2e_fail "$1: the recording did not start"
  "$2"
  live="$(settled "$3" "$4")"
  xdotool mousemove 600 760
  xdotool key ctrl+3
  poll_until 10 status_is "Recording stopped" || e2e_fail "$1: the recording did not stop"
  field "$5"
  undone="$("$3")"
  e2e_expect "$1: undone before the replay ($undone)" not "$4" "$undone"
  [[ -n "${6:-}" ]] && repeat_setting "$6"
  xdotool key ctrl+1
  # A pass takes as long as the recording did, seconds here: the status shows the count stored.
  [[ -n "${6:-}" ]] && e2e_expect "$1: the status names the pass of $6" \
    poll_until 10 status_is "of $6)"
  e2e_wait_window "Playback Complete" 30
  replayed="$(settled "$3" "$4")"
  e2e_screenshot "$1" >/dev/null
  e2e_log "$1: live $live, replayed $replayed"
  e2e_expect "$1: the live gesture changed something" "$4" "$live"
  want="$live"
  [[ -n "${6:-}" ]] && want=$((live * $6))
  e2e_expect "$1: the replay does what the live gesture did${6:+, $6 times} ($want)" \
    test "$replayed" = "$want"
  # Its OK button by a click: a key press could go to Notepad and replace the selection.
  read -r ox oy ow oh _ < <(texts "Playback Complete" | grep ' OK$')
  [[ -n "${ox:-}" ]] || e2e_fail "$1: no OK button on the notice"
  xdotool mousemove $((ox + ow / 2)) $((oy + oh / 2)) click 1
  e2e_wait_gone "Playback Complete"
}

record_and_replay drag drag_fox selection selected_something clear
record_and_replay double-click double_click_jumps selection selected_something clear
record_and_replay menu select_all_from_menu selection selected_something clear
field top # "Select All" scrolled to its end
record_and_replay wheel wheel_down first_line scrolled top
field top
record_and_replay wheel-3-times wheel_notch first_line scrolled top 3
