#!/usr/bin/env bash
# A long session of a user who does everything in any order: seeded random interleavings of
# every action the program has, then checks that it can be brought to rest and that it ends.
#
#   bash soak.sh EXE [STEPS [SEED]]     (STEPS 40 and SEED 1 unless given; ctest runs the default)
#
# Each step is one of: F6; CTRL+3; CTRL+1; Start then Stop pressed; Record & Playback opened, its
# Record and Playback pressed and the window closed; Hotkey Setting opened and cancelled; an
# option window opened from the menu bar and closed with Ok or Cancel; the speed slider dragged
# in Speed Setting; pointer moves, left, right and middle clicks, wheel turns (both axes, both
# ways), left drags, right drags and drags with both held, over a window of another program;
# every message box dismissed. 50-350 ms pass between steps. The completion action stays "Idle".
# Every 10 steps the program must answer (a message and a repaint within 2 s each), and no
# "Error" box may come up at any time. At the end: boxes dismissed, option windows closed, F6
# while a run shows, CTRL+1 while a playback moves the pointer, until all is at rest; then no
# click may reach the other program, and closing the main window must end the process within
# 5 s with status 0. The log names the seed and the step of every failure.
source "$(dirname "$0")/program_driver.sh"
source "$(dirname "$0")/tools/controls.sh"

STEPS="${2:-40}"
SEED="${3:-1}"
RANDOM="$SEED"
MAIN="$E2E_MAIN_TITLE"
RP="Motrelle"
OPTION_WINDOWS=("Speed Setting" "Recording Options" "Hotkeys Setting" "View Settings"
  "Other Settings")
BOXES="Playback Complete|Warning|Error"
ANSWERS="$(dirname "$E2E_EXE")/e2e_answers.exe"
RECEIVER="$(dirname "$E2E_EXE")/e2e_button_receiver.exe"
[[ -f "$ANSWERS" && -f "$RECEIVER" ]] || e2e_fail "no $ANSWERS or $RECEIVER (built with the tests)"
# The other program's window, clear of ours, where the pointer works and the runs click.
OTHER=(900 430 360 350)
STEP=0

soak_fail() { e2e_fail "seed $SEED, step $STEP: $*"; }
random_between() { echo $(($1 + RANDOM % ($2 - $1 + 1))); }
pause() { sleep "0.$(printf '%03d' "$(random_between 50 350)")"; }
in_other() {
  echo $((OTHER[0] + 10 + RANDOM % (OTHER[2] - 20))) $((OTHER[1] + 10 + RANDOM % (OTHER[3] - 20)))
}
park() { xdotool mousemove $(in_other); }
shown() { find_window "$1" >/dev/null; }

# An "Error" box is a failure wherever it appears: its text is in the screenshot.
check_no_error_box() {
  shown "Error|Critical Error" || return 0
  e2e_screenshot "error-box-$STEP" >&2
  soak_fail "an error box came up"
}

check_answers() {
  local why status
  why="$("$(_e2e_loader)" "$ANSWERS" "$MAIN" 2>&1 >/dev/null | tr -d '\r')"
  status=$?
  case "$status" in
    0) return 0 ;;
    3) e2e_running || soak_fail "the program has ended" ;;
    *)
      e2e_screenshot "no-answer-$STEP" >&2
      soak_fail "the main window does not answer: $why"
      ;;
  esac
}

# press_in TITLE TEXT: a click on the control, when the window and the control are there.
press_in() {
  local at
  at="$(e2e_centre "$1" "$2")" || return 0
  [[ -n "$at" ]] && xdotool mousemove "${at% *}" "${at#* }" click 1
}

# activate TITLE: a click on the window's bare bottom margin brings it in front.
activate() {
  local id
  id="$(find_window "$1")" || return 1
  window_geometry "$id" || return 1
  xdotool mousemove $((X + 20)) $((Y + HEIGHT - 6)) click 1
}

dismiss_boxes() {
  local title
  for title in "Playback Complete" "Warning"; do
    shown "$title" && press_in "$title" OK
  done
  return 0
}

open_record_playback() {
  shown "$RP" && return 0
  press_in "$MAIN" "Record & Playback"
  poll_until 10 shown "$RP"
}

# The menu bar by the keyboard: Options, then the path to the item (the first Down opens it).
MENU_KEYS=("Down Right Return" "Down Down Right Return" "Down Down Down Right Return"
  "Down Down Down Right Down Return" "Down Down Down Right Down Down Return")
open_option_window() {
  open_record_playback || return 1
  activate "$RP" || return 1
  # shellcheck disable=SC2086
  xdotool key F10 ${MENU_KEYS[$1]}
  poll_until 5 shown "${OPTION_WINDOWS[$1]}"
}
close_option_window() {
  if ((RANDOM % 2)); then press_in "$1" Ok; else press_in "$1" Cancel; fi
}

step_record_playback() {
  open_record_playback || return 0
  press_in "$RP" "Record|⬛"
  pause
  press_in "$RP" "Playback"
  pause
  activate "$RP" && xdotool key alt+F4
}

step_hotkey_window() {
  press_in "$MAIN" "Hotkey setting"
  poll_until 5 shown "Hotkey Setting" || return 0
  pause
  press_in "Hotkey Setting" Cancel
}

step_option_window() {
  local which
  which=$(random_between 0 4)
  open_option_window "$which" || return 0
  pause
  close_option_window "${OPTION_WINDOWS[$which]}"
}

step_speed() {
  local slider x y w h
  open_option_window 0 || return 0
  slider="$(e2e_named_controls "Speed Setting" | awk -F'\t' '$2 ~ /trackbar/ { print $1; exit }')"
  if [[ -n "$slider" ]]; then
    read -r x y w h <<<"$slider"
    xdotool mousemove $((x + RANDOM % w)) $((y + h / 2)) mousedown 1
    xdotool mousemove $((x + RANDOM % w)) $((y + h / 2)) mouseup 1
  fi
  pause
  close_option_window "Speed Setting"
}

step_moves() {
  local i
  for ((i = 0; i < $(random_between 2 6); i++)); do
    xdotool mousemove $(in_other)
    sleep 0.03
  done
}

# drag BUTTON...: the buttons pressed in order over the other window, a few moves, released.
drag() {
  local button
  park
  for button in "$@"; do xdotool mousedown "$button"; done
  step_moves
  for button in "$@"; do xdotool mouseup "$button"; done
}

STEP_NAMES=(f6 ctrl3 ctrl1 start_stop record_playback hotkey_window option_window speed moves
  left right middle wheel left_drag right_drag both_drag dismiss)
one_step() {
  case "$1" in
    f6) xdotool key F6 ;;
    ctrl3) xdotool key ctrl+3 ;;
    ctrl1) xdotool key ctrl+1 ;;
    start_stop)
      press_in "$MAIN" 'Start.*'
      pause
      press_in "$MAIN" 'Stop.*'
      ;;
    record_playback) step_record_playback ;;
    hotkey_window) step_hotkey_window ;;
    option_window) step_option_window ;;
    speed) step_speed ;;
    moves) step_moves ;;
    left | right | middle)
      park
      xdotool click "$(case "$1" in left) echo 1 ;; middle) echo 2 ;; *) echo 3 ;; esac)"
      ;;
    wheel)
      park
      xdotool click "$(random_between 4 7)"
      ;;
    left_drag) drag 1 ;;
    right_drag) drag 3 ;;
    both_drag) drag 1 3 ;;
    dismiss) dismiss_boxes ;;
  esac
}

# --- At rest: no run, no playback moving the pointer, nothing reaching the other program. ---
pointer_at() { xdotool getmouselocation | cut -d' ' -f1,2; }
presses() { grep -c '^down' "$RECEIVER_LOG"; }
# True when for two seconds the pointer stays and the other program gets no press.
quiet_for_two_seconds() {
  local before_at before_presses
  before_at="$(pointer_at)" before_presses="$(presses)"
  sleep 2
  [[ "$(pointer_at)" == "$before_at" && "$(presses)" == "$before_presses" ]]
}
# The start/stop hotkey as the Start button names it (a replayed click may have captured
# another), in xdotool's words: "CTRL+F7" is ctrl+F7.
start_stop_key() {
  local text
  text="$(e2e_controls "$MAIN" | sed -n 's/.* Start (\(.*\))$/\1/p' | head -n1)"
  text="${text:-F6}"
  sed -e 's/CTRL+/ctrl+/g; s/ALT+/alt+/g; s/SHIFT+/shift+/g; s/WIN+/super+/g' <<<"$text"
}
bring_to_rest() {
  local try
  for ((try = 1; try <= 6; try++)); do
    dismiss_boxes
    for title in "${OPTION_WINDOWS[@]}" "Hotkey Setting"; do
      shown "$title" && press_in "$title" Cancel
    done
    park
    if [[ "$(e2e_run_state)" == running ]]; then
      e2e_log "a run shows: $(start_stop_key) (try $try)"
      xdotool key "$(start_stop_key)"
      sleep 1
    elif ! quiet_for_two_seconds; then
      e2e_log "the pointer moves or presses arrive: CTRL+1 (try $try)"
      xdotool key ctrl+1
      sleep 1
    elif ! shown "$BOXES"; then
      return 0
    fi
  done
  return 1
}

RECEIVER_LOG="$E2E_OUT/$E2E_NAME-$SEED-receiver.log"
mkdir -p "$E2E_OUT"
(cd "$(dirname "$RECEIVER")" && exec "$(_e2e_loader)" "$RECEIVER" "${OTHER[@]}" 100000) \
  >"$RECEIVER_LOG" 2>&1 &
RECEIVER_PID=$!
e2e_wait_line "$RECEIVER_LOG" '^ready' 30 || e2e_fail "the other program's window did not start"
e2e_start
e2e_wait_window "$MAIN"
e2e_main_window "$E2E_WINDOW"
e2e_log "seed $SEED, $STEPS steps"
started=$SECONDS

for ((STEP = 1; STEP <= STEPS; STEP++)); do
  name="${STEP_NAMES[$((RANDOM % ${#STEP_NAMES[@]}))]}"
  e2e_log "step $STEP: $name"
  one_step "$name"
  pause
  check_no_error_box
  ((STEP % 10 == 0)) && check_answers
done
STEP=end
check_answers
bring_to_rest || {
  e2e_screenshot not-at-rest >&2
  soak_fail "F6 and CTRL+1 did not bring the program to rest"
}
e2e_log "at rest after $((SECONDS - started)) s"
before="$(presses)"
sleep 3
after="$(presses)"
e2e_expect "no press reached the other program after the final stop ($((after - before)))" \
  test "$after" -eq "$before"
check_no_error_box

e2e_close_main_and_expect_end 5
e2e_log "seed $SEED, $STEPS steps: done in $((SECONDS - started)) s"
