#!/usr/bin/env bash
# Every window as a keyboard and screen-reader user meets it: it opens with the focus on its
# first control, Tab and Shift+Tab walk its controls in reading order, Return acts as "Ok" and
# Escape as "Cancel" (in Hotkey Setting both close it), and each control's accessible name is
# its visible text, or for an entry, a drop-down list and the slider the label that names it.
source "$(dirname "$0")/program_driver.sh"
source "$(dirname "$0")/tools/controls.sh"

MAIN="Motrelle v1.0.0"
RP="Motrelle"

# press_and_follow TITLE KEY: presses KEY and sets FOCUSED to the line of the control the focus
# moves to from FOCUSED's, within 5 seconds; to the same line when it stays. A listing that shows
# no focused control (taken while the focus passes between two) is no move.
FOCUSED=""
_focus_moved() {
  FOCUS_NOW="$(e2e_focused_line "$1")"
  [[ -n "$FOCUS_NOW" && "$FOCUS_NOW" != "$FOCUSED" ]]
}
press_and_follow() {
  xdotool key "$2"
  poll_until 5 _focus_moved "$1"
  FOCUSED="$FOCUS_NOW"
}

# walk TITLE COUNT: the focused control's text (or class) at first and after each of COUNT Tabs,
# joined by "|".
walk() {
  local title="$1" steps="$2" seen i
  FOCUSED="$(e2e_focused_line "$title")"
  seen="$(e2e_text_of "$FOCUSED")"
  for ((i = 0; i < steps; i++)); do
    press_and_follow "$title" Tab
    seen+="|$(e2e_text_of "$FOCUSED")"
  done
  WALKED="$seen"
}

# expect_walk TITLE WHAT EXPECTED: the walk round the window comes back to where it began, and
# Shift+Tab goes back one.
expect_walk() {
  local title="$1" what="$2" expected="$3" count got first last
  count=$(($(tr -cd '|' <<<"$expected" | wc -c)))
  poll_until 5 eval '[[ -n "$(e2e_focused "$title")" ]]'
  walk "$title" "$count"
  got="$WALKED"
  e2e_expect "$what: Tab walks $expected (got $got)" test "$got" == "$expected"
  first="${expected%%|*}"
  last="$(awk -F'|' '{ print $(NF - 1) }' <<<"$expected")"
  press_and_follow "$title" shift+Tab
  e2e_expect "$what: Shift+Tab from $first goes back to $last" \
    test "$(e2e_text_of "$FOCUSED")" == "$last"
}

# expect_names TITLE WHAT [NAME...]: every button and label is named by its text; the entries,
# drop-down lists (with their edits) and sliders, in window order, by the NAMEs.
expect_names() {
  local title="$1" what="$2" wrong named
  shift 2
  wrong="$(e2e_named_controls "$title" |
    awk -F'\t' '($2 == "Button" || $2 == "Static") && $4 != $5 { print $4 " is named " $5 }')"
  e2e_expect "$what: buttons and labels named by their texts${wrong:+ ($wrong)}" test -z "$wrong"
  named="$(e2e_named_controls "$title" |
    awk -F'\t' '$2 == "Edit" || $2 == "ComboBox" || $2 ~ /trackbar/ { printf "%s|", $5 }')"
  local expected=""
  (($#)) && expected="$(printf '%s|' "$@")"
  e2e_expect "$what: fields named $expected (got $named)" test "$named" == "$expected"
}

# open_option TITLE KEYS...: opens the option window from the menu bar by the keyboard (F10,
# Down to open "Options", then KEYS and Return), pressed as soon as the window before has closed.
open_option() {
  local title="$1"
  shift
  xdotool key F10 Down "$@" Return
  poll_until 10 find_window "$title" >/dev/null ||
    e2e_fail "no window titled '$title' from the menu (the keyboard went nowhere?)"
}

# close_with KEY TITLE: KEY closes the window.
close_with() {
  xdotool key "$1"
  poll_until 10 no_window "$2"
  e2e_expect "$2: $1 closes it" no_window "$2"
}

e2e_start
e2e_wait_window "$MAIN"
expect_names "$MAIN" "main window" hours mins secs milliseconds "Mouse button:" "Mouse button:" \
  "Click type:" "Click type:" times X Y
# As in a dialog, Tab stops at the chosen one of a row of radio buttons (the arrows move among
# them), and passes the disabled Stop button.
expect_walk "$MAIN" "main window" \
  "Edit|Edit|Edit|Edit|Left|Single|Edit|Repeat until stopped|Current location|Edit|Edit|Start (F6)|Hotkey setting|Record & Playback|Edit"
e2e_screenshot main >/dev/null

# Hotkey Setting: Return and Escape both only close it.
for key in Return Escape; do
  e2e_click_control "$MAIN" "Hotkey setting"
  e2e_wait_window "Hotkey Setting" 30
  if [[ "$key" == Return ]]; then
    expect_names "Hotkey Setting" "Hotkey Setting"
    expect_walk "Hotkey Setting" "Hotkey Setting" "Start / Stop|Ok|Cancel|Start / Stop"
    e2e_screenshot hotkey >/dev/null
  fi
  close_with "$key" "Hotkey Setting"
done

e2e_click_control "$MAIN" "Record & Playback"
e2e_wait_window "$RP" 30
xdotool mousemove 1000 700
expect_names "$RP" "Record & Playback"
expect_walk "$RP" "Record & Playback" "Playback|Record|Playback"
e2e_screenshot record-playback >/dev/null

# The option windows, opened from the menu bar by the keyboard: Options, then the path.
# title|menu keys after Options|Tab walk|field names
options=(
  "Speed Setting|Right|msctls_trackbar32|Ok|Cancel|msctls_trackbar32||Speed: 1.0X"
  "Repeat Setting|Right Down|Play once|1|Stop when the mouse is moved by hand|Ok|Cancel|Play once||times"
  "Recording Options|Down Right|Mouse click|Mouse move|Mouse wheel|Delay|Ok|Cancel|Mouse click|"
  "Hotkeys Setting|Down Down Right|Ok|Cancel|Ok|"
  "View Settings|Down Down Right Down|Minimized when playing|Minimized when recording|Ok|Cancel|Minimized when playing|"
  "Other Settings|Down Down Right Down Down|Idle|Display balloon tip|Ok|Cancel|Idle||On playback complete|On playback complete"
)
for entry in "${options[@]}"; do
  title="${entry%%|*}"
  rest="${entry#*|}"
  keys="${rest%%|*}"
  rest="${rest#*|}"
  walk_part="${rest%%||*}"
  [[ "$rest" == *"||"* ]] && names_part="${rest#*||}" || names_part=""
  walk_part="${walk_part%|}"
  for key in Return Escape; do
    # shellcheck disable=SC2086 # the menu keys are separate arguments
    open_option "$title" $keys
    if [[ "$key" == Return ]]; then
      IFS='|' read -r -a names <<<"$names_part"
      expect_names "$title" "$title" "${names[@]}"
      expect_walk "$title" "$title" "$walk_part"
      e2e_screenshot "${title// /-}" >/dev/null  # painted by now
    fi
    close_with "$key" "$title"
    poll_until 5 eval '[[ -n "$(e2e_focused "$RP")" ]]'
  done
done
