# The program's controls with their classes, focus and accessible names, for end-to-end tests
# that need more than tests/e2e/program_driver.sh reads: source it after that. Each call runs
# e2e_accessible_names.exe (tests/e2e/tools/accessible_names.cpp, built beside motrelle.exe),
# whose lines are, tab-separated:
#   X Y WIDTH HEIGHT   CLASS   enabled|disabled[,focused]   TEXT   NAME

E2E_NAMES_EXE="$(dirname "$E2E_EXE")/e2e_accessible_names.exe"
[[ -f "$E2E_NAMES_EXE" ]] || e2e_fail "no $E2E_NAMES_EXE (built with the tests)"

# e2e_named_controls TITLE: the lines of the window titled TITLE; nothing when there is none.
e2e_named_controls() {
  (cd "$(dirname "$E2E_NAMES_EXE")" && "$(_e2e_loader)" "$E2E_NAMES_EXE" "$1") 2>/dev/null |
    tr -d '\r'
}

# e2e_control_field TITLE TEXT FIELD: field FIELD (1-5) of the control showing exactly TEXT.
e2e_control_field() {
  e2e_named_controls "$1" | awk -F'\t' -v text="$2" -v field="$3" '$4 == text { print $field; exit }'
}

# e2e_click_control TITLE TEXT: clicks the middle of the control showing TEXT, once it is shown.
e2e_click_control() {
  local where
  where="$(poll_until 10 e2e_control_field "$1" "$2" 1)" || e2e_fail "no '$2' in '$1'"
  read -r x y w h <<<"$where"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
}

# e2e_has_control TITLE TEXT: true while the window has a control showing TEXT.
e2e_has_control() { [[ -n "$(e2e_control_field "$1" "$2" 1)" ]]; }

# e2e_focused_line TITLE: the whole line of the control with the keyboard focus (its place tells
# apart controls of the same text).
e2e_focused_line() { e2e_named_controls "$1" | awk -F'\t' '$3 ~ /focused/ { print; exit }'; }

# e2e_text_of LINE: the text of a control's line, or its class when it shows none.
e2e_text_of() { awk -F'\t' '{ print ($4 == "" ? $2 : $4) }' <<<"$1"; }

# e2e_focused TITLE: the text of the control with the keyboard focus (its class when it shows
# none).
e2e_focused() { e2e_text_of "$(e2e_focused_line "$1")"; }

# e2e_focus_is TITLE TEXT: true while the control showing TEXT has the keyboard focus.
e2e_focus_is() { [[ "$(e2e_focused "$1")" == "$2" ]]; }

# e2e_open_record_playback: starts the program and opens its Record & Playback window ("Motrelle")
# by its button.
e2e_open_record_playback() {
  e2e_start
  e2e_wait_window "$E2E_MAIN_TITLE"
  e2e_click_control "$E2E_MAIN_TITLE" "Record & Playback"
  e2e_wait_window "Motrelle" 30
}

# e2e_tick_view_setting BOX: in the Record & Playback window, opens Options > Settings > View by
# the keyboard, ticks BOX ("Minimized when playing", its first control, or "Minimized when
# recording", the second) with the space bar and closes the window by Return, its Ok.
e2e_tick_view_setting() {
  local first="Minimized when playing"
  xdotool key F10 Down Down Down Right Down Return
  e2e_wait_window "View Settings" 10
  poll_until 5 e2e_focus_is "View Settings" "$first" ||
    e2e_fail "View Settings opened without the focus on its first box"
  if [[ "$1" != "$first" ]]; then
    xdotool key Tab
    poll_until 5 e2e_focus_is "View Settings" "$1" || e2e_fail "Tab did not reach \"$1\""
  fi
  xdotool key space Return
  e2e_wait_gone "View Settings" 10
}
